// The subset codes by name: each code 1-124 with the menu rows that choose
// it (their texts as the menus show them), or a name made of its ranges
// for the codes no menu offers; and a code found by a part of its name.
#pragma once

#include <string>
#include <vector>

namespace korvanda::datatools {

struct SubsetName {
  int code = 0;
  std::string name;  // "BALL SET B - WINNING NUMBERS"
  // The menu rows that lead to it from the analysis menu, its own row's
  // text last, one path for each way there; empty for a code no menu offers.
  std::vector<std::vector<std::string>> paths;
};

// Codes 1 to 124, in order.
const std::vector<SubsetName>& SubsetNames();

// "SELECT BALL SET DATA > SELECT DATA FOR BALL SET B > BALL SET B - WINNING NUMBERS".
std::string PathText(const std::vector<std::string>& path);
// "66  BALL SET B - WINNING NUMBERS  (SELECT BALL SET DATA > ... > BALL SET B - WINNING NUMBERS)".
std::string SubsetLine(const SubsetName& subset);

struct SubsetChoice {
  int code = 0;       // 0: none
  std::string error;  // why none
};

// A code ("66") or a part of a name, any case ("ball set b - winning n"),
// the name or the text of any menu row that chooses it; a whole name wins
// over the names it is a part of.
SubsetChoice FindSubset(const std::string& text);

}  // namespace korvanda::datatools
