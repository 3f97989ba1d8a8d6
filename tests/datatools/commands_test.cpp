/*
 * Runs the import, check and export commands through function pointers and checks what they have
 * in common: help, version, usage errors and the set-up of a folder that holds no Drova.TXT. The
 * first test walks one table, so what it demands of one tool it demands of them all. The set-up
 * test compares folder listings with the shipped folder, then looks into Drova.TXT, and ends with
 * a dry run that must leave the folder as it was.
 */
#include "datatools/commands.h"

#include <gtest/gtest.h>

#include <set>

#include "machine/folder_lock.h"
#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

using Command = int (*)(const std::vector<std::string>&, datatools::ToolIo&);

// The operands get a tool past its own argument checks, so that the missing folder is what it
// reports.
struct Tool {
  const char* name;
  Command command;
  std::vector<std::string> operands;
};

const Tool kTools[] = {
    {"korvanda-import", datatools::ImportCommand, {"results.csv"}},
    {"korvanda-check", datatools::CheckCommand, {}},
    {"korvanda-export", datatools::ExportCommand, {"drawings"}},
};

TEST(Commands, HelpVersionAndUnknownOptions) {
  for (const Tool& t : kTools) {
    SCOPED_TRACE(t.name);
    ToolRig rig;
    ToolRun r = rig.RunBare(t.command, {"--help"});
    EXPECT_EQ(r.status, 0);
    // A search backwards from position 0 can match only there, so the usage line has to open the
    // output, not just be somewhere in it.
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + t.name, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--dir DIR"), std::string::npos);

    r = rig.RunBare(t.command, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(t.name) + " " + KORVANDA_VERSION_TEXT + "\n");

    r = rig.RunBare(t.command, {"--frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only the first line is compared. Without a newline, npos + 1 wraps to 0 and the empty string
    // fails the test.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), std::string(t.name) + ": unknown option --frobnicate\n");
    EXPECT_NE(r.err.find(std::string("usage: ") + t.name), std::string::npos);

    std::vector<std::string> args = {"--dir", rig.Path("nowhere")};
    args.insert(args.end(), t.operands.begin(), t.operands.end());
    r = rig.RunBare(t.command, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("nowhere: no such folder"), std::string::npos) << r.err;

    r = rig.RunBare(t.command, {"--dir"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--dir needs a value"), std::string::npos) << r.err;
  }
}

TEST(Commands, ImportNeedsAFileAndAKnownDateOrder) {
  ToolRig rig;
  ToolRun r = rig.Import({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no FILE given"), std::string::npos);
  // No x.csv is written, so the bad option value has to be reported ahead of the missing file.
  r = rig.Import({"--date-order", "ydm", "x.csv"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad value for --date-order: ydm"), std::string::npos);
}

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
  // The lock is no shipped file; with it in the listing, a folder that a command has locked would
  // not equal the shipped one.
  out.erase(machine::kLockFileName);
  return out;
}

TEST(Commands, AFolderWithoutDrovaIsSetUpSoTheProgramStartsThere) {
  const std::set<std::string> shipped = Names(KORVANDA_FILES_DIR);
  // An import writes the history itself: every other shipped file is copied in.
  ToolRig import;
  import.dir.Write("results.csv", "date,n1,n2,n3,n4,n5\n2023-06-16,1,2,3,4,5\n");
  ToolRun r = import.Import({import.Path("results.csv")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("held no Drova.TXT: the shipped files it lacked, but the history, were copied in first"),
            std::string::npos)
      << r.err;
  std::set<std::string> now = Names(import.path());
  now.erase("results.csv");
  EXPECT_EQ(now, shipped);
  // One line only: had the shipped history been copied in too, its drawings would follow.
  EXPECT_EQ(DrawingLines(ReadFile(import.path() / "Drova.TXT")), std::vector<std::string>{"06/16/23  1-2-3-4-5"});
  // A check or an export starts from the shipped files, as the program would.
  for (const bool check : {true, false}) {
    ToolRig rig;
    r = check ? rig.Check() : rig.Export({"drawings"});
    // Status 2 would mean the folder was not accepted; 0 and 1 both pass.
    EXPECT_NE(r.status, 2) << r.err;
    EXPECT_EQ(Names(rig.path()), shipped);
    EXPECT_EQ(ReadFile(rig.path() / "Drova.TXT"), ReadFile(ShippedFile("Drova.TXT")));
  }
  // A dry run sets nothing up.
  ToolRig dry;
  dry.dir.Write("results.csv", "date,n1,n2,n3,n4,n5\n2023-06-16,1,2,3,4,5\n");
  r = dry.Import({"--dry-run", dry.Path("results.csv")});
  EXPECT_EQ(Names(dry.path()), std::set<std::string>{"results.csv"});
}

}  // namespace
}  // namespace korvanda::testing
