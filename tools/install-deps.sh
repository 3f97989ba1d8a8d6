#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
#   install-deps.sh        the build and the tests
#   install-deps.sh deb    also what `make deb` uses to make and check the package
#   install-deps.sh web    also what the web page's build and its browser test
#                          need (emscripten, node-acorn for its optimizer, chromium)
set -euo pipefail

packages=(
  cmake g++ make pkg-config libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libchafa-dev libsdl2-dev libcups2-dev libpng-dev
  console-setup-linux
  cups cups-client tmux
  hyperfine time python3
  man-db desktop-file-utils
  clang
  libboost-dev python3-scipy
)
if [ "${1:-}" = web ]; then
  packages+=(emscripten node-acorn nodejs chromium)
fi
if [ "${1:-}" = deb ]; then
  packages+=(dpkg-dev file fakeroot lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
