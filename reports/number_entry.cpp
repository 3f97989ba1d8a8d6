// The entry loop: clear the band, two prompt lines, one edited reply; a reply
// holding a comma is more than one field and is asked for again; a refused
// reply starts over with its reason on the band's first row; Esc with
// nothing typed leaves.
#include "reports/number_entry.h"

#include <array>

#include "data/text_pieces.h"
#include "machine/line_input.h"
#include "reports/report_common.h"

namespace korvanda::reports {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// One reply field: a comma would make a second field, which the reader
// answers with "Redo from start" and the prompt again.
std::optional<std::string> ReadField(ui::Screen& screen, std::string_view prompt) {
  const machine::HelpAction action =
      screen.state.in_error_handler ? machine::HelpAction::Ignore : machine::HelpAction::Act;
  for (;;) {
    const std::optional<std::string> line =
        machine::ReadLineOrLeave(screen.pc.console, screen.pc.keyboard, prompt, action);
    if (!line) return std::nullopt;
    if (line->find(',') == std::string::npos) return std::string(TrimBlanks(*line));
    screen.pc.console.PrintLine("Redo from start");
  }
}

std::string TooFew(std::size_t count) {
  if (count == 0) return "no numbers";
  return "only " + std::to_string(count) + (count == 1 ? " number" : " numbers");
}

}  // namespace

PickReply ParseFiveNumbers(std::string_view reply) {
  // Slot 5 catches a sixth number, which refuses the reply.
  std::array<std::string, 6> slots{};
  std::size_t count = 0;
  std::string why;
  data::ForEachNumberPiece(reply, data::NonDigitsSeparate{}, [&](std::string_view number) {
    slots[count] = std::string(number);
    const int value = NumberValue(number);
    if (value < 1 || value > 39) {
      why = std::string(number) + " is not between 1 and 39";
    } else if (++count > 5) {
      why = "more than 5 numbers";
    }
    return why.empty();
  });
  if (why.empty() && count != 5) why = TooFew(count);
  for (std::size_t a = 0; a < 5 && why.empty(); ++a) {
    for (std::size_t b = a + 1; b < 5 && why.empty(); ++b) {
      if (NumberValue(slots[a]) == NumberValue(slots[b]))
        why = std::to_string(NumberValue(slots[a])) + " is there twice";
    }
  }
  if (!why.empty()) return {std::nullopt, why};
  std::string result;
  for (const std::string& slot : slots) result += slot + " ";
  return {result, {}};
}

std::optional<std::string> EnterFiveNumbers(ui::Screen& screen) {
  machine::Console& con = screen.pc.console;
  std::string why;
  for (;;) {
    con.Cls();
    if (!why.empty()) con.PrintLine(why + ".");
    con.PrintLine("Enter five numbers between 1 and 39 seperated by dashes");
    const std::optional<std::string> reply = ReadField(screen, "or just press Enter to use Winning Numbers List. ");
    if (!reply) return std::nullopt;
    if (reply->empty()) return std::string();
    PickReply parsed = ParseFiveNumbers(*reply);
    if (parsed.pick) return *parsed.pick;
    why = parsed.why;
  }
}

}  // namespace korvanda::reports
