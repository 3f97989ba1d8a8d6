#!/usr/bin/env bash
# How much longer a chart from the start (start-up, conversion, the one-time
# load, a tally and the chart: the keys Enter past the start-up picture, 5
# and 1) takes than `wc -l` on the same two files, on histories of 1, 4 and
# 16 times the shipped one, on all the machine's cores, on two and on one.
# The two commands run in pairs, one after the other (A B A B ...), so a
# busy moment of the machine falls on both; the table gives the median of
# the pairs' wall-time ratios and CPU-time (user + system) ratios, the
# program's peak memory, and each command's median wall time.
# Each history is made in each of the layouts asked for (those of
# tools/make_sample_files.py --layout: shipped, bare, twice, oldest-first, lf,
# lower, blanks, short-days, all, or several joined by +), so every layout
# the program accepts can be held to the speed of the shipped one.
# Usage: tools/measure-ratio.sh [BUILD_DIR] [RUNS] [SIZES] [LAYOUTS]
#   (default: build, 100, "1 4 16", shipped). KEYS="..." replaces the keys;
#   CORES="all 2 1" chooses the core counts.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-100}
sizes=${3:-1 4 16}
layouts=${4:-shipped}
cores=${CORES:-all 2 1}
keys=${KEYS:-Enter 5 1}
replay="$build/korvanda-replay"
[ -x "$replay" ] || { echo "no $replay: run make build first" >&2; exit 1; }
history="$root/../shared/data/draws-5of39-long.csv"
[ -f "$history" ] || history=/work/shared/data/draws-5of39-long.csv

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for layout in $layouts; do
  for n in $sizes; do
    dir="$work/$layout/$n"
    mkdir -p "$dir"
    cp "$root"/files/* "$dir"/
    if [ "$n" != 1 ] || [ "$layout" != shipped ]; then
      python3 "$root/tools/make_sample_files.py" --times "$n" --layout "$layout" "$history" "$dir" >/dev/null
    fi
    # The first run writes WINUMS.DTA and BALL_SET.DTA; the measured runs
    # find them current, as every start after the first does.
    # The whole screen first: grep -q leaving early would end the program
    # on a broken pipe.
    # shellcheck disable=SC2086
    (cd "$dir" && "$replay" $keys >"$work/screen") && grep -q "ALL WINNING NUMBERS" "$work/screen" ||
      { echo "the keys '$keys' do not reach the chart" >&2; exit 1; }
  done
done
# A start a few seconds after the one that wrote WINUMS.DTA finds it settled
# and takes the conversion's date index, as a user's next start does.
sleep 3

python3 - "$work" "$runs" "$replay" "$keys" "$layouts" "$cores" $sizes <<'PY'
import os, statistics, sys, time

work, runs, replay, keys = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4].split()
layouts, counts, sizes = sys.argv[5].split(), sys.argv[6].split(), sys.argv[7:]
cores = sorted(os.sched_getaffinity(0))
program = [replay] + keys
wc = ["/usr/bin/wc", "-l", "Drova.TXT", "PreDrova.TXT"]

def run(argv, cwd):
    """Wall seconds, CPU seconds (user + system) and peak memory in KB (as
    the spawned process's, which counts the spawner's memory too: the table
    takes its peak from /usr/bin/time instead)."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.chdir(cwd)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(devnull)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"{argv} failed")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss

def peak_kb(argv, cwd):
    """The program's peak memory, as /usr/bin/time reports it."""
    r, w = os.pipe()
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.chdir(cwd)
    pid = os.posix_spawn("/usr/bin/time", ["/usr/bin/time", "-f", "%M"] + argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, w, 2)])
    os.close(w)
    out = b""
    while chunk := os.read(r, 4096):
        out += chunk
    os.waitpid(pid, 0)
    os.close(r)
    os.close(devnull)
    return int(out.split()[-1])

print(f"{'layout':>12} {'size':>4} {'cores':>5} {'wall ratio':>10} {'CPU ratio':>9} {'peak MB':>7}"
      f" {'program ms':>10} {'wc ms':>6}")
for layout, n in ((layout, n) for layout in layouts for n in sizes):
    cwd = os.path.join(work, layout, n)
    for label in counts:
        cpus = cores if label == "all" else cores[:int(label)]
        os.sched_setaffinity(0, cpus)
        for _ in range(3):  # warm the caches
            run(program, cwd); run(wc, cwd)
        walls, cpus_used, peaks, prog_ms, wc_ms = [], [], [], [], []
        for _ in range(runs):
            a = run(program, cwd)
            b = run(wc, cwd)
            walls.append(a[0] / b[0])
            cpus_used.append(a[1] / max(b[1], 1e-6))
            prog_ms.append(a[0] * 1e3)
            wc_ms.append(b[0] * 1e3)
        for _ in range(3):
            peaks.append(peak_kb(program, cwd))
        print(f"{layout:>12} {n + 'x':>4} {label:>5} {statistics.median(walls):10.2f} {statistics.median(cpus_used):9.2f}"
              f" {max(peaks) / 1024:7.1f} {statistics.median(prog_ms):10.2f} {statistics.median(wc_ms):6.2f}")
    os.sched_setaffinity(0, cores)
PY
