/*
 * Checks the command-line behaviour that the import, check and export commands share: help,
 * version, unknown options and a bad folder. A table of the three lets one loop put the same
 * questions to each, and a second test covers the arguments special to import.
 */
#include "datatools/commands.h"

#include <gtest/gtest.h>

#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

using Command = int (*)(const std::vector<std::string>&, datatools::ToolIo&);

struct Tool {
  // Expected at the start of the usage, version and error texts.
  const char* name;
  Command command;
  // What the command needs besides options. Without these, a run meant to fail on its folder could
  // fail on a missing operand instead.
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
    // rfind with position 0 matches at the start of the output and nowhere else.
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + t.name, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--dir DIR"), std::string::npos);

    r = rig.RunBare(t.command, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(t.name) + " " + KORVANDA_VERSION_TEXT + "\n");

    r = rig.RunBare(t.command, {"--frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Compares the first line of the error, newline included. If there is no newline, npos + 1
    // wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), std::string(t.name) + ": unknown option --frobnicate\n");
    EXPECT_NE(r.err.find(std::string("usage: ") + t.name), std::string::npos);

    // A path inside the rig's folder that the test never creates.
    std::vector<std::string> args = {"--dir", rig.Path("nowhere")};
    args.insert(args.end(), t.operands.begin(), t.operands.end());
    r = rig.RunBare(t.command, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("nowhere: no such folder"), std::string::npos) << r.err;

    // The option comes last, so no argument is left to be its value.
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
  // x.csv is never created: the bad option value has to be reported before the file is missed.
  r = rig.Import({"--date-order", "ydm", "x.csv"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad value for --date-order: ydm"), std::string::npos);
  r = rig.Check();
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Drova.TXT: file not found"), std::string::npos);
}

}  // namespace
}  // namespace korvanda::testing
