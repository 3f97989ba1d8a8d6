#!/usr/bin/env bash
# How much longer a chart from the start (start-up, conversion, the one-time
# load, a tally and the chart: the keys Enter past the start-up picture, 5
# and 1) takes than `wc -l` on the same two files, both run as whole
# processes by hyperfine; and the program's peak memory.
# Usage: tools/measure-ratio.sh [BUILD_DIR] [RUNS]   (default: build, 300)
# KEYS="..." replaces the keys.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-300}
keys=${KEYS:-Enter 5 1}
replay="$build/korvanda-replay"
[ -x "$replay" ] || { echo "no $replay: run make build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine missing: apt-get install hyperfine" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/files/* "$work"/
cd "$work"
# The first run writes WINUMS.DTA and BALL_SET.DTA; the measured runs find
# them current, as every start after the first does.
# shellcheck disable=SC2086
"$replay" $keys | grep -q "ALL WINNING NUMBERS" || { echo "the keys '$keys' do not reach the chart" >&2; exit 1; }

hyperfine -N --warmup 30 --runs "$runs" --export-json "$work/times.json" \
  "$replay $keys" "wc -l Drova.TXT PreDrova.TXT" >/dev/null
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
program, wc = json.load(open(sys.argv[1]))["results"]
for r in (program, wc):
    t = r["times"]
    print(f"{r['command']:45} median {statistics.median(t)*1e3:6.2f} ms  min {min(t)*1e3:6.2f} ms")
print(f"ratio: median {statistics.median(program['times']) / statistics.median(wc['times']):.2f}, "
      f"min {min(program['times']) / min(wc['times']):.2f}")
PY
# shellcheck disable=SC2086
/usr/bin/time -f "peak memory: %M KB" "$replay" $keys 2>&1 >/dev/null | tail -1
