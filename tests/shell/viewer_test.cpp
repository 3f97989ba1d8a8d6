/*
 * Drives the program with scripted keys and checks the file viewer through the screen, the
 * recorded sound and the recorded paper. A ViewerRun holds one program in a directory of sample
 * files; key 3 opens the file selection, a digit opens a file, and further keys scroll, print or
 * leave. When the keys run out, the program is left at its next key wait and the checks read that
 * state, so looking at a later moment takes another ViewerRun with a longer script. HookPresenter
 * serves the one test in which a file vanishes in mid-run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/replay.h"
#include "tests/shell/program_support.h"
#include "viewer/viewer.h"

namespace korvanda {
namespace {

using machine::Cell;

// Each line ends in CR LF, the last one too, and n = 0 gives an empty file.
std::string Numbered(int n, std::string_view prefix = "line ") {
  std::string out;
  for (int i = 1; i <= n; ++i) out += std::string(prefix) + std::to_string(i) + "\r\n";
  return out;
}

// A screen row reads back as 80 characters, so expected text is filled with blanks to that width.
// Longer text would be cut to 80.
std::string Padded(std::string_view s) {
  std::string out(s);
  out.resize(80, ' ');
  return out;
}

// The whole expected sound record of one end tune. A test that compares the record with this also
// proves that the tune was played just once.
const std::vector<std::string> kTune{"tone 1319 55 8", "tone 1568 55 8", "tone 1319 55 8"};

// One run of the program from its start; every Go starts it afresh, so a
// test gives each run all of its keys at once.
struct ViewerRun {
  // An empty doc leaves the sample Korvanda.doc in place. A test that needs a truly empty file has
  // to write it through h.dir, as EveryScrollKey does for its case of 0 lines.
  explicit ViewerRun(std::string_view doc = {}) {
    testing::WriteSampleFiles(h.dir);
    if (!doc.empty()) h.dir.Write("Korvanda.doc", doc);
  }
  bool Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    // True means that the program is waiting for a key beyond the script; false means that it
    // ended and status was filled in.
    return testing::RunUntilKeysUsedUp(program, &status);
  }
  // The first line number on the page ("line N" files).
  std::string Row(int r) const { return h.Row(r); }
  testing::Harness h;
  shell::Program program{h.pc};
  int status = -1;
};

constexpr std::string_view kStatus = "     <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File     <Esc> = Exit";

TEST(Viewer, SelectionWindowShadowAndPrompt) {
  ViewerRun r;
  ASSERT_TRUE(r.Go({"3"}));
  const testing::Harness& h = r.h;
  // The shaded background.
  EXPECT_EQ(h.At(1, 1), (Cell{176, 0x57}));
  EXPECT_EQ(h.At(25, 80), (Cell{176, 0x57}));
  EXPECT_EQ(h.At(7, 17), (Cell{176, 0x57}));
  // The window, cyan on blue with a double frame.
  EXPECT_EQ(h.Text(7, 18, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(h.At(7, 62).ch, 0xBB);
  EXPECT_EQ(h.At(18, 18).ch, 0xC8);
  EXPECT_EQ(h.At(18, 62).ch, 0xBC);
  for (int row = 7; row <= 18; ++row) {
    for (int col = 18; col <= 62; ++col) ASSERT_EQ(h.At(row, col).attr, 0x13) << row << "," << col;
  }
  EXPECT_EQ(h.Text(10, 19, 43), "         Select File to View" + std::string(15, ' '));
  EXPECT_EQ(h.Text(12, 19, 21), "      1. Korvanda.doc");
  EXPECT_EQ(h.Text(13, 19, 18), "      2. Drova.txt");
  EXPECT_EQ(h.Text(14, 19, 21), "      3. PreDrova.txt");
  EXPECT_EQ(h.Text(15, 19, 21), "      4. Korvanda.hlp");
  // The prompt starts in column 19 + 16 = 35 and its 4 is in column 49, which puts the cursor on
  // the blank in column 50, checked below.
  EXPECT_EQ(h.Text(17, 19, 43), std::string(16, ' ') + "Select 1 thru 4 " + std::string(11, ' '));
  for (int row : {8, 9, 11, 16}) EXPECT_EQ(h.Text(row, 19, 43), std::string(43, ' ')) << row;
  // The shadow: black on black along column 63 and row 19, the exit prompt on it.
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(h.At(row, 63).attr, 0x00) << row;
  for (int col = 19; col <= 32; ++col) EXPECT_EQ(h.At(19, col).attr, 0x00) << col;
  EXPECT_EQ(h.Text(19, 33, 17), "Press Esc to Exit");
  for (int col = 33; col <= 49; ++col) EXPECT_EQ(h.At(19, col).attr, 0x0E) << col;
  // Column 64 is just right of the shadow, so the shading must be untouched there.
  EXPECT_EQ(h.At(19, 64), (Cell{176, 0x57}));
  EXPECT_EQ(h.pc.display.cursor().row, 17);
  EXPECT_EQ(h.pc.display.cursor().col, 50);
  EXPECT_TRUE(h.pc.display.cursor().visible);
}

TEST(Viewer, PageViewStatusLineAndColours) {
  ViewerRun r;
  r.h.dir.Write("Korvanda.doc", Numbered(100));
  ASSERT_TRUE(r.Go({"3", "1"}));
  // A page is 23 file lines. Row 24 stays blank below them and row 25 holds the status line.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(r.Row(row), Padded("line " + std::to_string(row))) << row;
  EXPECT_EQ(r.Row(24), std::string(80, ' '));
  EXPECT_EQ(r.Row(25), Padded(kStatus));
  for (int col = 1; col <= 80; ++col) {
    // The status text is 74 characters long: columns 1 to 74 are yellow (0x5E), and 75 to 80 keep
    // the page's white (0x5F).
    EXPECT_EQ(r.h.At(25, col).attr, col <= static_cast<int>(kStatus.size()) ? 0x5E : 0x5F) << col;
    EXPECT_EQ(r.h.At(1, col).attr, 0x5F) << col;
    EXPECT_EQ(r.h.At(24, col).attr, 0x5F) << col;
  }
  EXPECT_FALSE(r.h.pc.display.cursor().visible);
  EXPECT_EQ(r.h.pc.console.band_top(), 1);
  // The scrolling band stops at row 24, so that output running past the page cannot push the
  // status line off row 25.
  EXPECT_EQ(r.h.pc.console.band_bottom(), 24);
  EXPECT_TRUE(r.h.sound.lines().empty());
}

struct KeyCase {
  int lines;
  std::vector<std::string_view> keys;
  int first;  // the top line shown, 0 for an empty page
  bool tune;
};

TEST(Viewer, EveryScrollKey) {
  const std::vector<KeyCase> cases{
      {10, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}, 10, false},
      {10, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}, 1, true},
      {100, {"End"}, 78, false},
      {100, {"End", "Up", "PgDn"}, 97, false},  // PgDn from 77 to 97: still on the file
      {100,
       {"PgDn", "PgDn", "PgDn", "PgDn", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "PgDn"},
       78,
       true},  // PgDn from top line 90
      {100, {"PgDn", "PgDn", "PgUp"}, 21, false},
      {100, {"Up", "PgUp"}, 1, false},
      {100, {"PgDn", "Home"}, 1, false},
      {100, {"End", "x", "Left", "Enter"}, 78, false},  // other keys change nothing
      {0, {}, 0, true},                                 // an empty file: its first draw is past the end
      {5, {"End"}, 1, false},
  };
  for (const KeyCase& c : cases) {
    ViewerRun r;
    r.h.dir.Write("Korvanda.doc", Numbered(c.lines));
    r.h.Keys({"3", "1"});
    // The keys are appended one at a time because Keys is given a braced list here, and a case
    // holds a vector.
    for (std::string_view k : c.keys) r.h.Keys({k});
    ASSERT_TRUE(testing::RunUntilKeysUsedUp(r.program));
    const std::string where = std::to_string(c.lines) + " lines, " + std::to_string(c.keys.size()) + " keys";
    if (c.first == 0) {
      for (int row = 1; row <= 24; ++row) EXPECT_EQ(r.Row(row), std::string(80, ' ')) << where;
    } else {
      EXPECT_EQ(r.Row(1), Padded("line " + std::to_string(c.first))) << where;
      EXPECT_EQ(r.program.viewer().top_line, c.first) << where;
      const int last = std::min(c.first + 22, c.lines);
      EXPECT_EQ(r.Row(last - c.first + 1), Padded("line " + std::to_string(last))) << where;
      if (last - c.first + 2 <= 23) {
        EXPECT_EQ(r.Row(last - c.first + 2), std::string(80, ' ')) << where;
      }
    }
    EXPECT_EQ(r.h.sound.lines(), c.tune ? kTune : std::vector<std::string>{}) << where;
  }
}

TEST(Viewer, EndTuneIsThreeThirtySecondNotes) {
  machine::RecordingSound sound;
  viewer::EndTune(sound);
  EXPECT_EQ(sound.lines(), kTune);
}

TEST(Viewer, LongLinesWrapAfterTheStoresLimitAndPrintWhole) {
  ViewerRun r;
  std::string line;
  // Repeating the alphabet makes neighbouring 80-character pieces differ, because 80 is not a
  // multiple of 26. A row taken from the wrong place then fails the comparison.
  for (int i = 0; i < 300; ++i) line.push_back(static_cast<char>('A' + i % 26));
  r.h.dir.Write("Korvanda.doc", "before\r\n" + line + "\r\nafter");  // no final line end
  ASSERT_TRUE(r.Go({"3", "1"}));
  // 26 rows of output in rows 1-24: the first three scrolled away.
  EXPECT_EQ(r.Row(1), line.substr(160, 80));
  // The view keeps 255 characters of the line: three rows of 80 and one of 15. The other 45 are
  // not shown, and the next row is already the following file line.
  EXPECT_EQ(r.Row(2), Padded(line.substr(240, 15)));
  EXPECT_EQ(r.Row(3), Padded("after"));
  for (int row = 4; row <= 24; ++row) EXPECT_EQ(r.Row(row), std::string(80, ' ')) << row;
  ViewerRun d("before\r\n" + line + "\r\nafter");
  ASSERT_TRUE(d.Go({"3", "1", "Down"}));
  EXPECT_EQ(d.Row(1), Padded(line.substr(240, 15)));  // top line 2: 26 rows of output again

  ViewerRun p;
  p.h.dir.Write("Korvanda.doc", "before\r\n" + line + "\r\nafter");
  ASSERT_TRUE(p.Go({"3", "1", "P", "Enter"}));
  // Printing puts all 300 characters on paper, so the last piece has 60 and not the 15 of the
  // view. It therefore cannot take its text from the shortened lines that the page shows.
  EXPECT_EQ(p.h.paper.lines(), (std::vector<std::string>{"before", line.substr(0, 80), line.substr(80, 80),
                                                         line.substr(160, 80), line.substr(240), "after"}));
  EXPECT_EQ(p.h.paper.jobs_opened(), 1);
  EXPECT_EQ(p.h.paper.jobs_closed(), 1);
}

TEST(Viewer, ControlBytesShowAsCharacters) {
  ViewerRun r;
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows,
  // and the 1 would become part of it.
  static const char kBytes[] =
      "\x1b[2J\x1b]0;title\x07\x00\xff\xc3\x28\x9b"
      "1m\t\b";
  // The length is given because the bytes include a zero, at which a plain conversion from a C
  // string would stop. The 1 taken off is the literal's own terminator.
  const std::string bytes(kBytes, sizeof kBytes - 1);
  r.h.dir.Write("Korvanda.doc", bytes + "\r\n");
  ASSERT_TRUE(r.Go({"3", "1"}));
  const int n = static_cast<int>(bytes.size());
  EXPECT_EQ(r.h.Text(1, 1, n), bytes);
  // The tab and the backspace at the end fill one cell each; neither moves the cursor, so the
  // first blank comes right after the n bytes.
  EXPECT_EQ(r.h.At(1, n + 1).ch, ' ');
}

TEST(Viewer, ScrollsThroughTheWholeOfALongFile) {
  const std::string doc = Numbered(100000);
  ViewerRun r(doc);
  ASSERT_TRUE(r.Go({"3", "1", "End"}));
  EXPECT_EQ(r.Row(1), Padded("line 99978"));
  EXPECT_EQ(r.Row(23), Padded("line 100000"));
  EXPECT_EQ(r.program.viewer().line_count, 100000);
  ViewerRun u(doc);
  ASSERT_TRUE(u.Go({"3", "1", "End", "Up", "PgUp"}));
  // End gives 100000 - 22 = 99978, Up gives 99977, and PgUp takes 20 more off.
  EXPECT_EQ(u.Row(1), Padded("line 99957"));
}

TEST(Viewer, OneHugeLine) {
  ViewerRun r;
  // A line of 1048576 characters without a line end: it must count as one line and is cut to 255
  // like any other long line.
  r.h.dir.Write("Korvanda.doc", std::string(1 << 20, 'w'));
  ASSERT_TRUE(r.Go({"3", "1"}));
  EXPECT_EQ(r.program.viewer().line_count, 1);
  // Four rows of it and 22 empty lines: the first three rows scrolled away.
  EXPECT_EQ(r.Row(1), Padded(std::string(15, 'w')));
  EXPECT_EQ(r.Row(2), std::string(80, ' '));
}

TEST(Viewer, EscReturnsToTheSelectionOrLeaves) {
  const std::string doc = Numbered(3);
  ViewerRun r(doc);
  ASSERT_TRUE(r.Go({"3", "1", "Esc"}));
  EXPECT_EQ(r.h.Text(10, 28, 19), "Select File to View");
  EXPECT_EQ(r.h.At(25, 80), (Cell{176, 0x57}));  // a fresh pass: the status row is shaded again
  EXPECT_EQ(r.program.viewer().viewer_file, "");
  EXPECT_EQ(r.program.viewer().store.block_count(), 0);  // the lines were given back

  ViewerRun out(doc);
  // The first Esc goes from the page to the selection and the second from there to the main menu.
  ASSERT_TRUE(out.Go({"3", "1", "Esc", "Esc"}));
  EXPECT_EQ(out.h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_TRUE(out.h.pc.display.cursor().visible);
  // Leaving must widen the band to the whole screen again and bring the cursor back, since the
  // page view had changed both.
  EXPECT_EQ(out.h.pc.console.band_bottom(), 25);
  EXPECT_EQ(out.h.Row(25), std::string(80, ' '));

  // The help file chosen from the selection leaves at Esc, as the help does.
  ViewerRun help(doc);
  ASSERT_TRUE(help.Go({"3", "4", "Esc"}));
  EXPECT_EQ(help.h.Text(7, 35, 9), "MAIN MENU");

  // Keys other than 1-4 and Esc do nothing at the selection.
  ViewerRun other(doc);
  // 0 and 5 are the digits just outside the valid range 1 to 4.
  ASSERT_TRUE(other.Go({"3", "5", "x", "Down", "0"}));
  EXPECT_EQ(other.h.Text(10, 28, 19), "Select File to View");
  EXPECT_EQ(other.program.viewer().viewer_file, "");
}

TEST(Viewer, HelpGoesStraightToTheHelpFile) {
  ViewerRun r;
  ASSERT_TRUE(r.Go({"F1"}));
  EXPECT_EQ(r.Row(1), Padded("Help for the tests"));
  EXPECT_EQ(r.Row(2), Padded("Esc leaves the help."));
  EXPECT_EQ(r.Row(25), Padded(kStatus));
  EXPECT_EQ(r.program.viewer().viewer_file, "Korvanda.hlp");
  ViewerRun out;
  ASSERT_TRUE(out.Go({"F1", "Esc"}));
  EXPECT_EQ(out.h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_EQ(out.program.viewer().viewer_file, "");
}

TEST(Viewer, F1InTheDataFileViewShowsTheHelp) {
  ViewerRun r;
  ASSERT_TRUE(r.Go({"3", "2"}));
  EXPECT_EQ(r.h.Text(1, 1, 8), "01/07/98");
  ViewerRun help;
  ASSERT_TRUE(help.Go({"3", "2", "F1"}));
  EXPECT_EQ(help.Row(1), Padded("Help for the tests"));
  ViewerRun out;
  // One Esc leads from the help to the main menu; the data file view from which F1 was pressed is
  // not shown again.
  ASSERT_TRUE(out.Go({"3", "2", "F1", "Esc"}));
  EXPECT_EQ(out.h.Text(7, 35, 9), "MAIN MENU");
}

TEST(Viewer, AMissingFileEndsTheProgramWithTheFileMessage) {
  ViewerRun r;
  std::filesystem::remove(r.h.dir.path() / "PreDrova.TXT");
  // The run returns true because the message waits for a key, with both keys already used to reach
  // the file.
  ASSERT_TRUE(r.Go({"3", "3"}));
  EXPECT_EQ(r.h.Text(10, 1, 40), "All files for Korvanda must be in the sa");
  EXPECT_EQ(r.h.At(10, 1).attr, 0x6E);
}

TEST(ViewerPrint, PromptThenEveryLineAndTheViewerIsLeft) {
  ViewerRun r(Numbered(30));
  ASSERT_TRUE(r.Go({"3", "1", "p", "x", "Down"}));  // only Enter goes on
  EXPECT_EQ(r.h.Text(15, 1, 70), "Make sure printer is turned on and has paper (press enter when ready).");
  // Background 14 in text mode: the adapter's background has eight colours.
  EXPECT_EQ(r.h.At(15, 1).attr, 0x6F);
  EXPECT_EQ(r.h.Text(16, 1, 8), "line 16 ");  // the rest of the page stays
  // No print job is opened before Enter, so a user who turns back at the prompt leaves the printer
  // untouched.
  EXPECT_EQ(r.h.paper.jobs_opened(), 0);
  ViewerRun all(Numbered(30));
  ASSERT_TRUE(all.Go({"3", "1", "p", "x", "Down", "Enter"}));
  EXPECT_EQ(all.h.Text(7, 35, 9), "MAIN MENU");
  std::vector<std::string> want;
  for (int i = 1; i <= 30; ++i) want.push_back("line " + std::to_string(i));
  EXPECT_EQ(all.h.paper.lines(), want);
  EXPECT_EQ(all.program.viewer().viewer_file, "");
}

TEST(ViewerPrint, EscAtThePromptPrintsNothing) {
  ViewerRun r;
  r.h.dir.Write("Korvanda.doc", Numbered(3));
  ASSERT_TRUE(r.Go({"3", "1", "P", "Esc"}));
  EXPECT_EQ(r.h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_EQ(r.h.paper.jobs_opened(), 0);
  EXPECT_TRUE(r.h.paper.lines().empty());
}

TEST(ViewerPrint, AFaultSkipsItsLineAndPrintingGoesOn) {
  auto faulty = [](ViewerRun& v) {
    v.h.printer.AddFault(3, machine::ErrorClass::PrinterNotReady);
    v.h.printer.AddFault(5, machine::ErrorClass::OutOfPaper);
  };
  ViewerRun r(Numbered(6));
  faulty(r);
  ASSERT_TRUE(r.Go({"3", "1", "P", "Enter", "Enter"}));
  // The messages at the cursor, below the prompt, in white on black.
  EXPECT_EQ(r.h.Text(16, 1, 50), "Turn the printer on and press any key to continue.");
  EXPECT_EQ(r.h.At(16, 1).attr, 0x07);
  EXPECT_EQ(r.h.Text(17, 1, 66), "Printer is out of paper - add paper and press any key to continue.");
  EXPECT_EQ(r.h.Text(1, 1, 6), "line 1");  // over the page, nothing cleared
  EXPECT_EQ(r.h.At(1, 1).attr, 0x5F);
  ViewerRun all(Numbered(6));
  faulty(all);
  ASSERT_TRUE(all.Go({"3", "1", "P", "Enter", "Enter", "F1"}));  // F1 answers the handler like any key
  EXPECT_EQ(all.h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_EQ(all.h.paper.lines(), (std::vector<std::string>{"line 1", "line 2", "line 4", "line 6"}));
  EXPECT_EQ(all.h.paper.jobs_closed(), 1);
  // The F1 that answered the fault must not stay latched, or it would count as a later request for
  // help.
  EXPECT_FALSE(all.h.pc.keyboard.help_latched());
}

TEST(ViewerPrint, EscAtAFaultStopsAfterThatLine) {
  ViewerRun r(Numbered(6));
  r.h.printer.AddFault(2, machine::ErrorClass::OutOfPaper);
  ASSERT_TRUE(r.Go({"3", "1", "P", "Enter", "Esc"}));
  EXPECT_EQ(r.h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_EQ(r.h.paper.lines(), (std::vector<std::string>{"line 1"}));
  // The job is closed even when printing is broken off.
  EXPECT_EQ(r.h.paper.jobs_closed(), 1);
  // The next print starts with PrintAbort empty again: a key at the same fault goes on.
  ViewerRun again(Numbered(6));
  again.h.printer.AddFault(2, machine::ErrorClass::OutOfPaper);
  ASSERT_TRUE(again.Go({"3", "1", "P", "Enter", "Esc", "3", "1", "P", "Enter", "x"}));
  EXPECT_EQ(again.h.paper.lines(),
            (std::vector<std::string>{"line 1", "line 1", "line 3", "line 4", "line 5", "line 6"}));
}

// Runs an action just before the last key of its script is taken.
class HookPresenter : public machine::HeadlessPresenter {
 public:
  std::function<void()> before_last_key;
  std::optional<machine::Key> ReadKey(int timeout_ms) override {
    // Only a read without a time limit counts, so a timed poll for a key does not set off the
    // action early.
    if (timeout_ms < 0 && keys_left() == 1 && before_last_key) {
      auto action = std::move(before_last_key);
      // A moved-from std::function may still hold something, so it is emptied by hand. Doing this
      // before the call keeps the action from running twice.
      before_last_key = nullptr;
      action();
    }
    return HeadlessPresenter::ReadKey(timeout_ms);
  }
};

TEST(ViewerPrint, AFileGoneBeforePrintingIsAMissingFile) {
  testing::TempDir dir;
  testing::WriteSampleFiles(dir);
  dir.Write("Korvanda.doc", Numbered(3));
  HookPresenter presenter;
  for (const auto& k : {"3", "1", "P", "Enter"}) {
    for (const machine::Key& key : machine::KeysFromArgument(k)) presenter.Add(key);
  }
  // By the last key, Enter, the file has been opened and shown, so its removal can be noticed only
  // when printing opens it again.
  presenter.before_last_key = [&] { std::filesystem::remove(dir.path() / "Korvanda.doc"); };
  machine::RecordingSound sound;
  machine::RecordingPrinter paper;
  machine::FixedClock clock{0};
  // The devices are put together by hand so that the HookPresenter supplies the keys. They are
  // declared before pc, which holds pointers to them, and so outlive it.
  machine::Pc pc(machine::Devices{&presenter, &sound, &paper, &clock, dir.path()});
  shell::Program program(pc);
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  std::string row10;
  for (int c = 1; c <= 40; ++c) row10.push_back(static_cast<char>(pc.display.cell(10, c).ch));
  EXPECT_EQ(row10, "All files for Korvanda must be in the sa");
  EXPECT_TRUE(paper.lines().empty());
  // The missing file must be found before a job is opened, or an empty job would be left on the
  // printer.
  EXPECT_EQ(paper.jobs_opened(), 0);
}

TEST(Viewer, EveryKindOfLineEndAndCtrlZ) {
  // Six lines come out: cr, lf, crlf, two empty ones (from the second CR LF and the lone CR) and
  // last. CR LF counts as one line end, and Ctrl-Z (\x1a) ends the text.
  ViewerRun r(
      std::string("cr\rlf\ncrlf\r\n\r\n\rlast\x1a"
                  "after the end\r\n",
                  35));
  ASSERT_TRUE(r.Go({"3", "1"}));
  EXPECT_EQ(r.program.viewer().line_count, 6);
  // Row 7 is checked too and must be blank, which shows that the text after Ctrl-Z is left out.
  for (int row = 1; row <= 7; ++row) {
    static const char* const kRows[] = {"cr", "lf", "crlf", "", "", "last", ""};
    EXPECT_EQ(r.Row(row), Padded(kRows[row - 1])) << row;
  }
}

}  // namespace
}  // namespace korvanda
