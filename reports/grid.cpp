// Screen set-up, then a loop: one drawing's row (date and blocks), the rules
// once a page, and at every 20th drawing a prompt for Down, Up or Esc. After the oldest
// drawing one more key goes back to the newest. Each page starts from the
// position kept between pages, so a page costs the same anywhere in the list.
#include "reports/grid.h"

#include <algorithm>
#include <string>

#include "machine/failure.h"

namespace korvanda::reports {

using machine::VideoMode;

namespace {

constexpr std::string_view kTitle = "Past Velor Drova Winning Numbers";
constexpr std::string_view kKeyLine = "<Dn> <Up> <Arrows> = Scroll                             <Esc> = Exit";

// The rules: vertical lines on the right edges of text columns 19 to 58,
// horizontal ones on the bottom edges of text rows 3 to 23.
constexpr int kRuleLeftX = 151;
constexpr int kRuleStepPx = 8;
constexpr int kVerticalRules = 40;
constexpr int kVerticalTopY = 7;
constexpr int kVerticalBottomY = 183;
constexpr int kHorizontalTopY = 23;
constexpr int kHorizontalRules = 21;
constexpr int kHorizontalLeftX = 40;
constexpr int kHorizontalRightX = 462;

constexpr int kDateIndent = 5;
constexpr std::size_t kDateLength = 8;

bool EntryIsEmpty(const data::WinningData& winning, int position) {
  return position >= winning.count || position >= static_cast<int>(winning.list.size()) ||
         winning.list[static_cast<std::size_t>(position)].empty();
}

// Five blanks and the date, then a block under each number on the same row.
// Every drawing takes its own row, even one without a readable number.
void DrawDrawingRow(machine::Console& console, std::string_view entry) {
  const std::size_t end = entry.find_last_not_of(' ');
  entry = end == std::string_view::npos ? std::string_view{} : entry.substr(0, end + 1);

  std::string date(kDateIndent, ' ');
  for (char c : entry.substr(0, kDateLength)) date.push_back(c == '\r' || c == '\n' ? ' ' : c);
  console.SetColors(kBlue, kLightCyan);
  console.Print(date);
  const int row = console.row();

  bool blocks = false;
  ForEachNumber(entry, [&](int n) {
    console.SetColors(NumberColour(n), kLightCyan);
    console.Locate(row, n + kNumberColumnOffset);
    console.Print(std::string(1, static_cast<char>(kFullBlock)));
    console.NewLine();
    blocks = true;
  });
  if (!blocks) console.NewLine();
}

// The page prompt: Esc (false) leaves; Down or PgDn, Up or PgUp, End and
// Home (true) set where the next page begins; other keys are ignored.
bool AwaitPageKey(ui::Screen& screen, const data::WinningData& winning, int& position) {
  namespace keys = machine::keys;
  static const std::string up = keys::Up.Text(), page_up = keys::PgUp.Text();
  static const std::string down = keys::Down.Text(), page_down = keys::PgDn.Text();
  static const std::string end = keys::End.Text(), home = keys::Home.Text();
  for (;;) {
    screen.GetKey();
    const std::string& key = screen.state.key_text;
    if (ui::KeyIsEsc(key)) return false;
    if (key == up || key == page_up) {
      position -= 2 * kDrawingsPerPage;
      return true;
    }
    if (key == down || key == page_down) return true;
    if (key == end) {
      position = LastPageStart(winning);
      return true;
    }
    if (key == home) {
      position = 0;
      return true;
    }
  }
}

}  // namespace

int LastPageStart(const data::WinningData& winning) {
  int drawings = 0;
  while (!EntryIsEmpty(winning, drawings)) ++drawings;
  return drawings == 0 ? 0 : (drawings - 1) / kDrawingsPerPage * kDrawingsPerPage;
}

void PrintNumberRuler(machine::Console& console, int tens_row) {
  for (int n = kLowestNumber; n <= kHighestNumber; ++n) {
    console.SetColors(NumberColour(n), kLightCyan);
    console.Locate(tens_row, n + kNumberColumnOffset);
    console.Print(std::string(1, static_cast<char>('0' + n / 10)));
    console.Locate(tens_row + 1, n + kNumberColumnOffset);
    console.Print(std::string(1, static_cast<char>('0' + n % 10)));
  }
}

void RequireGraphics640x200(const graphics::Graphics& gfx) {
  int adapter = 0;
  int mono = 0;
  gfx.DetectAdapter(adapter, mono);
  if (adapter != graphics::kAdapterEga && adapter != graphics::kAdapterVga) {
    throw machine::Failure(machine::ErrorClass::Other, "the display has no 640 x 200 16-colour mode");
  }
}

void DrawGridRules(graphics::Graphics& gfx) {
  gfx.SetColors(kBlue, kLightCyan);
  for (int k = 0; k < kVerticalRules; ++k) {
    const int x = kRuleLeftX + kRuleStepPx * k;
    gfx.DrawLine(x, kVerticalTopY, x, kVerticalBottomY);
  }
  for (int k = 0; k < kHorizontalRules; ++k) {
    const int y = kHorizontalTopY + kRuleStepPx * k;
    gfx.DrawLine(kHorizontalLeftX, y, kHorizontalRightX, y);
  }
}

PageEnd DrawGridPage(graphics::Graphics& gfx, const data::WinningData& winning, int& position) {
  machine::Pc& pc = gfx.pc();
  // A row's text covers the rules in its cells. The rules go over the rows
  // once, before the page's last row (or after the last drawing): the same
  // pixels as drawing them again before every row.
  for (;;) {
    position = std::max(position, 0);
    if (EntryIsEmpty(winning, position)) {
      DrawGridRules(gfx);
      position = 0;
      return PageEnd::EndOfList;
    }
    const bool last_row = (position + 1) % kDrawingsPerPage == 0;
    if (last_row) DrawGridRules(gfx);
    DrawDrawingRow(pc.console, winning.list[static_cast<std::size_t>(position)]);
    ++position;
    if (last_row) return PageEnd::Full;
  }
}

void WinningGrid(ui::Screen& screen, graphics::Graphics& gfx, data::DrawingStore& store) {
  machine::Pc& pc = screen.pc;
  machine::Console& console = pc.console;
  RequireGraphics640x200(gfx);

  pc.display.SetMode(VideoMode::Graphics640x200x16);
  console.Reset();
  console.SetColors(kBlue, kLightCyan);
  console.Cls();
  console.Locate(1, 23);
  console.PrintLine(kTitle);
  console.PrintLine("     Date of");
  console.PrintLine("     Drawing");
  console.Locate(3, 65);
  console.Print("5 of 39");
  const data::WinningData& winning = store.ReloadWinning();
  // A date window is named at the top right, clear of the title.
  if (const std::string& window = store.window_name(); !window.empty()) {
    console.Locate(1, std::max(57, 81 - static_cast<int>(window.size())));
    console.Print(window.substr(0, 24));
  }
  screen.CenterText(25, kKeyLine);
  PrintNumberRuler(console, 2);
  console.SetColors(kBlue, kLightCyan);
  console.SetBand(kFirstGridRow, kLastGridRow);

  int position = 0;
  for (;;) {
    if (DrawGridPage(gfx, winning, position) == PageEnd::EndOfList) {
      // A key held down or typed ahead must not carry past the end unseen.
      pc.keyboard.DiscardTypeAhead();
      screen.GetKey();
      if (ui::KeyIsEsc(screen.state.key_text)) break;
    } else if (!AwaitPageKey(screen, winning, position)) {
      break;
    }
    console.SetColors(kBlue, kLightCyan);
    console.Cls();
  }

  console.ResetBand();
  store.ReleaseWinning();
}

}  // namespace korvanda::reports
