/*
 * Feeds generated text to the five-number entry parser and the match counter. One test throws
 * noisy strings at them and requires that nothing is thrown; the other builds valid picks, so the
 * exact match count is known beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "reports/reports.h"
#include "tests/reports/entry_fuzz.h"

namespace korvanda {
namespace {

std::string RandomText(std::mt19937_64& rng, int max_length) {
  // The repeated digits weight the picks towards numbers, with separators, a letter and control
  // characters mixed in.
  static const std::string alphabet = "0123456789012345678901234567890123456789--  ,/x\b\n";
  std::uniform_int_distribution<int> length(0, max_length);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (int i = length(rng); i > 0; --i) out.push_back(alphabet[pick(rng)]);
  return out;
}

TEST(RandomInput, EntryParsingAndMatchCountHoldTheirRules) {
  // A fixed seed repeats the same inputs on each run with the same standard library.
  std::mt19937_64 rng(20260107);
  for (int i = 0; i < 1500; ++i) {
    const std::string input = RandomText(rng, 60);
    ASSERT_NO_THROW(testing::FuzzEntryOnce(input)) << "input: " << input;
  }
}

TEST(RandomInput, APickMatchesAnyOrderOfItsOwnNumbers) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> number(1, 39);
  std::uniform_int_distribution<int> coin(0, 1);
  for (int i = 0; i < 2000; ++i) {
    std::vector<std::string> texts;
    while (texts.size() < 5) {
      const int n = number(rng);
      std::string t = (n < 10 && coin(rng)) ? "0" + std::to_string(n) : std::to_string(n);
      // Compares values, not texts, so "07" and "7" cannot both enter one pick.
      const auto same = [&](const std::string& u) { return std::stoi(u) == n; };
      if (std::none_of(texts.begin(), texts.end(), same)) texts.push_back(t);
    }
    std::string reply;
    for (const std::string& t : texts) reply += t + (coin(rng) ? "-" : " ");
    const std::optional<std::string> pick = reports::ParseFiveNumbers(reply).pick;
    ASSERT_TRUE(pick) << reply;
    std::shuffle(texts.begin(), texts.end(), rng);
    std::string drawing;
    for (const std::string& t : texts) drawing += " " + t;
    ASSERT_EQ(reports::CountMatches(*pick, drawing), 5) << *pick << "|" << drawing;
    // The last number ends the string, so its text can be cut off by length: " 12 7 30 4 19"
    // becomes " 12 7 30 4 x3". "x3" must not count as 3, which leaves 4 matches even when 3 is in
    // the pick.
    drawing.replace(drawing.size() - texts.back().size(), texts.back().size(), "x3");
    ASSERT_EQ(reports::CountMatches(*pick, drawing), 4) << *pick << "|" << drawing;
  }
}

}  // namespace
}  // namespace korvanda
