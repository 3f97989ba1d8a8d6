#!/usr/bin/env bash
# Builds the web page (make web, into WEBDIR) and checks it in headless
# Chromium against korvanda-replay. Skipped (77) where emcc, chromium or node
# is missing.
#   run.sh ROOT REPLAY WEBDIR [SHOTS]
set -u
root=$(realpath "$1")
replay=$(realpath "$2")
webdir=$(realpath -m "$3")
shots=${4:-}
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
for tool in emcc node; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (tools/install-deps.sh web)"; exit 77; }
done
[ -n "$chromium" ] || { echo "skipped: chromium is not installed (tools/install-deps.sh web)"; exit 77; }
node --no-warnings --experimental-websocket -e 'if (typeof WebSocket !== "function") process.exit(1)' 2>/dev/null ||
  { echo "skipped: this node has no WebSocket client (Node.js 20.10 or newer has)"; exit 77; }
make -s -C "$root" web WEBDIR="$webdir" JOBS="${JOBS:-2}" >"${TMPDIR:-/tmp}/korvanda-web-build.$$.log" 2>&1 || {
  tail -40 "${TMPDIR:-/tmp}/korvanda-web-build.$$.log"; rm -f "${TMPDIR:-/tmp}/korvanda-web-build.$$.log"; echo "make web failed"; exit 1; }
rm -f "${TMPDIR:-/tmp}/korvanda-web-build.$$.log"
cd "$(dirname "$0")" && exec node --no-warnings --experimental-websocket web_test.mjs "$webdir" "$replay" \
  "$root/files" "$chromium" $shots
