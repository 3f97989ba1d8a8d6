// The entry loop: clear the band, two prompt lines, one edited reply; a reply
// holding a comma is more than one field and is asked for again; a refused
// reply starts over without a word.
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
std::string ReadField(ui::Screen& screen, std::string_view prompt) {
  const platform::HelpAction action =
      screen.state.in_error_handler ? platform::HelpAction::Ignore : platform::HelpAction::Act;
  for (;;) {
    const std::string line = platform::ReadLine(screen.pc.console, screen.pc.keyboard, prompt, action);
    if (line.find(',') == std::string::npos) return std::string(TrimBlanks(line));
    screen.pc.console.PrintLine("Redo from start");
  }
}

}  // namespace

std::optional<std::string> ParseFiveNumbers(std::string_view reply) {
  // Slot 5 catches a sixth number, which refuses the reply.
  std::array<std::string, 6> slots{};
  std::size_t count = 0;
  bool refused = false;
  data::ForEachNumberPiece(reply, data::NonDigitsSeparate{}, [&](std::string_view number) {
    slots[count] = std::string(number);
    const int value = NumberValue(number);
    refused = value < 1 || value > 39 || ++count > 5;
    return !refused;
  });
  if (refused) return std::nullopt;
  if (count != 5) return std::nullopt;
  for (std::size_t a = 0; a < 5; ++a) {
    for (std::size_t b = a + 1; b < 5; ++b) {
      if (slots[a] == slots[b]) return std::nullopt;
    }
  }
  std::string result;
  for (const std::string& slot : slots) result += slot + " ";
  return result;
}

std::string EnterFiveNumbers(ui::Screen& screen) {
  platform::Console& con = screen.pc.console;
  for (;;) {
    con.Cls();
    con.PrintLine("Enter five numbers between 1 and 39 seperated by dashes");
    const std::string reply = ReadField(screen, "or just press Enter to use Winning Numbers List. ");
    if (reply.empty()) return {};
    if (std::optional<std::string> pick = ParseFiveNumbers(reply)) return *pick;
  }
}

}  // namespace korvanda::reports
