// A way of picking tried on past drawings without looking ahead: for each
// drawing from the (W+1)-th on, oldest first, a pick of five made from the
// drawings before it alone, and how many numbers it matched, beside what a
// fair draw gives any pick.
#pragma once

#include <array>
#include <cstdint>

#include "stats/fairness.h"
#include "stats/history.h"

namespace korvanda::stats {

enum class Method { MostFrequent, LeastFrequent, Overdue, Fixed, Quick };

struct PickWay {
  Method method = Method::MostFrequent;
  int window = 100;            // W: drawings the frequencies are counted over
  std::array<int, 5> fixed{};  // Method::Fixed
  std::uint64_t seed = 1;      // Method::Quick
};

struct Backtest {
  long drawings = 0;                 // drawings tried
  std::array<long, 6> matched{};     // drawings that matched 0-5 numbers
  std::array<double, 6> expected{};  // N x C(5,k) C(34,5-k) / C(39,5)
  double mean = 0;                   // mean matches; a fair draw's is 25/39
  Test test;                         // the match counts (3 to 5 together) against chance
  double z = 0;                      // the mean's distance from 25/39 in standard errors
  double mean_p = 1;                 // two-sided
};

// Frequencies over the W drawings before, most overdue over all of them;
// ties to the lower number. Method::Quick draws each pick from the seed.
Backtest RunBacktest(const std::vector<Drawing>& newest_first, const PickWay& way);

}  // namespace korvanda::stats
