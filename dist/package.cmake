# The Debian package: ./scripts/package.sh builds Release and runs CPack.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TOLVA_PACKAGE_MAINTAINER "The tolva developers <tolva@example.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The tolva developers")
set(CPACK_PACKAGE_CONTACT ${TOLVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time tracker for the desktop")
set(CPACK_PACKAGE_DESCRIPTION [[
tolva tracks the time spent on projects and tasks. Type what you work on,
pick a task and start the timer; edit, continue and search entries, see each
week in a report, and keep everything in one SQLite file.

It runs on X11 and natively on Wayland, in English, German, French and
Spanish.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOLVA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links come from dpkg-shlibdeps. What it loads at
# run time no linker dependency names: Qt's Wayland platform plugin, without
# which it cannot open a window on a Wayland session that has no XWayland, and
# libcurl and libsodium, which the update check and its verification open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, libcurl4, libsodium23")

include(CPack)
