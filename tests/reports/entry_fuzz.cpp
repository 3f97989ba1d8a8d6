/*
 * Splits one fuzz input at its first line feed and puts it through three checks, each reporting a
 * broken rule by throwing from Check. The parser has to agree with ModelPick, which works out the
 * answer independently, and a pick it returns has to parse back to itself. The match count is only
 * held to its range, while the entry screen is run on the unsplit bytes with a Harness of its own.
 */
#include "tests/reports/entry_fuzz.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/reports.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::logic_error(what);
}

// The model: every run of digits cut into pieces of two from its left.
std::optional<std::string> ModelPick(std::string_view reply) {
  std::vector<std::string> numbers;
  std::string run;
  auto flush = [&] {
    // Three digits in a row give two numbers: "123" becomes "12" and "3". An empty run adds
    // nothing, so repeated separators are harmless.
    for (std::size_t i = 0; i < run.size(); i += 2) numbers.push_back(run.substr(i, 2));
    run.clear();
  };
  for (char c : reply) {
    if (c >= '0' && c <= '9') {
      run.push_back(c);
    } else {
      flush();
    }
  }
  flush();
  if (numbers.size() != 5) return std::nullopt;
  std::set<int> distinct;
  std::string pick;
  for (const std::string& n : numbers) {
    // At most two digits reach stoi, so it cannot overflow. Comparing values makes "5" and "05"
    // duplicates, while the pick keeps the spelling as typed.
    const int v = std::stoi(n);
    if (v < 1 || v > 39) return std::nullopt;
    distinct.insert(v);
    pick += n + " ";
  }
  if (distinct.size() != 5) return std::nullopt;
  return pick + " ";
}

void CheckParse(std::string_view reply) {
  const reports::PickReply parsed = reports::ParseFiveNumbers(reply);
  const std::optional<std::string>& pick = parsed.pick;
  Check(pick == ModelPick(reply), "parse differs from the model");
  Check(pick.has_value() == parsed.why.empty(), "a refusal without a reason, or a pick with one");
  if (pick) {
    // Five one-digit numbers, a space after each and one more at the end make the shortest pick,
    // 11 characters.
    Check(pick->size() >= 11 && pick->ends_with("  "), "pick layout");
    Check(reports::ParseFiveNumbers(*pick).pick == pick, "pick does not read back");
    Check(reports::CountMatches(*pick, " " + *pick) == 5, "a pick must match itself");
  }
}

void CheckCount(std::string_view pick, std::string_view drawing) {
  const int n = reports::CountMatches(pick, drawing);
  Check(n >= 0 && n <= 5, "count out of range");
  Check(reports::CountMatches(drawing, drawing) <= 5, "self count out of range");
}

// The same bytes typed at the entry: it ends with a valid pick, with Enter
// alone, or waiting for more keys; nothing outside its band changes.
void CheckEntryScreen(std::string_view bytes) {
  Harness h;
  h.pc.console.SetColors(14, 6);
  for (int row = 1; row <= 25; ++row) {
    h.pc.console.Locate(row, 1);
    h.pc.console.Print(std::string(80, '#'));
  }
  for (unsigned char c : bytes) {
    if (c == '\n') {
      h.presenter.Add(machine::keys::Enter);
    } else if (c == 0) {
      h.presenter.Add(machine::keys::Left);
    } else {
      h.presenter.Add(machine::Key{c, 0});
    }
  }
  ui::ProgramState state;
  ui::Screen screen(h.pc, state);
  h.pc.console.SetBand(10, 12);
  try {
    const std::optional<std::string> pick = reports::EnterFiveNumbers(screen);
    // No value means the entry was left and an empty pick means Enter alone; only a real pick is
    // parsed again.
    Check(!pick || pick->empty() || reports::ParseFiveNumbers(*pick).pick == pick, "entry returned a bad pick");
  } catch (const machine::InputExhausted&) {
  }
  for (int row : {1, 9, 13, 25}) Check(h.Row(row) == std::string(80, '#'), "entry wrote outside its band");
}

}  // namespace

void FuzzEntryOnce(std::string_view bytes) {
  // Without a line feed find gives npos, which min turns into the whole length, leaving rest
  // empty.
  const std::size_t cut = std::min(bytes.find('\n'), bytes.size());
  const std::string_view reply = bytes.substr(0, cut);
  const std::string_view rest = cut < bytes.size() ? bytes.substr(cut + 1) : std::string_view{};
  CheckParse(reply);
  CheckCount(reply, rest);
  CheckEntryScreen(bytes.substr(0, std::min<std::size_t>(bytes.size(), 600)));
}

}  // namespace korvanda::testing
