// Is each number drawn as often as chance says? One subset of drawings
// against a fair draw, the ball sets or machines against each other, and
// every subset the menus offer at once.
//
// History + a subset row + the window --CountSubset--> SubsetCounts
// SubsetCounts --FairnessOf--> the expected count, band and test of each number
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/tally.h"
#include "stats/history.h"

namespace korvanda::stats {

struct SubsetCounts {
  bool first_ball = false;  // one number a drawing, its first
  long drawings = 0;
  long sorted = 0;                // of them, taken as sorted (first ball only)
  std::array<long, 40> counts{};  // entry n: how often n came up
};

// The subset's drawings in the window. A row that names neither a machine
// nor a ball set takes its winning drawings from the whole winning list, not
// only the days the pre-test file gives.
SubsetCounts CountSubset(const History& h, const data::SubsetRow& row, const DayRange& range);

struct NumberFigure {
  int number = 0;
  long count = 0;
  double expected = 0;
  double low = 0, high = 0;  // two standard deviations either side
  bool outside() const { return static_cast<double>(count) < low || static_cast<double>(count) > high; }
};

struct Test {
  double statistic = 0;
  int degrees_of_freedom = 0;
  double p_value = 1;
};

struct Fairness {
  SubsetCounts subset;
  std::vector<NumberFigure> numbers;  // 1-39
  Test test;
};

// Whole drawings: E = 5N/39, sd = sqrt(N 5/39 34/39); the sum of
// (O - E)^2 / E times 38/34 against chi-square with 38 degrees of freedom.
// First balls: each drawing's chance of each number (1/39, or the law of the
// smallest number when sorted), summed; the plain statistic over the numbers
// that can come up.
Fairness FairnessOf(const SubsetCounts& s);

// "consistent with a fair draw" or "unusual: p = 0.003".
std::string Verdict(const Test& t);
// A p-value as the screens write it: 0.003, 0.41, < 0.0001.
std::string PText(double p);
// A count with its thousands set apart, as screens and tools write it: 10,723.
std::string Grouped(long value);

// The ball sets A-F or the machines 1-3, each set's (machine's) 39 counts
// against what the pooled counts give it.
enum class Grouping { BallSets, Machines };
enum class Kinds { Winning, Test, Both };
struct GroupFigure {
  int group = 0;  // 1-6 (A-F) or 1-3
  long drawings = 0;
  double statistic = 0;  // this group's share of the statistic
};
struct Comparison {
  std::vector<GroupFigure> groups;  // only groups with drawings
  Test test;
};
Comparison Compare(const History& h, Grouping g, Kinds k, const DayRange& range);

// The subset codes the menus offer, in menu order.
const std::vector<int>& MenuCodes();

struct SubsetTest {
  int code = 0;
  long drawings = 0;
  Test test;
  double holm = 1;  // p after Holm's correction for all the subsets
};
std::vector<SubsetTest> AllSubsets(const History& h, const DayRange& range);

}  // namespace korvanda::stats
