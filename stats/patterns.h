// Figures of the winning drawings themselves, each beside a fair draw's:
// how long numbers stay away, which pairs and triples come together, and the
// shapes of the drawings (sums, odd and even, low and high, neighbours).
// Each takes the window's winning drawings, newest first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stats/fairness.h"
#include "stats/history.h"

namespace korvanda::stats {

// Drawings since a number came up is its "now" (0: in the newest drawing),
// as the overdue screen counts it; a gap is how many drawings on it comes up
// again (a fair draw's mean is 39/5 = 7.8).
struct GapFigure {
  int number = 0;
  long now = 0;
  bool seen = false;  // came up at all in the drawings
  long longest = 0;   // the most drawings in a row without it, now's among them
  double mean = 0;    // mean gap, 0 when it came up fewer than twice
  double chance = 1;  // of `now` drawings in a row without it: (34/39)^now
};
inline constexpr double kMeanGap = 39.0 / 5.0;
std::vector<GapFigure> Gaps(const std::vector<Drawing>& newest_first);

// Two or three numbers, how often they came up together.
struct Combo {
  std::array<int, 3> numbers{};
  int size = 2;
  long count = 0;
  double expected = 0;
  double deviations = 0;  // (count - expected) / sd
};
struct ComboTable {
  long drawings = 0;
  double expected = 0;             // for every pair (triple): N x 20/1482 (N x 60/54834)
  std::vector<Combo> most, least;  // ties to the lower numbers
};
ComboTable Pairs(const std::vector<Drawing>& drawings, int shown = 10);
ComboTable Triples(const std::vector<Drawing>& drawings, int shown = 10);
// The line of any two or three numbers (1-39, different).
Combo ComboOf(const std::vector<Drawing>& drawings, const std::vector<int>& numbers);

struct Category {
  std::string label;
  long observed = 0;
  double expected = 0;
};
struct Shape {
  std::vector<Category> categories;
  double mean = 0, expected_mean = 0;
  Test test;  // observed against expected over the categories
};
struct Shapes {
  long drawings = 0;
  Shape sum;                     // the sum of the five, in bands of ten
  Shape odd;                     // how many are odd: 0-5
  Shape low;                     // how many are 1-19: 0-5
  Shape neighbours;              // pairs n, n+1 in one drawing: none, one, two or more
  std::array<long, 186> sums{};  // how many drawings had each sum
};
Shapes ShapesOf(const std::vector<Drawing>& drawings);

// The chi-square test of categories, expected counts > 0.
Test CategoryTest(const std::vector<Category>& categories);

}  // namespace korvanda::stats
