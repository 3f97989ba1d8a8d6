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
  cups cups-client tmux xvfb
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

# Present means dpkg has it unpacked and configured, whatever triggers
# another apt run left pending ("install ok triggers-pending" and the like).
present() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  case "${status##* }" in
    installed | triggers-pending | triggers-awaited) return 0 ;;
    *) return 1 ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another package install (unattended upgrades, a second build) may hold
# dpkg's lock: wait for it rather than fail on "Could not get lock".
lock_wait=(-o DPkg::Lock::Timeout=600)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# apt-get update does not honour the lock timeout: wait here instead.
updated=0
for try in $(seq 1 300); do
  if $sudo apt-get "${lock_wait[@]}" update -qq >"$log" 2>&1; then updated=1; break; fi
  grep -q 'Could not get lock' "$log" || break
  [ "$try" -eq 1 ] && echo "install-deps: waiting for another package install to finish" >&2
  sleep 2
done
if [ "$updated" -ne 1 ]; then
  echo "install-deps: apt-get update failed: $(grep -m1 -E '^(E|Err):' "$log" || tail -n1 "$log")" >&2
  exit 1
fi
if ! $sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  # Name the package that could not be had, and apt's reason, in one line.
  for p in "${missing[@]}"; do
    present "$p" && continue
    reason=$(grep -m1 -E "^E: .*\b${p}\b" "$log" || grep -m1 '^E:' "$log" || tail -n1 "$log")
    echo "install-deps: could not install ${p}: ${reason#E: }" >&2
    exit 1
  done
  echo "install-deps: apt-get install failed: $(grep -m1 '^E:' "$log" || tail -n1 "$log")" >&2
  exit 1
fi
