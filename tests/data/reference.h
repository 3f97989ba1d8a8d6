// A second, deliberately plain implementation of the drawing-data rules:
// character by character, the date look-up by re-reading the winning
// numbers from the start for every ball-set item. The tests and the random
// input runs compare the program's fast code against it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvanda::reference {

// The outcome of a conversion: the bytes written, or the failure's class.
struct Outcome {
  std::string bytes;
  int failure = 0;  // 0: none
  bool operator==(const Outcome&) const = default;
};

std::vector<std::string> Items(std::string_view text);
std::string Normalise(std::string_view text);
Outcome Convert(std::string_view drova);
Outcome BallSet(std::string_view pretest);

// counts[machine][set][kind][position][number], 1-based like the table.
using Counts = std::array<std::array<std::array<std::array<std::array<int, 40>, 6>, 6>, 10>, 4>;
struct CountOutcome {
  Counts counts{};
  int failure = 0;
};
std::unique_ptr<CountOutcome> PretestCounts(std::string_view pretest, std::string_view winums);

}  // namespace korvanda::reference
