/*
 * Gives each subset code a name and the menu paths that lead to it, and turns typed text back into
 * a code. The list is built once by walking the menus, where the first row met for a code names
 * it; a code without a row is named from its ranges in the subset table. SubsetLine and FindSubset
 * both work from that list, so what is listed is what can be found.
 */
#include "datatools/subset_names.h"

#include <array>
#include <cctype>

#include "data/tally.h"
#include "ui/menus.h"

namespace korvanda::datatools {

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A row's text without the full stop some menus end it with.
std::string RowText(std::string_view text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.remove_suffix(1);
  return std::string(text);
}

// The words a menu says for ranges, for the codes no menu offers.
std::string MadeName(const data::SubsetRow& row) {
  // Entry 0 is a filler, so that machines 1 to 3 index the names directly.
  static constexpr std::array<const char*, 4> kMachines = {"", "MACHINE ONE", "MACHINE TWO", "MACHINE THREE"};
  std::vector<std::string> parts;
  // A part is named only when its range is a single value; a wider range is left unsaid. Machine 2
  // with set 1, both kinds and more than the first ball gives "MACHINE TWO - BALL SET A - WINNING
  // AND TEST NUMBERS".
  if (row.machine_from == row.machine_to) parts.emplace_back(kMachines[static_cast<std::size_t>(row.machine_from)]);
  if (row.set_from == row.set_to) parts.push_back(std::string("BALL SET ") + static_cast<char>('A' + row.set_from - 1));
  // As the menus have it, a first ball only counts winning and test numbers
  // unless it says otherwise.
  const bool first_ball = row.position_to == 1;
  if (row.kind_to == 0) {
    parts.emplace_back("WINNING NUMBERS");
  } else if (row.kind_from == 1) {
    parts.emplace_back("TEST NUMBERS");
  } else if (!first_ball) {
    parts.emplace_back("WINNING AND TEST NUMBERS");
  }
  if (first_ball) parts.emplace_back("FIRST BALL ONLY");
  std::string name;
  for (const std::string& p : parts) name += (name.empty() ? "" : " - ") + p;
  return name;
}

// Code n sits in slot n - 1 of the result.
std::vector<SubsetName> Built() {
  std::vector<SubsetName> out(data::kSubsetCodes);
  for (int code = 1; code <= data::kSubsetCodes; ++code) out[static_cast<std::size_t>(code - 1)].code = code;
  const auto walk = [&out](ui::MenuTable table, const std::vector<std::string>& path) {
    for (const ui::MenuRow& row : table) {
      // Rows whose code is outside the subsets' range are passed over.
      if (row.code < 1 || row.code > data::kSubsetCodes) continue;
      SubsetName& s = out[static_cast<std::size_t>(row.code - 1)];
      // The first name stays, so the order of the walks counts: the analysis menu comes before the
      // ball sets, and those before the machines. Later rows add only a path.
      if (s.name.empty()) s.name = RowText(row.text);
      s.paths.push_back(path);
      s.paths.back().push_back(RowText(row.text));
    }
  };
  const auto text = [](ui::MenuTable table, int index) { return RowText(table[static_cast<std::size_t>(index)].text); };
  walk(ui::AnalysisMenuTable(), {});
  // Rows are picked by position here and for the deeper menu below, so moving rows in those menus
  // means changing these indexes, or the paths will read wrongly.
  const std::string ball_sets = text(ui::AnalysisMenuTable(), 6), machines = text(ui::AnalysisMenuTable(), 7);
  for (int set = 1; set <= 6; ++set) {
    walk(ui::BallSetTable(set), {ball_sets, text(ui::BallSetMenuTable(), set - 1)});
  }
  for (int machine = 1; machine <= 3; ++machine) {
    const std::vector<std::string> path = {machines, text(ui::MachineMenuTable(), machine - 1)};
    walk(ui::MachineTable(machine), path);
    std::vector<std::string> deeper = path;
    deeper.push_back(text(ui::MachineTable(machine), 5));
    walk(ui::MachineBallSetTable(machine), deeper);
  }
  for (SubsetName& s : out) {
    // The subset table is indexed by the code itself, unlike out.
    if (s.name.empty()) s.name = MadeName(data::SubsetTable()[static_cast<std::size_t>(s.code)]);
  }
  return out;
}

}  // namespace

const std::vector<SubsetName>& SubsetNames() {
  // Built at the first call and kept for the program's life, so references and pointers into it
  // stay valid.
  static const std::vector<SubsetName> names = Built();
  return names;
}

std::string PathText(const std::vector<std::string>& path) {
  std::string way;
  for (const std::string& step : path) way += (way.empty() ? "" : " > ") + step;
  return way;
}

std::string SubsetLine(const SubsetName& subset) {
  const std::string line = std::to_string(subset.code) + "  " + subset.name;
  if (subset.paths.empty()) return line + "  (in no menu)";
  if (subset.paths.size() == 1 && subset.paths[0].size() == 1) return line;  // a row of the analysis menu
  std::string ways;
  for (const std::vector<std::string>& path : subset.paths) ways += (ways.empty() ? "" : " or ") + PathText(path);
  return line + "  (" + ways + ")";
}

// Returns code 0 with a message when nothing fits. Up to three digits are taken as a code; longer
// digits are searched for as a name.
SubsetChoice FindSubset(const std::string& text) {
  if (!text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos) {
    const int code = std::stoi(text);
    if (code >= 1 && code <= data::kSubsetCodes) return {code, {}};
    return {0, "the subset code " + text + " is not between 1 and 124"};
  }
  const std::string wanted = Upper(text);
  std::vector<const SubsetName*> found;
  // A whole name: a menu's row first, as some codes count alike.
  for (const bool menus : {true, false}) {
    for (const SubsetName& s : SubsetNames()) {
      // The first round skips codes without a path, the second those with one.
      if (s.paths.empty() == menus) continue;
      if (s.name == wanted) return {s.code, {}};
      for (const auto& path : s.paths) {
        if (path.back() == wanted) return {s.code, {}};
      }
    }
  }
  for (const SubsetName& s : SubsetNames()) {
    std::vector<std::string> names = {s.name};
    for (const auto& path : s.paths) names.push_back(path.back());
    bool part = false;
    // Empty text must be kept out, because find would report it in every name.
    for (const std::string& name : names) part = part || (!wanted.empty() && name.find(wanted) != std::string::npos);
    if (part) found.push_back(&s);
  }
  // Part of a name is enough when it fits one code; otherwise the message shows up to four of the
  // matches.
  if (found.size() == 1) return {found[0]->code, {}};
  if (found.empty()) return {0, "no subset's name holds \"" + text + "\" (korvanda-export subsets lists them)"};
  std::string some;
  for (std::size_t i = 0; i < found.size() && i < 4; ++i) {
    some += (i ? ", " : "") + std::to_string(found[i]->code) + " " + found[i]->name;
  }
  return {0, "\"" + text + "\" is in the names of " + std::to_string(found.size()) + " subsets (" + some +
                 (found.size() > 4 ? ", ..." : "") + "): give more of the name, or the code"};
}

}  // namespace korvanda::datatools
