/*
 * Looks for patterns in a list of drawings: how long each number has stayed away, how often pairs
 * and triples come together, and how sums, odd, low and neighbouring numbers are spread. Each
 * observed count is set beside its exact expectation for a fair draw. Gaps depends on the list
 * being newest first; the other functions give the same result in any order. Pairs, Triples and
 * ComboOf share MakeCombo, so their figures agree, and the four shapes share ShapeOf and
 * CategoryTest.
 */
#include "stats/patterns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "stats/chance.h"

namespace korvanda::stats {

namespace {

std::size_t U(int v) { return static_cast<std::size_t>(v); }

// Sorts most first and least first, ties to the lower numbers, and keeps `shown` of each.
void Rank(std::vector<Combo>& all, int shown, ComboTable& t) {
  const auto lower = [](const Combo& a, const Combo& b) { return a.numbers < b.numbers; };
  // Both orders sort a full copy, 741 pairs or 9,139 triples, and the lower numbers win ties in
  // both, so the second list is not simply the first reversed.
  std::vector<Combo> most = all;
  std::stable_sort(most.begin(), most.end(), [&](const Combo& a, const Combo& b) {
    return a.count != b.count ? a.count > b.count : lower(a, b);
  });
  std::vector<Combo> least = all;
  std::stable_sort(least.begin(), least.end(), [&](const Combo& a, const Combo& b) {
    return a.count != b.count ? a.count < b.count : lower(a, b);
  });
  const std::size_t n = std::min(all.size(), U(shown));
  t.most.assign(most.begin(), most.begin() + static_cast<std::ptrdiff_t>(n));
  t.least.assign(least.begin(), least.begin() + static_cast<std::ptrdiff_t>(n));
}

// The chance that a fair drawing holds `size` given numbers.
double ComboChance(int size) { return Choose(kBalls - size, kDrawn - size) / Drawings(); }

Combo MakeCombo(std::array<int, 3> numbers, int size, long count, long drawings) {
  Combo c;
  c.numbers = numbers;
  c.size = size;
  c.count = count;
  const double p = ComboChance(size);
  c.expected = static_cast<double>(drawings) * p;
  const double sd = std::sqrt(static_cast<double>(drawings) * p * (1 - p));
  // The distance in binomial standard deviations. In 1,000 drawings a pair is expected about 13.5
  // times with a deviation of 3.65, so 20 sightings give about 1.8. With no drawings sd is 0 and
  // the result is 0.
  c.deviations = sd > 0 ? (static_cast<double>(count) - c.expected) / sd : 0;
  return c;
}

// Sorts a copy, because the order in the drawing tells which ball came first.
std::array<std::uint8_t, 5> Ascending(const Drawing& d) {
  std::array<std::uint8_t, 5> n = d.numbers;
  std::sort(n.begin(), n.end());
  return n;
}

Shape ShapeOf(std::vector<Category> categories, double mean_sum, double expected_mean, long drawings) {
  Shape s;
  s.categories = std::move(categories);
  s.mean = drawings > 0 ? mean_sum / static_cast<double>(drawings) : 0;
  s.expected_mean = expected_mean;
  // Without drawings the test keeps its default p of 1.
  if (drawings > 0) s.test = CategoryTest(s.categories);
  return s;
}

}  // namespace

std::vector<GapFigure> Gaps(const std::vector<Drawing>& newest_first) {
  std::vector<GapFigure> out(40);
  std::array<long, 40> last{};  // index of the last sighting met so far (newest first)
  std::array<long, 40> gaps{};
  std::array<long, 40> gap_sum{};
  const long n = static_cast<long>(newest_first.size());
  for (long i = 0; i < n; ++i) {
    for (std::uint8_t m : newest_first[U(static_cast<int>(i))].numbers) {
      GapFigure& g = out[m];
      // The first sighting met is the latest: i drawings are newer than it, which is both the
      // present absence and the first candidate for the longest.
      if (!g.seen) {
        g.seen = true;
        g.now = i;
        g.longest = i;
      } else {
        const long gap = i - last[m];
        // gap is the distance between two sightings, and one less is the number of drawings
        // missed. A number at indices 2, 5 and 12 has now = 2, gaps 3 and 7 with mean 5, and
        // longest = 6. Drawings older than the oldest sighting do not count towards longest.
        g.longest = std::max(g.longest, gap - 1);
        ++gaps[m];
        gap_sum[m] += gap;
      }
      last[m] = i;
    }
  }
  std::vector<GapFigure> figures;
  for (int m = 1; m <= kBalls; ++m) {
    GapFigure g = out[U(m)];
    g.number = m;
    // A number never seen has been away for the whole list; its mean keeps the default, as there
    // is no gap to average.
    if (!g.seen) g.now = g.longest = n;
    if (gaps[U(m)] > 0) g.mean = static_cast<double>(gap_sum[U(m)]) / static_cast<double>(gaps[U(m)]);
    // The chance that a given number misses this many fair drawings in a row: about 0.50 for now =
    // 5.
    g.chance = std::pow(34.0 / 39.0, static_cast<double>(g.now));
    figures.push_back(g);
  }
  return figures;
}

ComboTable Pairs(const std::vector<Drawing>& drawings, int shown) {
  std::vector<long> counts(40 * 40);
  for (const Drawing& d : drawings) {
    const auto n = Ascending(d);
    for (std::size_t a = 0; a < 5; ++a) {
      // The numbers are ascending, so each pair has a single slot: 3 and 17 go to 3 x 40 + 17 =
      // 137. A factor of 40 keeps slots apart because no number passes 39. One drawing adds ten
      // pairs.
      for (std::size_t b = a + 1; b < 5; ++b) ++counts[n[a] * 40u + n[b]];
    }
  }
  ComboTable t;
  t.drawings = static_cast<long>(drawings.size());
  t.expected = static_cast<double>(t.drawings) * ComboChance(2);
  std::vector<Combo> all;
  for (int a = 1; a <= kBalls; ++a) {
    // Pairs that never came up are listed as well; without them the least frequent list would be
    // wrong. The key must match the one used in counting.
    for (int b = a + 1; b <= kBalls; ++b) all.push_back(MakeCombo({a, b, 0}, 2, counts[U(a * 40 + b)], t.drawings));
  }
  Rank(all, shown, t);
  return t;
}

ComboTable Triples(const std::vector<Drawing>& drawings, int shown) {
  std::vector<long> counts(40 * 40 * 40);
  for (const Drawing& d : drawings) {
    const auto n = Ascending(d);
    for (std::size_t a = 0; a < 5; ++a) {
      for (std::size_t b = a + 1; b < 5; ++b) {
        // The same key with one more base-40 digit: 1, 2, 3 goes to (1 x 40 + 2) x 40 + 3 = 1683.
        for (std::size_t c = b + 1; c < 5; ++c) ++counts[(n[a] * 40u + n[b]) * 40u + n[c]];
      }
    }
  }
  ComboTable t;
  t.drawings = static_cast<long>(drawings.size());
  t.expected = static_cast<double>(t.drawings) * ComboChance(3);
  std::vector<Combo> all;
  for (int a = 1; a <= kBalls; ++a) {
    for (int b = a + 1; b <= kBalls; ++b) {
      for (int c = b + 1; c <= kBalls; ++c) {
        all.push_back(MakeCombo({a, b, c}, 3, counts[U((a * 40 + b) * 40 + c)], t.drawings));
      }
    }
  }
  Rank(all, shown, t);
  return t;
}

Combo ComboOf(const std::vector<Drawing>& drawings, const std::vector<int>& numbers) {
  // Two or three numbers; any past three are not looked at.
  const std::size_t size = std::min<std::size_t>(numbers.size(), 3);
  std::array<int, 3> sorted{};
  for (std::size_t k = 0; k < size; ++k) sorted[k] = numbers[k];
  // With two numbers the third place is an unused 0. Sorting all three would bring it to the
  // front, and the loop below would then search for 0 in place of the larger number.
  if (size == 2) {
    if (sorted[0] > sorted[1]) std::swap(sorted[0], sorted[1]);
  } else {
    std::sort(sorted.begin(), sorted.end());
  }
  long count = 0;
  for (const Drawing& d : drawings) {
    bool all = true;
    for (std::size_t k = 0; k < size; ++k) {
      const int m = sorted[k];
      all = all && std::find(d.numbers.begin(), d.numbers.end(), m) != d.numbers.end();
    }
    count += all;
  }
  return MakeCombo(sorted, static_cast<int>(size), count, static_cast<long>(drawings.size()));
}

Test CategoryTest(const std::vector<Category>& categories) {
  Test t;
  double sum = 0;
  int used = 0;
  for (const Category& c : categories) {
    // A category that cannot occur would divide by 0, so it is left out of the sum and of the
    // degrees of freedom. If none remains, the degrees are -1 and ChiSquareTail answers 1.
    if (c.expected <= 0) continue;
    const double d = static_cast<double>(c.observed) - c.expected;
    sum += d * d / c.expected;
    ++used;
  }
  t.statistic = sum;
  t.degrees_of_freedom = used - 1;
  t.p_value = ChiSquareTail(sum, t.degrees_of_freedom);
  return t;
}

Shapes ShapesOf(const std::vector<Drawing>& drawings) {
  Shapes s;
  s.drawings = static_cast<long>(drawings.size());
  const double n = static_cast<double>(s.drawings);
  std::array<long, 6> odd{}, low{}, neighbours{};
  double sum_total = 0, odd_total = 0, low_total = 0, neighbour_total = 0;
  for (const Drawing& d : drawings) {
    const auto a = Ascending(d);
    int sum = 0, o = 0, l = 0, adjacent = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      sum += a[k];
      o += a[k] % 2;
      l += a[k] <= 19;
      // Counts neighbouring pairs, not runs: 7, 8, 9 makes two.
      if (k > 0 && a[k] == a[k - 1] + 1) ++adjacent;
    }
    ++s.sums[U(sum)];
    ++odd[U(o)];
    ++low[U(l)];
    // Two or more pairs share a slot, but neighbour_total takes the full number, because the mean
    // is compared with an expectation that has no such cap.
    ++neighbours[U(std::min(adjacent, 2))];
    sum_total += sum;
    odd_total += o;
    low_total += l;
    neighbour_total += adjacent;
  }
  const double all = Drawings();
  // Sums in bands of ten, the tails gathered: up to 60, 61-70, ..., 131-140, 141 on.
  std::vector<Category> sums;
  const auto& ways = SumWays();
  for (int from = 15; from <= 185;) {
    // from moves through 15, 61, 71 and so on to 131 and 141; after the band ending at 185 it
    // becomes 186 and the loop stops.
    const int to = from == 15 ? 60 : (from >= 141 ? 185 : from + 9);
    Category c;
    c.label = from == 15 ? "up to 60" : (to == 185 ? "141 on" : std::to_string(from) + "-" + std::to_string(to));
    double w = 0;
    for (int v = from; v <= to; ++v) {
      c.observed += s.sums[U(v)];
      w += ways[U(v)];
    }
    c.expected = n * w / all;
    sums.push_back(c);
    from = to + 1;
  }
  // The expected mean is 100 because the average ball is 20 and five are drawn.
  s.sum = ShapeOf(sums, sum_total, 100, s.drawings);
  const auto by_count = [&](const std::array<long, 6>& observed, int kinds_in) {
    std::vector<Category> c;
    for (int k = 0; k <= 5; ++k) {
      // Chooses k of the five from the kind and the rest from the other numbers. For two odd
      // numbers that is C(20,2) x C(19,3) / 575,757, about 0.32.
      c.push_back(
          {std::to_string(k), observed[U(k)], n * Choose(kinds_in, k) * Choose(kBalls - kinds_in, kDrawn - k) / all});
    }
    return c;
  };
  // Of 1-39, 20 numbers are odd and 19 are at most 19; these arguments must agree with the tests
  // in the counting loop.
  s.odd = ShapeOf(by_count(odd, 20), odd_total, 5.0 * 20 / 39, s.drawings);
  s.low = ShapeOf(by_count(low, 19), low_total, 5.0 * 19 / 39, s.drawings);
  // Drawings of five from 39 with exactly j neighbouring pairs: C(4, j) C(35, 5 - j).
  const double none = Choose(4, 0) * Choose(35, 5) / all;
  const double one = Choose(4, 1) * Choose(35, 4) / all;
  // The last category takes what remains: about 0.564 for none and 0.364 for one leave 0.072, so
  // the three expectations add up to n.
  std::vector<Category> nb = {{"none", neighbours[0], n * none},
                              {"one", neighbours[1], n * one},
                              {"two or more", neighbours[2], n * (1 - none - one)}};
  // Each of the 38 neighbouring pairs is in a drawing with chance C(37,3)/C(39,5).
  s.neighbours = ShapeOf(nb, neighbour_total, 38 * Choose(37, 3) / all, s.drawings);
  return s;
}

}  // namespace korvanda::stats
