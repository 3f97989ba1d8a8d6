#!/usr/bin/env python3
"""korvanda-export's figures against chance, made again here from the raw
files with SciPy, on the shipped history, windows of it, and small histories
made for the test (drawn order, sorted runs just short of and at 20, few
drawings).

usage: check_figures.py KORVANDA_EXPORT SHIPPED_FILES_FOLDER
"""
import datetime
import itertools
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
from collections import Counter

from scipy import stats
from scipy.special import comb

EXPORT, SHIPPED = sys.argv[1], sys.argv[2]
MONTHS = ['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST', 'SEPTEMBER',
          'OCTOBER', 'NOVEMBER', 'DECEMBER']
failures = []


# --- the files, read in their usual layout -------------------------------

def read_winning(folder):
    """[(date, [five numbers as written])], newest first."""
    out = []
    for line in open(os.path.join(folder, 'Drova.TXT'), encoding='latin-1'):
        if 'payoff history' in line.lower():
            break
        m = re.match(r'^(\d\d)/(\d\d)/(\d\d)\s+(\d+)-(\d+)-(\d+)-(\d+)-(\d+)\s*$', line)
        if m:
            mm, dd, yy = int(m[1]), int(m[2]), int(m[3])
            year = 1900 + yy if yy >= 69 else 2000 + yy
            out.append((datetime.date(year, mm, dd), [int(m[k]) for k in range(4, 9)]))
    return out


def read_days(folder, winning):
    """[(date, machine, set 1-9, kind 0-5, numbers)] in file order: each ball-set
    day's winning drawing (the first of its date in the winning list), then its pre-tests."""
    first_of = {}
    for d, n in winning:
        first_of.setdefault(d, n)
    out = []
    date = machine = None
    ball_set = 7
    for raw in open(os.path.join(folder, 'PreDrova.TXT'), encoding='latin-1'):
        line = raw.strip().upper()
        m = re.match(r'^[A-Z]+, ([A-Z]+) (\d+), (\d{4})$', line)
        if m:
            date = datetime.date(int(m[3]), MONTHS.index(m[1]) + 1, int(m[2]))
            continue
        m = re.match(r'^DRAWING MACHINE (\d)$', line)
        if m:
            machine = int(m[1])
            continue
        m = re.match(r'^BALL SET: ([A-I])$', line)
        if m:
            ball_set = ord(m[1]) - ord('A') + 1
            if date in first_of:
                out.append((date, machine, ball_set, 0, first_of[date]))
            continue
        m = re.match(r'^(FIRST|SECOND|THIRD|FOURTH|FIFTH) PRE-TEST: (.*)$', line)
        if m:
            kind = ['FIRST', 'SECOND', 'THIRD', 'FOURTH', 'FIFTH'].index(m[1]) + 1
            out.append((date, machine, ball_set, kind, [int(x) for x in m[2].split('-')]))
    return out


def sorted_flags(numbers_list):
    """True for drawings in a run of 20 or more written ascending, one after another."""
    flags = [False] * len(numbers_list)
    i = 0
    while i < len(numbers_list):
        j = i
        while j < len(numbers_list) and all(a < b for a, b in zip(numbers_list[j], numbers_list[j][1:])):
            j += 1
        if j - i >= 20:
            for k in range(i, j):
                flags[k] = True
        i = max(j, i + 1)
    return flags


# --- the subsets the menus offer ------------------------------------------

def subset_rows():
    rows = {}
    kinds = [(0, 0), (1, 5), (0, 5)]
    for i, k in enumerate(kinds):
        rows[1 + i] = (1, 3, 1, 6, *k, 1, 5)
        rows[4 + i] = (1, 3, 1, 6, *k, 1, 1)
        for m, base in ((1, 7), (2, 20), (3, 33)):
            rows[base + i] = (m, m, 1, 6, *k, 1, 5)
    for m in (1, 2, 3):
        rows[55 + m] = (m, m, 1, 6, 0, 5, 1, 1)
        rows[121 + m] = (m, m, 1, 6, 0, 0, 1, 1)
    for s in range(1, 7):
        b = 52 + 7 * s
        rows[b] = (1, 3, s, s, 0, 0, 1, 5)
        rows[b + 1] = (1, 3, s, s, 1, 5, 1, 5)
        rows[b + 2] = (1, 3, s, s, 0, 5, 1, 5)
        for m in (1, 2, 3):
            rows[b + 2 + m] = (m, m, s, s, 0, 5, 1, 5)
        rows[b + 6] = (1, 3, s, s, 0, 5, 1, 1)
    return rows


ROWS = subset_rows()


class History:
    def __init__(self, folder, window):
        self.winning = read_winning(folder)
        wflags = sorted_flags([n for _, n in self.winning])
        self.winning = [(d, n, f) for (d, n), f in zip(self.winning, wflags)]
        sorted_of = {}
        for d, n, f in self.winning:
            sorted_of.setdefault(d, f)
        days = read_days(folder, [(d, n) for d, n, _ in self.winning])
        pre = [x for x in days if x[3] != 0]
        pflags = iter(sorted_flags([x[4] for x in pre]))
        self.days = []
        for x in days:
            f = sorted_of.get(x[0], False) if x[3] == 0 else next(pflags)
            self.days.append((*x, f))
        lo, hi = window
        if lo is not None:
            self.winning = [w for w in self.winning if lo <= w[0] <= hi]
            self.days = [x for x in self.days if lo <= x[0] <= hi]

    def subset(self, code):
        m0, m1, s0, s1, k0, k1, p0, p1 = ROWS[code]
        chosen = []
        if (m0, m1, s0, s1, k0) == (1, 3, 1, 6, 0):
            chosen += [(n, f) for _, n, f in self.winning]
            k0 = 1
        chosen += [(x[4], x[5]) for x in self.days
                   if m0 <= x[1] <= m1 and s0 <= x[2] <= s1 and k0 <= x[3] <= k1]
        return chosen, p1 == 1


def window_of(folder, args):
    if '--last' in args:
        n = int(args[args.index('--last') + 1])
        dates = [d for d, _ in read_winning(folder)[:n]]
        return (min(dates), max(dates))
    if '--from' in args:
        f = datetime.date.fromisoformat(args[args.index('--from') + 1])
        t = datetime.date.fromisoformat(args[args.index('--to') + 1])
        return (f, t)
    return (None, None)


# --- the figures, made here ----------------------------------------------

C395 = comb(39, 5, exact=True)


def fairness(h, code):
    chosen, first = h.subset(code)
    n = len(chosen)
    counts = Counter()
    for numbers, _ in chosen:
        counts.update(numbers[:1] if first else numbers)
    s = sum(f for _, f in chosen) if first else 0
    exp, sd = {}, {}
    for m in range(1, 40):
        if first:
            ps = comb(39 - m, 4, exact=True) / C395
            exp[m] = s * ps + (n - s) / 39
            sd[m] = math.sqrt(s * ps * (1 - ps) + (n - s) * (1 / 39) * (38 / 39))
        else:
            exp[m] = 5 * n / 39
            sd[m] = math.sqrt(n * 5 / 39 * 34 / 39)
    used = [m for m in range(1, 40) if exp[m] > 0]
    obs = [counts[m] for m in used]
    ex = [exp[m] for m in used]
    if n == 0:
        stat, df, p = 0.0, 0, 1.0
    elif first:
        stat, p = stats.chisquare(obs, ex)
        df = len(used) - 1
    else:
        stat = sum((o - e) ** 2 / e for o, e in zip(obs, ex)) * 38 / 34
        df = 38
        p = stats.chi2.sf(stat, df)
    return dict(drawings=n, sorted=s, statistic=stat, degrees_of_freedom=df, p_value=p,
                numbers=[dict(number=m, count=counts[m], expected=exp[m], low=exp[m] - 2 * sd[m],
                              high=exp[m] + 2 * sd[m]) for m in range(1, 40)])


def compare(h, grouping, kinds):
    groups = range(1, 7) if grouping == 'sets' else range(1, 4)
    table, drawn = {}, Counter()
    for d, machine, ball_set, kind, numbers, _ in h.days:
        if (kinds == 'winning' and kind != 0) or (kinds == 'test' and kind == 0) or ball_set > 6:
            continue
        g = ball_set if grouping == 'sets' else machine
        drawn[g] += 1
        for x in numbers:
            table[g, x] = table.get((g, x), 0) + 1
    used = [g for g in groups if drawn[g] > 0]
    seen = [x for x in range(1, 40) if any(table.get((g, x), 0) for g in used)]
    observed = [[table.get((g, x), 0) for x in seen] for g in used]
    chi2 = stats.chi2_contingency(observed, correction=False)[0] if len(used) > 1 else 0.0
    # chi2_contingency takes the table's margins for the expectation: the same
    # as each group's drawings times the pooled counts, over all drawings.
    stat = chi2 * 38 / 34
    df = (len(used) - 1) * 38
    return dict(statistic=stat, degrees_of_freedom=df, p_value=stats.chi2.sf(stat, df) if df else 1.0,
                groups=[dict(drawings=drawn[g]) for g in used])


def holm(ps):
    order = sorted(range(len(ps)), key=lambda i: ps[i])
    out, running = [0.0] * len(ps), 0.0
    for rank, i in enumerate(order):
        running = max(running, min(1.0, (len(ps) - rank) * ps[i]))
        out[i] = running
    return out


def all_subsets(h):
    rows = [(code, fairness(h, code)) for code in sorted(ROWS)]
    adjusted = holm([f['p_value'] for _, f in rows])
    return dict(subsets=[dict(code=c, drawings=f['drawings'], statistic=f['statistic'], p_value=f['p_value'],
                              holm_p_value=a) for (c, f), a in zip(rows, adjusted)])


def gaps(h):
    draws = [set(n) for _, n, _ in h.winning]
    out = []
    for m in range(1, 40):
        where = [i for i, d in enumerate(draws) if m in d]
        if not where:
            out.append(dict(number=m, now=len(draws), longest=len(draws), mean_gap=0))
            continue
        spacing = [b - a for a, b in zip(where, where[1:])]
        longest = max([where[0]] + [s - 1 for s in spacing])
        out.append(dict(number=m, now=where[0], longest=longest,
                        mean_gap=sum(spacing) / len(spacing) if spacing else 0,
                        chance=(34 / 39) ** where[0]))
    return dict(drawings=len(draws), numbers=out)


def combos(h, size):
    c = Counter()
    for _, n, _ in h.winning:
        c.update(itertools.combinations(sorted(n), size))
    n = len(h.winning)
    p = comb(37 if size == 2 else 36, 3 if size == 2 else 2, exact=True) / C395
    everyone = [(k, c[k]) for k in itertools.combinations(range(1, 40), size)]
    most = sorted(everyone, key=lambda kc: (-kc[1], kc[0]))[:10]
    least = sorted(everyone, key=lambda kc: (kc[1], kc[0]))[:10]
    sd = math.sqrt(n * p * (1 - p))
    row = lambda kc: dict(numbers=list(kc[0]), count=kc[1], expected=n * p, deviations=(kc[1] - n * p) / sd)
    return dict(drawings=n, expected=n * p, most=[row(x) for x in most], least=[row(x) for x in least])


SUM_LAW = Counter(sum(c) for c in itertools.combinations(range(1, 40), 5))
NEIGHBOUR_LAW = Counter(min(2, sum(b == a + 1 for a, b in zip(c, c[1:])))
                        for c in itertools.combinations(range(1, 40), 5))


def shapes(h):
    draws = [sorted(n) for _, n, _ in h.winning]
    n = len(draws)
    out = dict(drawings=n)
    bands = [(15, 60)] + [(a, a + 9) for a in range(61, 141, 10)] + [(141, 185)]
    sums = Counter(sum(d) for d in draws)
    obs = [sum(sums[v] for v in range(a, b + 1)) for a, b in bands]
    ex = [n * sum(SUM_LAW[v] for v in range(a, b + 1)) / C395 for a, b in bands]
    out['sum'] = (obs, ex, sum(sum(d) for d in draws) / n, 100.0)
    for key, inside in (('odd', lambda x: x % 2 == 1), ('low', lambda x: x <= 19)):
        k_of = Counter(sum(1 for x in d if inside(x)) for d in draws)
        size = 20 if key == 'odd' else 19
        law = stats.hypergeom(39, size, 5)
        out[key] = ([k_of[k] for k in range(6)], [n * law.pmf(k) for k in range(6)],
                    sum(k * v for k, v in k_of.items()) / n, 5 * size / 39)
    nb = Counter(min(2, sum(b == a + 1 for a, b in zip(d, d[1:]))) for d in draws)
    adj = sum(sum(b == a + 1 for a, b in zip(d, d[1:])) for d in draws) / n
    out['neighbours'] = ([nb[k] for k in range(3)], [n * NEIGHBOUR_LAW[k] / C395 for k in range(3)], adj,
                         38 * comb(37, 3, exact=True) / C395)
    return out


def backtest(h, way, w, pick):
    draws = [set(n) for _, n, _ in reversed(h.winning)]  # oldest first
    matched = Counter()
    last = {m: -1 for m in range(1, 40)}
    for j in range(w):
        for m in draws[j]:
            last[m] = j
    for i in range(w, len(draws)):
        if way == 'fixed':
            chosen = pick
        elif way == 'overdue':
            chosen = sorted(range(1, 40), key=lambda m: (last[m], m))[:5]
        else:
            c = Counter(x for d in draws[i - w:i] for x in d)
            sign = -1 if way == 'most-frequent' else 1
            chosen = sorted(range(1, 40), key=lambda m: (sign * c[m], m))[:5]
        matched[len(draws[i] & set(chosen))] += 1
        for m in draws[i]:
            last[m] = i
    n = len(draws) - w
    law = stats.hypergeom(39, 5, 5)
    exp = [n * law.pmf(k) for k in range(6)]
    obs = [matched[k] for k in range(6)]
    stat, p = stats.chisquare(obs[:3] + [sum(obs[3:])], exp[:3] + [sum(exp[3:])])
    mean = sum(k * v for k, v in matched.items()) / n
    z = (mean - law.mean()) / math.sqrt(law.var() / n)
    return dict(drawings=n, mean=mean, statistic=stat, degrees_of_freedom=3, p_value=p, z=z,
                mean_p_value=2 * stats.norm.sf(abs(z)),
                matches=[dict(matched=k, count=obs[k], expected=exp[k]) for k in range(6)])


# --- the comparison -------------------------------------------------------

def export(folder, *args):
    out = subprocess.run([EXPORT, '--dir', folder, '--format', 'json', *args], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit(f'{" ".join(args)}: exit {out.returncode}: {out.stderr}')
    return json.loads(out.stdout)


def same(where, got, want):
    if isinstance(want, dict):
        for k, v in want.items():
            if k not in got:
                failures.append(f'{where}: no "{k}"')
            else:
                same(f'{where}.{k}', got[k], v)
    elif isinstance(want, list):
        if len(got) != len(want):
            failures.append(f'{where}: {len(got)} entries, want {len(want)}')
        for i, (g, w) in enumerate(zip(got, want)):
            same(f'{where}[{i}]', g, w)
    elif isinstance(want, float):
        if not math.isclose(got, want, rel_tol=1e-7, abs_tol=1e-9):
            failures.append(f'{where}: {got}, want {want}')
    elif got != want:
        failures.append(f'{where}: {got}, want {want}')


def check_shape(where, got, key, want):
    obs, ex, mean, expected_mean = want
    same(f'{where}.{key}', got[key], [dict(count=o, expected=float(e)) for o, e in zip(obs, ex)])
    same(where, got, {f'{key}_mean': float(mean), f'{key}_expected_mean': float(expected_mean)})
    stat = sum((o - e) ** 2 / e for o, e in zip(obs, ex))
    p = stats.chi2.sf(stat, len(obs) - 1) if sum(obs) else 1.0
    same(where, got, {f'{key}_statistic': float(stat), f'{key}_p_value': float(p)})


def check_folder(folder, window_args, codes, ways):
    label = f'{os.path.basename(folder)} {" ".join(window_args)}'.strip()
    h = History(folder, window_of(folder, window_args))
    for code in codes:
        same(f'{label}: fairness {code}', export(folder, 'fairness', str(code), *window_args), fairness(h, code))
    for grouping in ('sets', 'machines'):
        for kinds in ('winning', 'test', 'both'):
            same(f'{label}: compare {grouping} {kinds}', export(folder, 'compare', grouping, kinds, *window_args),
                 compare(h, grouping, kinds))
    same(f'{label}: subsets-at-once', export(folder, 'subsets-at-once', *window_args), all_subsets(h))
    same(f'{label}: gaps', export(folder, 'gaps', *window_args), gaps(h))
    same(f'{label}: pairs', export(folder, 'pairs', *window_args), combos(h, 2))
    same(f'{label}: triples', export(folder, 'triples', *window_args), combos(h, 3))
    got = export(folder, 'shapes', *window_args)
    want = shapes(h)
    same(f'{label}: shapes', got, {'drawings': want['drawings']})
    for key in ('sum', 'odd', 'low', 'neighbours'):
        check_shape(f'{label}: shapes', got, key, want[key])
    for way, w, pick in ways:
        extra = ['--w', str(w)] + (['--pick', '-'.join(map(str, pick))] if pick else [])
        same(f'{label}: backtest {way} {w}', export(folder, 'backtest', way, *extra, *window_args),
             backtest(h, way, w, pick))


def write_history(folder, days, rng, ascending_runs):
    """days drawing days from 2020-01-01 on, newest first in the files; the
    winning numbers ascending where ascending_runs says so, else as drawn."""
    start = datetime.date(2020, 1, 1)
    winning, pre = [], []
    for i in range(days):
        d = start + datetime.timedelta(days=i)
        drawn = rng.sample(range(1, 40), 5)
        winning.append((d, sorted(drawn) if ascending_runs(i) else drawn))
        tests = [rng.sample(range(1, 40), 5) for _ in range(rng.randint(0, 5))]
        pre.append((d, rng.randint(1, 3), 'ABCDEFG'[rng.randint(0, 6)], tests))
    with open(os.path.join(folder, 'Drova.TXT'), 'w') as f:
        f.write('DATE      WINNING NUMBERS\n')
        for d, n in reversed(winning):
            f.write(f'{d:%m/%d/%y}  {"-".join(map(str, n))}\n')
        f.write('\nVELOR DROVA payoff history\n')
    with open(os.path.join(folder, 'PreDrova.TXT'), 'w') as f:
        for (d, machine, ball_set, tests) in reversed(pre):
            if rng.random() < 0.1:
                continue  # a day the pre-test file lacks
            f.write(f'{d:%A}, {d:%B} {d.day}, {d.year}\n'.upper())
            f.write(f'DRAWING MACHINE {machine}\nBALL SET: {ball_set}\n')
            for k, t in enumerate(tests):
                name = ['FIRST', 'SECOND', 'THIRD', 'FOURTH', 'FIFTH'][k]
                f.write(f'{name} PRE-TEST: {"-".join(f"{x:02d}" for x in t)}\n')
            f.write('\n')


def main():
    all_codes = sorted(ROWS)
    shipped_ways = [('most-frequent', 100, None), ('least-frequent', 100, None), ('overdue', 100, None),
                    ('fixed', 100, [3, 14, 22, 27, 35])]
    check_folder(SHIPPED, [], all_codes, shipped_ways)
    check_folder(SHIPPED, ['--last', '500'], [1, 4, 5, 66, 72, 122], [('most-frequent', 50, None)])
    check_folder(SHIPPED, ['--from', '2001-03-01', '--to', '2004-07-31'], [3, 6, 56, 100],
                 [('overdue', 30, None)])
    rng = random.Random(39)
    with tempfile.TemporaryDirectory() as tmp:
        cases = {
            # drawn order throughout
            'drawn': (300, lambda i: False),
            # runs of 19 ascending (too short to count as sorted) and of 20
            'runs': (260, lambda i: (i // 50) % 2 == 0 and i % 50 < (19 if i < 100 else 20)),
            'few': (7, lambda i: True),
        }
        for name, (days, runs) in cases.items():
            folder = os.path.join(tmp, name)
            os.mkdir(folder)
            write_history(folder, days, rng, runs)
            ways = [('most-frequent', min(20, days - 1), None), ('overdue', 3, None), ('fixed', 1, [1, 2, 3, 4, 5])]
            check_folder(folder, [], all_codes, ways)
    for f in failures[:40]:
        print(f)
    print(f'{len(failures)} figures differ')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
