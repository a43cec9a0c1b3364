#!/usr/bin/env bash
# Builds tolva in Release (into build-package/) and makes its Debian package
# with CPack; the last line printed is the .deb's path. dpkg-shlibdeps (from
# dpkg-dev, which needs file) finds the libraries the package depends on.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TOLVA_BUILD_DIR="$root/build-package"
TOLVA_EXTRA_PACKAGES="dpkg-dev file" "$root/scripts/setup.sh" \
  -DCMAKE_BUILD_TYPE=Release -DTOLVA_BUILD_TESTS=OFF
cd "$TOLVA_BUILD_DIR"
rm -f ./*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
debs=(./*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no .deb" >&2; exit 1; }
echo "$TOLVA_BUILD_DIR/${debs[0]#./}"
