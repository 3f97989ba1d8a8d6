/*
 * Checks printing from the splitting of one line up to the verdict on a printer's reported state.
 * Lines go through Open, WriteLine and Close, and the results are read back from a file in a
 * temporary folder or from a printer that records what reaches it. Failures arrive as thrown
 * machine::Failure values whose codes the tests compare: 25 for a printer that is not ready, 27
 * for one out of paper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/printer.h"
#include "host/printer_cups.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::ErrorClass;

// An empty line still yields one empty piece, so a blank line takes a row on paper; 80 characters
// stay whole and the 81st starts a second piece.
TEST(Printer, LinesPrintInPiecesOfEighty) {
  const std::string a(80, 'a');
  const std::string b(81, 'b');
  EXPECT_EQ(machine::PrinterPieces(""), (std::vector<std::string_view>{""}));
  EXPECT_EQ(machine::PrinterPieces("short"), (std::vector<std::string_view>{"short"}));
  EXPECT_EQ(machine::PrinterPieces(a), (std::vector<std::string_view>{a}));
  EXPECT_EQ(machine::PrinterPieces(b), (std::vector<std::string_view>{std::string_view(b).substr(0, 80), "b"}));
}

TEST(Printer, FilePrinterKeepsEveryJob) {
  testing::TempDir dir;
  dir.Write("paper.txt", "old contents\n");
  machine::FilePrinter printer(dir.path() / "paper.txt");
  // Constructing the printer empties the file; Open must not, or the second job below would wipe
  // the first.
  EXPECT_EQ(dir.Read("paper.txt"), "");  // a fresh sheet per run
  printer.Open();
  printer.WriteLine("one");
  printer.WriteLine(std::string(100, 'x'));
  printer.WriteLine("");
  printer.Close();
  printer.Open();
  printer.WriteLine("second job");
  printer.Close();
  EXPECT_EQ(dir.Read("paper.txt"), "one\n" + std::string(80, 'x') + "\n" + std::string(20, 'x') + "\n\nsecond job\n");
}

// The constructor and Open stand outside the try block, so a bad path has to stay quiet until the
// first WriteLine.
TEST(Printer, FilePrinterThatCannotWriteIsNotReady) {
  machine::FilePrinter printer("/nonexistent-folder/paper.txt");
  printer.Open();
  try {
    printer.WriteLine("x");
    FAIL() << "no failure";
  } catch (const machine::Failure& f) {
    EXPECT_EQ(f.code(), 25);
  }
}

TEST(Printer, FaultsAtChosenLinesOfEachJob) {
  machine::RecordingPrinter paper;
  machine::FaultyPrinter printer(paper);
  printer.AddFault(2, ErrorClass::PrinterNotReady);
  printer.AddFault(3, ErrorClass::OutOfPaper);
  for (int job = 0; job < 2; ++job) {
    printer.Open();
    std::vector<int> codes;
    for (const char* line : {"a", "b", "c", "d"}) {
      try {
        printer.WriteLine(line);
      } catch (const machine::Failure& f) {
        codes.push_back(f.code());
      }
    }
    printer.Close();
    EXPECT_EQ(codes, (std::vector<int>{25, 27}));
  }
  EXPECT_EQ(paper.lines(), (std::vector<std::string>{"a", "d", "a", "d"}));
  EXPECT_EQ(paper.jobs_closed(), 2);
}

TEST(Printer, DestinationStates) {
  struct Case {
    bool found;
    const char* state;
    const char* reasons;
    const char* accepting;
    int code;  // 0: ready
  };
  for (const Case& c :
       {Case{false, "", "", "", 25}, Case{true, "3", "none", "true", 0}, Case{true, "4", "none", "true", 0},
        Case{true, "5", "paused", "true", 25}, Case{true, "3", "offline-report", "true", 25},
        Case{true, "3", "none", "false", 25}, Case{true, "3", "media-empty-error", "true", 27},
        Case{true, "4", "toner-low-warning, media-needed", "true", 27},
        Case{true, "5", "paused,media-empty", "true", 27}, Case{true, "3", "toner-low-warning", "true", 0},
        Case{true, "", "", "", 0}}) {
    // Missing paper outranks a pause: "paused,media-empty" gives 27, while "paused" alone gives
    // 25.
    const auto got = host::ClassifyDestination(c.found, c.state, c.reasons, c.accepting);
    EXPECT_EQ(got ? static_cast<int>(*got) : 0, c.code) << c.state << " " << c.reasons << " " << c.accepting;
  }
}

}  // namespace
}  // namespace korvanda
