/*
 * Replays the drawings from oldest to newest and scores one pick against each. The pick comes from
 * running counts that hold earlier drawings alone: a drawing is scored first and added to the
 * counts afterwards, and swapping those steps would let a pick see its own result. The match
 * tallies are then set against chance twice, by category and by their mean.
 */
#include "stats/backtest.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "stats/chance.h"
#include "stats/patterns.h"

namespace korvanda::stats {

namespace {

std::size_t U(long v) { return static_cast<std::size_t>(v); }

// Five numbers by a score, highest first, ties to the lower number.
std::array<int, 5> TopFive(const std::array<long, 40>& score) {
  // order holds ball numbers 1-39, not indices; score[0] is never looked at. Because ties are
  // settled, equal scores still give a fixed pick: with every score 0 it is 1, 2, 3, 4, 5.
  std::array<int, 39> order{};
  for (int m = 1; m <= kBalls; ++m) order[U(m - 1)] = m;
  std::partial_sort(order.begin(), order.begin() + 5, order.end(),
                    [&score](int a, int b) { return score[U(a)] != score[U(b)] ? score[U(a)] > score[U(b)] : a < b; });
  return {order[0], order[1], order[2], order[3], order[4]};
}

// Five different numbers, each draw of the generator taken without bias.
std::array<int, 5> QuickPick(std::mt19937_64& rng) {
  std::array<int, 5> pick{};
  // The largest multiple of 39 that fits. Values from it upward are thrown away, as they would
  // make the low remainders slightly likelier.
  constexpr std::uint64_t kLimit = UINT64_MAX - UINT64_MAX % kBalls;
  for (int k = 0; k < 5;) {
    std::uint64_t r = rng();
    if (r >= kLimit) continue;
    const int m = static_cast<int>(r % kBalls) + 1;
    if (std::find(pick.begin(), pick.begin() + k, m) != pick.begin() + k) continue;
    pick[U(k++)] = m;
  }
  return pick;
}

}  // namespace

Backtest RunBacktest(const std::vector<Drawing>& newest_first, const PickWay& way) {
  Backtest b;
  const long total = static_cast<long>(newest_first.size());
  const long w = std::max(0, way.window);
  // Oldest first: drawing i is newest_first[total - 1 - i].
  const auto at = [&](long i) -> const Drawing& { return newest_first[U(total - 1 - i)]; };
  std::array<long, 40> in_window{};
  std::array<long, 40> last_seen{};  // index + 1; 0 never
  std::mt19937_64 rng(way.seed);
  double matches = 0;
  for (long i = 0; i < total; ++i) {
    const Drawing& d = at(i);
    // The first w drawings only fill the counts: 250 drawings with w = 100 give 150 tries.
    if (i >= w) {
      std::array<int, 5> pick{};
      switch (way.method) {
        case Method::MostFrequent: pick = TopFive(in_window); break;
        case Method::LeastFrequent: {
          std::array<long, 40> negated{};
          for (int m = 1; m <= kBalls; ++m) negated[U(m)] = -in_window[U(m)];
          pick = TopFive(negated);
          break;
        }
        case Method::Overdue: {
          std::array<long, 40> away{};
          // A number never seen has 0, the highest of these negated values, so it ranks as most
          // overdue.
          for (int m = 1; m <= kBalls; ++m) away[U(m)] = -last_seen[U(m)];
          pick = TopFive(away);
          break;
        }
        case Method::Fixed: pick = way.fixed; break;
        case Method::Quick: pick = QuickPick(rng); break;
      }
      int k = 0;
      for (int m : pick) k += std::find(d.numbers.begin(), d.numbers.end(), m) != d.numbers.end();
      ++b.matched[U(k)];
      matches += k;
      ++b.drawings;
    }
    for (std::uint8_t m : d.numbers) {
      ++in_window[m];
      last_seen[m] = i + 1;
    }
    // The window for the next drawing: the w before it.
    if (i - w >= 0) {
      // With w = 100 and i = 100 this drops drawing 0, leaving 1-100 for drawing 101. With w = 0
      // it takes off the drawing just added.
      for (std::uint8_t m : at(i - w).numbers) --in_window[m];
    }
  }
  const double n = static_cast<double>(b.drawings);
  std::vector<Category> categories;
  for (int k = 0; k <= 5; ++k) b.expected[U(k)] = n * MatchChance(k);
  for (int k = 0; k <= 2; ++k) categories.push_back({std::to_string(k), b.matched[U(k)], b.expected[U(k)]});
  categories.push_back(
      {"3-5", b.matched[3] + b.matched[4] + b.matched[5], b.expected[3] + b.expected[4] + b.expected[5]});
  // Leaves before the divisions by n.
  if (b.drawings == 0) return b;
  b.mean = matches / n;
  b.test = CategoryTest(categories);
  // The matches of one drawing: hypergeometric, variance 5 (5/39) (34/39) (34/38).
  const double variance = 5.0 * (5.0 / 39) * (34.0 / 39) * (34.0 / 38);
  b.z = (b.mean - 25.0 / 39) / std::sqrt(variance / n);
  b.mean_p = NormalTwoSided(b.z);
  return b;
}

}  // namespace korvanda::stats
