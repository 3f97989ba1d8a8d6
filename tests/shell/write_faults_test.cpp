// A derived file whose replacement fails at each step (creating, writing,
// syncing or renaming the temporary file) with no space, a read-only disk or
// no permission: the program ends on the failure screen and says why in
// one line, both derived files hold their previous bytes, and no temporary
// file is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/files.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using Step = machine::FileHooks::Step;

// Fails one step of replacing one file with one errno value.
class FailingStep : public machine::FileHooks {
 public:
  FailingStep(std::string name, Step step, int errno_value)
      : name_(std::move(name)), step_(step), errno_(errno_value) {}
  int BeforeWrite(Step step, std::string_view name) override {
    if (step != step_ || name != name_) return 0;
    ++failed_;
    return errno_;
  }
  void AfterRead(std::string_view, std::size_t) override {}
  int failed() const { return failed_; }

 private:
  std::string name_;
  Step step_;
  int errno_;
  int failed_ = 0;
};

const char* StepName(Step s) {
  switch (s) {
    case Step::Create: return "create";
    case Step::Write: return "write";
    case Step::Sync: return "fsync";
    case Step::Rename: return "rename";
  }
  return "?";
}

constexpr std::string_view kWinums = "01/07/98 5 12 19 25 33 \r\n01/03/98 1 2 3 4 5 \r\n";  // the samples' conversion
constexpr std::string_view kOldBallSet = "Z9 1 2 3 4 5 \r\n";

struct Target {
  std::string name;
  std::vector<std::string_view> keys;  // to where it is written
  std::string old_winums;              // WINUMS.DTA before the run
};

TEST(WriteFaults, EachFailedStepEndsOnTheFailureScreenWithThePreviousFilesIntact) {
  // Each case runs twice: to the failure screen's key wait, then past it.
  const std::vector<Target> targets = {
      {"WINUMS.DTA", {}, "12/31/97 1 2 3 4 5 \r\n"},
      {"BALL_SET.DTA", {"4", "2"}, std::string(kWinums)},
  };
  for (const Target& t : targets) {
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
      for (const int e : {ENOSPC, EROFS, EACCES}) {
        SCOPED_TRACE(t.name + ", " + StepName(step) + " failing with " + std::strerror(e));
        testing::Harness h;
        testing::WriteSampleFiles(h.dir);
        h.dir.Write("WINUMS.DTA", t.old_winums);
        h.dir.Write("BALL_SET.DTA", kOldBallSet);
        FailingStep fault(t.name, step, e);
        h.pc.files.set_hooks(&fault);
        {
          testing::Harness ended;
          testing::WriteSampleFiles(ended.dir);
          ended.dir.Write("WINUMS.DTA", t.old_winums);
          ended.dir.Write("BALL_SET.DTA", kOldBallSet);
          FailingStep same(t.name, step, e);
          ended.pc.files.set_hooks(&same);
          shell::Program program(ended.pc);
          for (std::string_view k : t.keys) ended.Keys({k});
          ended.Keys({"x"});
          const shell::RunResult r = program.Run();
          EXPECT_EQ(r.status, 1);
          EXPECT_EQ(shell::SayWhy(r, "xterm"),
                    std::vector<std::string>{"korvanda: " + t.name + ": " + std::strerror(e)});
        }
        shell::Program program(h.pc);
        for (std::string_view k : t.keys) h.Keys({k});
        ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
        EXPECT_EQ(fault.failed(), 1);
        EXPECT_EQ(h.Text(1, 1, 36), "This is Korvanda version 1.0 for DOS");
        EXPECT_EQ(h.Text(4, 1, 75), "An error has occurred that shows that something in your system setup is not");
        EXPECT_EQ(h.dir.Read("WINUMS.DTA"), t.old_winums);
        EXPECT_EQ(h.dir.Read("BALL_SET.DTA"), kOldBallSet);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(h.dir.path())) {
          if (entry.path().filename() != machine::kLockFileName) names.push_back(entry.path().filename().string());
        }
        for (const std::string& n : names) EXPECT_NE(n[0], '.') << "left behind: " << n;
        EXPECT_EQ(names.size(), 6u);
      }
    }
  }
}

}  // namespace
}  // namespace korvanda
