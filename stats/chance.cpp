/*
 * Counts combinations to get the chances of a five-from-39 drawing, each a quotient over the same
 * total, and leaves the distribution tails to Boost. Sums have no such simple quotient, so their
 * ways are built up ball by ball.
 */
#include "stats/chance.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <numeric>

namespace korvanda::stats {

double Choose(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  k = std::min(k, n - k);
  double c = 1;
  // Each partial product is itself a binomial coefficient: exact.
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return std::round(c);
}

double ChiSquareTail(double statistic, int df) {
  if (df < 1) return 1;
  // Put as a negation so that NaN gives 1 as well.
  if (!(statistic > 0)) return 1;
  return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), statistic));
}

double NormalTwoSided(double z) {
  return 2 * boost::math::cdf(boost::math::complement(boost::math::normal(), std::fabs(z)));
}

double SmallestChance(int m) { return Choose(kBalls - m, kDrawn - 1) / Drawings(); }

double MatchChance(int k) { return Choose(kDrawn, k) * Choose(kBalls - kDrawn, kDrawn - k) / Drawings(); }

std::vector<double> Holm(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(m);
  double running = 0;
  for (std::size_t i = 0; i < m; ++i) {
    // For p = 0.01, 0.04, 0.03 the products in rising order are 0.03, 0.06 and 0.04; the last is
    // lifted to 0.06, so the result in input order is 0.03, 0.06, 0.06.
    running = std::max(running, std::min(1.0, static_cast<double>(m - i) * p[order[i]]));
    adjusted[order[i]] = running;
  }
  return adjusted;
}

const std::array<double, 186>& SumWays() {
  static const std::array<double, 186> ways = [] {
    // ways[k][s]: sets of k numbers from those seen so far with sum s.
    std::array<std::array<double, 186>, kDrawn + 1> w{};
    w[0][0] = 1;
    for (int n = 1; n <= kBalls; ++n) {
      // k runs downward so that row k - 1 still holds sets without n; upward, n could enter one
      // set twice.
      for (int k = kDrawn; k >= 1; --k) {
        for (int s = 185; s >= n; --s)
          w[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] +=
              w[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - n)];
      }
    }
    return w[kDrawn];
  }();
  return ways;
}

}  // namespace korvanda::stats
