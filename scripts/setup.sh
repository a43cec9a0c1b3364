#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only what is missing), then
# configures and builds into build/. run.sh and test.sh run it first.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libsqlitecpp-dev
  libhowardhinnant-date-dev tzdata libicu-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 libpng-dev
  qt6-wayland
  libcurl4-openssl-dev nlohmann-json3-dev libsodium-dev
  minisign fonts-dejavu-core dbus-daemon
  # for the tests: a headless Wayland compositor, an X server that a test can
  # end under the program, and the desktop file validators
  weston xvfb desktop-file-utils appstream
)
# Callers that need more (the benchmarks need an X server) name it here.
read -r -a extra <<<"${TOLVA_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "tolva needs these Debian packages, and installing them needs root:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them as root with" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      echo "then run this command again." >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TOLVA_BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build"
