// What a fair draw of five different balls from 39 gives: exact
// probabilities by counting combinations, the chi-square and normal tails,
// and Holm's correction for many tests at once.
#pragma once

#include <array>
#include <vector>

namespace korvanda::stats {

inline constexpr int kBalls = 39;
inline constexpr int kDrawn = 5;

// n choose k, exactly while it fits in a double's 53 bits (every count here does).
double Choose(int n, int k);
// C(39, 5) = 575,757 drawings, each as likely as the next.
inline double Drawings() { return Choose(kBalls, kDrawn); }

// P(X >= statistic) for chi-square with df degrees of freedom; 1 when df < 1.
double ChiSquareTail(double statistic, int df);
// P(|Z| >= |z|) for a standard normal Z.
double NormalTwoSided(double z);

// Chance that the smallest of a fair drawing's five numbers is m (1-39):
// C(39 - m, 4) / C(39, 5); 0 for m above 35.
double SmallestChance(int m);

// Chance that a fair drawing shares k (0-5) numbers with a fixed pick of five.
double MatchChance(int k);

// Holm's step-down adjustment: each p-value multiplied by the number of
// tests not yet passed, in increasing order, kept from falling, at most 1.
std::vector<double> Holm(const std::vector<double>& p);

// The sum of the five numbers of a fair drawing: the number of drawings with
// each sum 15-185 (index = sum), by counting.
const std::array<double, 186>& SumWays();

}  // namespace korvanda::stats
