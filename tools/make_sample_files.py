#!/usr/bin/env python3
"""Makes the shipped sample files in files/ from a history of real drawings.

    tools/make_sample_files.py [--times N] [--layout NAME] [HISTORY.csv] [OUTDIR]

HISTORY.csv has one drawing a line, date,n1,n2,n3,n4,n5, oldest first, dates
as YYYY-MM-DD (default: ../shared/data/draws-5of39-long.csv). Writes
Drova.TXT (the published winning numbers, newest first), PreDrova.TXT (every
drawing day with its machine, ball set and pre-test drawings) and
Korvanda.asp (the notice shown during the data load), all with CR LF.

--times N makes a history N times as long, for measuring: before the real
drawings come N - 1 copies of them, each moved back by the span of the
history, so every date is a real calendar date and no two are the same
(but for the two-digit years of Drova.TXT, which repeat after a century).

--layout NAME writes the same history in another layout the program
accepts, for measuring that it reads every layout as fast: "shipped" (the
default), one of the LAYOUTS below, several joined by + ("bare+lower"), or
"all" for all of them at once.

No public record of machines, ball sets or pre-test drawings exists, so those
are invented by a generator with a fixed seed: the same history always gives
the same files. The heading lines of PreDrova.TXT say so.
"""

import csv
import datetime
import os
import random
import sys

SEED = 5391
MONTHS = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST",
          "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"]
WEEKDAYS = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"]
ORDINALS = ["FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"]

DROVA_HEAD = [
    "VELOR DROVA - WINNING NUMBERS",
    "",
    "Every drawing of the game, the newest first. The five numbers of each",
    "drawing are listed in ascending order, not in the order they were drawn.",
    "",
    "DATE      WINNING NUMBERS",
    "--------  ---------------",
]
DROVA_TAIL = [
    "",
    "VELOR DROVA payoff history",
    "The prize amounts of each drawing are not part of this sample file.",
]
PREDROVA_HEAD = [
    "VELOR DROVA - DRAWING DAYS",
    "",
    "For every drawing day: the machine used, the ball set and the test",
    "drawings made before the real one. The dates are the real drawing dates.",
    "THE MACHINES, BALL SETS AND TEST NUMBERS HERE ARE INVENTED: no public record",
    "of them exists, so a seeded random generator (tools/make_sample_files.py)",
    "made them up. Newest first.",
    "",
]
NOTICE = [
    "                              K O R V A N D A",
    "                                1.0 for DOS",
    "",
    " Korvanda counts how often each number from 1 to 39 came up in the",
    " drawings of the Velor Drova game: the winning drawings, the pre-test",
    " drawings made before them, or both, for every drawing machine and every",
    " ball set, at every ball position or for the first ball only.",
    "",
    " It is reading PreDrova.TXT now: every drawing day with its machine, its",
    " ball set and its pre-test drawings. The counts stay in memory until you",
    " quit, so every chart and graph after this one comes up at once.",
    "",
    " Keep Drova.TXT and PreDrova.TXT up to date with the latest drawings,",
    " newest first, in the layout of the lines already there.",
]


# The layouts other than the shipped one, each a way the files may differ.
LAYOUTS = {
    "bare": "numbers without leading zeros",
    "twice": "a number twice in some pre-tests",
    "oldest-first": "the oldest day first",
    "lf": "LF line ends",
    "lower": "lower-case words",
    "blanks": "blanks for dashes",
    "short-days": "days with fewer than five pre-tests",
}


def ignored_by_pretest_reader(line):
    """True when no item of the line is one the pre-test reader acts on."""
    for item in line.upper().split(","):
        item = item.strip()
        if any(m in item for m in MONTHS) or "SET:" in item or "PRE-TEST" in item:
            return False
        if "DRAWING MACHINE" in item:
            return False
    return True


def read_history(path):
    drawings = []
    with open(path, newline="") as f:
        for row in csv.reader(f):
            if not row or not row[0][:1].isdigit():
                continue
            drawings.append((datetime.date.fromisoformat(row[0]), [int(n) for n in row[1:6]]))
    drawings.sort(key=lambda d: d[0], reverse=True)
    return drawings


def lengthened(drawings, times):
    """The history and times - 1 copies of it, each earlier than the last."""
    newest, oldest = drawings[0][0], drawings[-1][0]
    span = newest - oldest + datetime.timedelta(days=1)
    out = list(drawings)
    for k in range(1, times):
        out += [(day - k * span, numbers) for day, numbers in drawings]
    return out


def drova_lines(drawings, layout=frozenset()):
    lines = list(DROVA_HEAD)
    dash = " " if "blanks" in layout else "-"
    for day, numbers in drawings:
        lines.append(day.strftime("%m/%d/%y") + "  " + dash.join(str(n) for n in numbers))
    return lines + DROVA_TAIL


def predrova_lines(drawings, rng, layout=frozenset()):
    """The days, newest first. The layout's choices come from a generator
    of their own, so every layout has the shipped machines, sets and tests."""
    other = random.Random(SEED + 1)
    dash = " " if "blanks" in layout else "-"
    number = "{}" if "bare" in layout else "{:02d}"
    days = []
    for day, _ in drawings:
        lines = []
        days.append(lines)
        lines.append(f"{WEEKDAYS[day.weekday()]}, {MONTHS[day.month - 1]} {day.day}, {day.year}")
        lines.append(f"DRAWING MACHINE {rng.randint(1, 3)}")
        lines.append(f"BALL SET: {'ABCDEF'[rng.randrange(6)]}")
        tests = 5 if rng.random() < 0.9 else rng.randint(2, 4)
        kept = other.randint(1, 4) if "short-days" in layout else 5
        for t in range(tests):
            numbers = rng.sample(range(1, 40), 5)
            if "twice" in layout and other.random() < 0.2:
                numbers[other.randrange(1, 5)] = numbers[0]
            if t < kept:
                lines.append(f"{ORDINALS[t]} PRE-TEST: " + dash.join(number.format(n) for n in numbers))
        lines.append("")
    if "oldest-first" in layout:
        days.reverse()
    lines = PREDROVA_HEAD + [line for day in days for line in day]
    return [line.lower() for line in lines] if "lower" in layout else lines


def write_dos(path, lines, end="\r\n"):
    with open(path, "wb") as f:
        f.write("".join(line + end for line in lines).encode("ascii"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    times = 1
    if args[:1] == ["--times"]:
        times = int(args[1])
        args = args[2:]
    layout = frozenset()
    if args[:1] == ["--layout"]:
        for name in args[1].split("+"):
            if name != "shipped" and name != "all" and name not in LAYOUTS:
                sys.exit(f"unknown layout {name}: shipped, {', '.join(LAYOUTS)} or all, or several joined by +")
            layout |= frozenset(LAYOUTS) if name == "all" else frozenset([name])
        layout -= {"shipped"}
        args = args[2:]
    sys.argv = sys.argv[:1] + args
    history = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared", "data",
                                                                  "draws-5of39-long.csv")
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "files")
    for line in PREDROVA_HEAD:
        assert ignored_by_pretest_reader(line), line
    for line in DROVA_HEAD:
        assert line[2:3] != "/" and "payoff history" not in line, line
    drawings = lengthened(read_history(history), times)
    end = "\n" if "lf" in layout else "\r\n"
    drova = drova_lines(drawings, layout)
    if "oldest-first" in layout:
        # The tail stays last: nothing after the end marker is read.
        days = drova[len(DROVA_HEAD):-len(DROVA_TAIL)][::-1]
        drova = DROVA_HEAD + days + DROVA_TAIL
    if "lower" in layout:
        drova = [line.lower() for line in drova]
    write_dos(os.path.join(outdir, "Drova.TXT"), drova, end)
    write_dos(os.path.join(outdir, "PreDrova.TXT"), predrova_lines(drawings, random.Random(SEED), layout), end)
    write_dos(os.path.join(outdir, "Korvanda.asp"), NOTICE, end)
    print(f"{len(drawings)} drawings, {drawings[-1][0]} to {drawings[0][0]}")


if __name__ == "__main__":
    main()
