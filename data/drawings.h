// Drawing data: the winning-numbers file and list, the pre-test reader and
// count table, the one-time load, the subset table and the tally.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace korvanda::data {

// Entry n (1-39): how often n came up in the chosen subset; entry 0 unused.
using NumberTally = std::array<std::int16_t, 40>;

// WinningList, WinningCount and UpdateLine: newest drawing at entry 0, each
// "MM/DD/YY n n n n n"; at least one empty entry after the last.
struct WinningData {
  std::vector<std::string> list;
  int count = 0;
  std::string update_line;
};

// Rewrites WINUMS.DTA from Drova.TXT.
void ConvertWinningFile(const platform::FileSystem& files);
// Fills the list from WINUMS.DTA.
void LoadWinningList(const platform::FileSystem& files, WinningData& winning);
std::string NormaliseNumbers(std::string_view text);

}  // namespace korvanda::data
