/*
 * Counts how often each number came up in a subset of drawings and measures the distance from a
 * fair draw with a chi-square statistic. CountSubset feeds FairnessOf, and AllSubsets runs that
 * pair over the menu codes before correcting the p-values together. Compare works apart from them:
 * it sets groups against their own pooled counts, not against theoretical chances. Each path ends
 * in a Test whose default, p = 1 with no degrees of freedom, stands for nothing to judge.
 */
#include "stats/fairness.h"

#include <cmath>
#include <cstdio>

#include "stats/chance.h"

namespace korvanda::stats {

namespace {

// A drawing of five different balls: the sum of (O - E)^2 / E has mean 34,
// not 38, so it is scaled to chi-square's 38.
constexpr double kWholeScale = 38.0 / 34.0;

bool In(int v, int from, int to) { return v >= from && v <= to; }

// A first-ball subset adds one count a drawing, a whole one adds five. The sorted total is kept
// because FairnessOf needs a different law for those first balls.
void Add(SubsetCounts& s, const Drawing& d) {
  ++s.drawings;
  if (s.first_ball) {
    ++s.counts[d.numbers[0]];
    s.sorted += d.sorted;
  } else {
    for (std::uint8_t n : d.numbers) ++s.counts[n];
  }
}

}  // namespace

SubsetCounts CountSubset(const History& h, const data::SubsetRow& r, const DayRange& range) {
  SubsetCounts s;
  s.first_ball = r.position_from == 1 && r.position_to == 1;
  int kind_from = r.kind_from;
  // Winning drawings then come from h.winning, and raising kind_from to 1 keeps their copies in
  // h.days from being counted twice. If kind_to is 0, the range 1 to 0 is empty and the second
  // loop adds nothing.
  if (data::CountsEveryWinning(r)) {
    for (const Drawing& d : h.winning) {
      if (range.Holds(d)) Add(s, d);
    }
    kind_from = 1;
  }
  for (const Drawing& d : h.days) {
    if (In(d.machine, r.machine_from, r.machine_to) && In(d.set, r.set_from, r.set_to) &&
        In(d.kind, kind_from, r.kind_to) && range.Holds(d)) {
      Add(s, d);
    }
  }
  return s;
}

Fairness FairnessOf(const SubsetCounts& s) {
  Fairness f;
  f.subset = s;
  const double n = static_cast<double>(s.drawings);
  const double sorted = static_cast<double>(s.sorted);
  const double drawn_order = n - sorted;
  double sum = 0;
  int can_come_up = 0;
  for (int m = 1; m <= kBalls; ++m) {
    NumberFigure x;
    x.number = m;
    x.count = s.counts[static_cast<std::size_t>(m)];
    double variance = 0;
    if (s.first_ball) {
      const double ps = SmallestChance(m);
      const double pu = 1.0 / kBalls;
      // Sorted and unsorted drawings each bring their own chance. For number 1, with 100 sorted
      // drawings of 300, this is 100 x 5/39 + 200 x 1/39, about 17.9.
      x.expected = sorted * ps + drawn_order * pu;
      variance = sorted * ps * (1 - ps) + drawn_order * pu * (1 - pu);
    } else {
      const double p = static_cast<double>(kDrawn) / kBalls;
      x.expected = n * p;
      variance = n * p * (1 - p);
    }
    const double sd = std::sqrt(variance);
    x.low = x.expected - 2 * sd;
    x.high = x.expected + 2 * sd;
    // When every first ball comes from a sorted drawing, 36-39 have expectation 0. They are left
    // out of the sum, which avoids dividing by 0 and leaves 35 numbers and 34 degrees of freedom.
    if (x.expected > 0) {
      const double d = static_cast<double>(x.count) - x.expected;
      sum += d * d / x.expected;
      ++can_come_up;
    }
    f.numbers.push_back(x);
  }
  // With no drawings the 39 figures are still returned, but the test keeps its defaults, which
  // Verdict words as too few drawings.
  if (s.drawings == 0) return f;
  if (s.first_ball) {
    f.test.statistic = sum;
    f.test.degrees_of_freedom = can_come_up - 1;
  } else {
    f.test.statistic = sum * kWholeScale;
    f.test.degrees_of_freedom = kBalls - 1;
  }
  f.test.p_value = ChiSquareTail(f.test.statistic, f.test.degrees_of_freedom);
  return f;
}

std::string Grouped(long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // in 10723 that is at i = 2.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string PText(double p) {
  if (p < 0.0001) return "< 0.0001";
  char out[32];
  if (p >= 0.1) {
    std::snprintf(out, sizeof out, "%.3f", p);
    return out;
  }
  // Two significant digits, cut rather than rounded, so that a p below 0.05
  // never reads 0.050; no trailing zeros.
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(p)));
  // For p = 0.0487 decimals is 3 and the scale 1000, so 48.7 is cut to 48 and printed as 0.048.
  const double scale = std::pow(10.0, decimals);
  std::snprintf(out, sizeof out, "%.*f", decimals, std::floor(p * scale) / scale);
  std::string text = out;
  while (text.back() == '0') text.pop_back();
  return text;
}

std::string Verdict(const Test& t) {
  if (t.degrees_of_freedom < 1) return "too few drawings to tell";
  if (t.p_value < 0.05) return "unusual: p = " + PText(t.p_value);
  return "consistent with a fair draw";
}

Comparison Compare(const History& h, Grouping g, Kinds k, const DayRange& range) {
  const int groups = g == Grouping::BallSets ? 6 : 3;
  std::array<std::array<long, 40>, 7> counts{};
  std::array<long, 7> drawings{};
  for (const Drawing& d : h.days) {
    if (k == Kinds::Winning && d.kind != 0) continue;
    if (k == Kinds::Test && d.kind == 0) continue;
    const int group = g == Grouping::BallSets ? d.set : d.machine;
    // Sets above 6 are dropped even when machines are compared, not just when ball sets are.
    if (group < 1 || group > groups || d.set > 6 || !range.Holds(d)) continue;
    ++drawings[static_cast<std::size_t>(group)];
    for (std::uint8_t n : d.numbers) ++counts[static_cast<std::size_t>(group)][n];
  }
  Comparison c;
  std::array<long, 40> pooled{};
  long total = 0;
  for (int gr = 1; gr <= groups; ++gr) {
    total += drawings[static_cast<std::size_t>(gr)];
    for (int n = 1; n <= kBalls; ++n)
      pooled[static_cast<std::size_t>(n)] += counts[static_cast<std::size_t>(gr)][static_cast<std::size_t>(n)];
  }
  double sum = 0;
  for (int gr = 1; gr <= groups; ++gr) {
    const long nd = drawings[static_cast<std::size_t>(gr)];
    // An empty group has no share in the test. Passing over it also means that total is above 0
    // wherever it divides.
    if (nd == 0) continue;
    GroupFigure x;
    x.group = gr;
    x.drawings = nd;
    for (int n = 1; n <= kBalls; ++n) {
      // The group's share of the pooled count: a number drawn 40 times in 300 drawings is expected
      // 16 times in a group of 120.
      const double e = static_cast<double>(nd) * static_cast<double>(pooled[static_cast<std::size_t>(n)]) /
                       static_cast<double>(total);
      if (e <= 0) continue;
      const double d = static_cast<double>(counts[static_cast<std::size_t>(gr)][static_cast<std::size_t>(n)]) - e;
      x.statistic += d * d / e * kWholeScale;
    }
    sum += x.statistic;
    c.groups.push_back(x);
  }
  // One group alone would be compared with itself, so the test needs two. Three groups give 2 x 38
  // = 76 degrees of freedom.
  if (c.groups.size() >= 2) {
    c.test.statistic = sum;
    c.test.degrees_of_freedom = static_cast<int>(c.groups.size() - 1) * (kBalls - 1);
    c.test.p_value = ChiSquareTail(sum, c.test.degrees_of_freedom);
  }
  return c;
}

// Each code is also a row index into data::SubsetTable(), so the ranges here must stay within that
// table.
const std::vector<int>& MenuCodes() {
  static const std::vector<int> codes = [] {
    std::vector<int> c;
    for (int k = 1; k <= 9; ++k) c.push_back(k);
    for (int k = 20; k <= 22; ++k) c.push_back(k);
    for (int k = 33; k <= 35; ++k) c.push_back(k);
    for (int k = 56; k <= 100; ++k) c.push_back(k);
    for (int k = 122; k <= 124; ++k) c.push_back(k);
    return c;
  }();
  return codes;
}

std::vector<SubsetTest> AllSubsets(const History& h, const DayRange& range) {
  std::vector<SubsetTest> out;
  std::vector<double> p;
  for (int code : MenuCodes()) {
    const Fairness f = FairnessOf(CountSubset(h, data::SubsetTable()[static_cast<std::size_t>(code)], range));
    // The 1 holds the place of the corrected p, which needs every p first. out and p grow in step,
    // so entry i of both is the same subset; an empty subset goes in with p = 1 and still counts
    // as a test.
    out.push_back({code, f.subset.drawings, f.test, 1});
    p.push_back(f.test.p_value);
  }
  const std::vector<double> adjusted = Holm(p);
  for (std::size_t i = 0; i < out.size(); ++i) out[i].holm = adjusted[i];
  return out;
}

}  // namespace korvanda::stats
