// Every file the program reads, put there as a pipe, a folder or a device:
// each is refused at once with the missing-or-bad-file screen (the picture
// screen just ends), never waited on, and a derived file of that name is
// replaced by a plain file or refused the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/bmp.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

enum class Kind { Pipe, Folder, Device };
enum class Ends { FileScreen, MainMenu, Loaded };

const char* KindName(Kind k) { return k == Kind::Pipe ? "pipe" : k == Kind::Folder ? "folder" : "/dev/zero"; }

void MakeSpecial(const testing::TempDir& dir, const std::string& name, Kind kind) {
  const std::filesystem::path p = dir.path() / name;
  std::filesystem::remove(p);
  switch (kind) {
    case Kind::Pipe: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); break;
    case Kind::Folder: std::filesystem::create_directory(p); break;
    case Kind::Device: {
      // A device node of the test's own where one can be made (root), so a
      // writer that wrongly followed the link could harm no device of the
      // system; else the system's, which this user cannot replace.
      const std::filesystem::path own = dir.path() / ".zero-device";
      const bool made = ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
      std::filesystem::create_symlink(made ? own : std::filesystem::path("/dev/zero"), p);
      break;
    }
  }
}

struct Case {
  std::string name;
  std::vector<std::string_view> keys;  // to where the program reads it
  Ends pipe, folder, device;
};

TEST(SpecialFiles, EveryFileReadIsRefusedAtOnceWhenNotAPlainFile) {
  const std::vector<Case> cases = {
      {"Drova.TXT", {}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      {"Korvanda.BMP", {}, Ends::MainMenu, Ends::MainMenu, Ends::MainMenu},
      {"PreDrova.TXT", {"4", "2"}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      {"Korvanda.asp", {"4", "2"}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      {"Korvanda.doc", {"3", "1"}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      {"Korvanda.hlp", {"3", "4"}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      {"Korvanda.hlp", {"F1"}, Ends::FileScreen, Ends::FileScreen, Ends::FileScreen},
      // Derived files: what is there is replaced by a plain file, except a
      // folder, which a file cannot replace.
      {"WINUMS.DTA", {}, Ends::MainMenu, Ends::FileScreen, Ends::MainMenu},
      {"BALL_SET.DTA", {"4", "2"}, Ends::Loaded, Ends::FileScreen, Ends::Loaded},
  };
  for (const Case& c : cases) {
    for (const Kind kind : {Kind::Pipe, Kind::Folder, Kind::Device}) {
      SCOPED_TRACE(c.name + " as a " + KindName(kind));
      testing::Harness h;
      testing::WriteSampleFiles(h.dir);
      h.dir.Write("Korvanda.doc", "The documentation.\r\n");
      MakeSpecial(h.dir, c.name, kind);
      shell::Program program(h.pc);
      for (std::string_view k : c.keys) h.Keys({k});
      ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
      const Ends ends = kind == Kind::Pipe ? c.pipe : kind == Kind::Folder ? c.folder : c.device;
      if (ends == Ends::FileScreen) {
        EXPECT_EQ(h.Text(10, 1, 71), "All files for Korvanda must be in the same directory and that directory");
        EXPECT_EQ(h.Text(15, 1, 30), "Thank You for trying Korvanda,");
      } else if (ends == Ends::MainMenu) {
        EXPECT_EQ(h.Text(7, 35, 9), "MAIN MENU");
      } else {
        EXPECT_TRUE(program.drawing().loaded());
      }
      if (c.name.ends_with(".DTA") && ends != Ends::FileScreen) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(h.dir.path() / c.name)));
      }
    }
  }
}

TEST(SpecialFiles, ThePictureLoaderAnswersAccessDeniedForEachKind) {
  for (const Kind kind : {Kind::Pipe, Kind::Folder, Kind::Device}) {
    testing::Harness h;
    graphics::GraphicsState state;
    graphics::Graphics gfx(h.pc, state);
    gfx.SetMode13(1);
    MakeSpecial(h.dir, "Korvanda.BMP", kind);
    int result = -100;
    graphics::ShowBmp(gfx, "Korvanda.BMP", 0, 0, result);
    EXPECT_EQ(result, 5) << KindName(kind);
    EXPECT_EQ(state.files.open_count(), 0);
  }
}

}  // namespace
}  // namespace korvanda
