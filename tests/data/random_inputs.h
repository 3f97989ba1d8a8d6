// Random and mutated data files, each run through the program's readers and
// through the plain reference; any difference in bytes written, counts or
// failure class is a fault. Used briefly by the tests, at length by the
// fuzz runner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvanda::testing {

// Empty when the program and the reference agree on the text used as a
// winning-numbers file and as a pre-test file; else what differed.
std::string CheckInput(std::string_view text, std::string_view winums);
// The two halves of CheckInput: the item reader and the conversion of a
// winning-numbers file; the pre-test readers, the literal count and the
// one-pass load (whole and in chunks).
std::string CheckWinningInput(std::string_view text);
std::string CheckPretestInput(std::string_view text, std::string_view winums);

struct RandomRun {
  long runs = 0;
  std::string failure;  // the first difference, with its input
};

// Replays every file of the corpus folder, then makes random inputs from the
// seed until runs inputs or seconds have passed (0: no limit on that).
RandomRun RunRandomInputs(const std::filesystem::path& corpus, std::uint64_t seed, long runs, double seconds);

}  // namespace korvanda::testing
