// Printing through a real print spooler: the test starts a private cupsd on
// a socket of its own, with its own configuration and a queue whose back end
// appends each job to a file, prints through the program's spooler printer
// and reads the file back, has a printer stopped, out of paper and gone,
// then stops the server. Skipped where no cupsd is installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/printer_cups.h"
#include "machine/replay.h"
#include "tests/shell/program_support.h"
#include "tests/support/files.h"

extern char** environ;

namespace korvanda {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the spooler has written so far: nothing while the file is not there yet.
std::string WrittenSoFar(const fs::path& p) { return fs::exists(p) ? testing::ReadFile(p) : std::string(); }

void Spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string Find(const char* program) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin", "/usr/local/bin"}) {
    const fs::path p = fs::path(dir) / program;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// The error class a printed line raises, 0 for none.
int FaultOf(machine::Printer& p, const std::string& line) {
  try {
    p.WriteLine(line);
  } catch (const machine::Failure& f) {
    return f.code();
  }
  return 0;
}

class CupsServer : public ::testing::Test {
 protected:
  void SetUp() override {
    cupsd_ = Find("cupsd");
    for (const char* tool : {"lpadmin", "cupsenable", "cupsdisable"}) {
      if (Find(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    }
    if (cupsd_.empty()) GTEST_SKIP() << "cupsd is not installed";
    const fs::path server_bin = "/usr/lib/cups";
    if (!fs::exists(server_bin / "daemon" / "cups-exec")) GTEST_SKIP() << "no cups-exec under " << server_bin;

    std::string tmpl = "/tmp/kvcups-XXXXXX";  // short: the socket path has a length limit
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    chmod(dir_.c_str(), 0755);  // the server's own user walks through it
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin", "bin/backend", "out"}) {
      fs::create_directories(dir_ / sub);
      chmod((dir_ / sub).c_str(), 0755);
    }
    chmod((dir_ / "out").c_str(), 0777);
    fs::create_symlink(server_bin / "daemon", dir_ / "bin" / "daemon");
    fs::create_symlink(server_bin / "filter", dir_ / "bin" / "filter");
    Spit(dir_ / "bin" / "backend" / "paper",
         "#!/bin/sh\n"
         "# paper:/path appends each job to that file; a path with \"empty\" in it\n"
         "# is a printer out of paper, as a real back end reports it.\n"
         "[ $# -eq 0 ] && { echo 'direct paper \"Unknown\" \"Test paper\"'; exit 0; }\n"
         "out=\"${DEVICE_URI#paper:}\"\n"
         "case \"$out\" in *empty*) echo 'STATE: +media-empty-error' >&2; exit 4;; esac\n"
         "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    chmod((dir_ / "bin" / "backend" / "paper").c_str(), 0755);

    socket_ = (dir_ / "cups.sock").string();
    Spit(dir_ / "cupsd.conf", "Listen " + socket_ +
                                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    const bool root = geteuid() == 0;
    std::string user = "lp", group = "lp", system_group = "root";
    if (!root) {
      const char* name = std::getenv("USER");
      user = name ? name : std::to_string(geteuid());
      group = std::to_string(getegid());
      system_group = group;
    }
    const std::string d = dir_.string();
    Spit(dir_ / "cups-files.conf", "ServerRoot " + d + "\nServerBin " + d + "/bin\nRequestRoot " + d +
                                       "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                                       "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                                       "/log/access_log\nPageLog " + d + "/log/page_log\nUser " + user + "\nGroup " +
                                       group + "\nSystemGroup " + system_group + "\n");

    const std::string conf = (dir_ / "cupsd.conf").string();
    const std::string files_conf = (dir_ / "cups-files.conf").string();
    const char* argv[] = {cupsd_.c_str(), "-f", "-c", conf.c_str(), "-s", files_conf.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, cupsd_.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0);
    if (!WaitForSocket())
      GTEST_SKIP() << "the private cupsd did not start:\n" << WrittenSoFar(dir_ / "log" / "error_log");

    // Only this server, and no one's own default printer.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    paper_ = dir_ / "out" / "paper.txt";
    ASSERT_TRUE(Shell("lpadmin -p korvanda -v paper:" + paper_.string() + " -E"));
    ASSERT_TRUE(Shell("lpadmin -d korvanda"));
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (!dir_.empty()) {
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }

  bool WaitForSocket() {
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      socket_.copy(addr.sun_path, sizeof addr.sun_path - 1);
      const bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      close(fd);
      if (up) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // The paper once it holds want (the spooler prints in the background).
  std::string PaperOnceItHas(const std::string& want) {
    std::string got;
    for (int i = 0; i < 300; ++i) {
      got = WrittenSoFar(paper_);
      if (got.find(want) != std::string::npos) break;
      std::this_thread::sleep_for(50ms);
    }
    return got;
  }

  std::string cupsd_;
  fs::path dir_;
  std::string socket_;
  fs::path paper_;
  pid_t pid_ = -1;
};

// One server for the whole test: libcups keeps the server it first talked to
// for the rest of the process.
TEST_F(CupsServer, PrintsThroughTheSpoolerAndReportsAStoppedPaperlessOrMissingPrinter) {
  // The viewer's P on a file, as the user does it.
  testing::TempDir dir;
  testing::WriteSampleFiles(dir);
  const std::string long_line(130, 'L');
  dir.Write("Korvanda.doc", "Korvanda\r\n\r\n" + long_line + "\r\nthe end\r\n");
  machine::HeadlessPresenter presenter;
  for (const char* k : {"3", "1", "P", "Enter"}) {
    for (const machine::Key& key : machine::KeysFromArgument(k)) presenter.Add(key);
  }
  machine::RecordingSound sound;
  host::CupsPrinter spooler;
  machine::FixedClock clock{0};
  machine::Pc pc(machine::Devices{&presenter, &sound, &spooler, &clock, dir.path()});
  shell::Program program(pc);
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  EXPECT_EQ(pc.display.cell(7, 35).ch, 'M');  // back at the main menu
  const std::string viewed = "Korvanda\n\n" + std::string(80, 'L') + "\n" + std::string(50, 'L') + "\nthe end\n";
  EXPECT_EQ(PaperOnceItHas("the end\n"), viewed);

  // The printer itself: lines of 80 characters, then the faults.
  host::CupsPrinter printer;
  printer.Open();
  printer.WriteLine("first line");
  printer.WriteLine(std::string(200, 'x'));
  printer.WriteLine("");
  printer.WriteLine("last line");
  printer.Close();
  const std::string want = viewed + "first line\n" + std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n" +
                           std::string(40, 'x') + "\n\nlast line\n";
  EXPECT_EQ(PaperOnceItHas("last line\n"), want) << printer.last_error();

  // A stopped printer is not ready; the line is not printed, and once it is
  // enabled again the job goes on.
  ASSERT_TRUE(Shell("cupsdisable korvanda"));
  printer.Open();
  EXPECT_EQ(FaultOf(printer, "while stopped"), 25);
  ASSERT_TRUE(Shell("cupsenable korvanda"));
  EXPECT_EQ(FaultOf(printer, "after enabling"), 0) << printer.last_error();
  printer.Close();
  const std::string after = PaperOnceItHas("after enabling\n");
  EXPECT_EQ(after, want + "after enabling\n");

  // A printer whose back end reported it out of paper.
  ASSERT_TRUE(Shell("lpadmin -p dry -v paper:" + (dir_ / "out" / "empty").string() + " -E"));
  ASSERT_TRUE(Shell("echo x | lp -d dry"));
  for (int i = 0; i < 200 && !Shell("lpstat -p dry | grep -q disabled"); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(Shell("lpadmin -d dry"));
  host::CupsPrinter dry;
  dry.Open();
  EXPECT_EQ(FaultOf(dry, "no paper"), 27) << dry.last_error();
  dry.Close();

  // No destination at all.
  ASSERT_TRUE(Shell("lpadmin -x korvanda"));
  ASSERT_TRUE(Shell("lpadmin -x dry"));
  host::CupsPrinter none;
  none.Open();
  EXPECT_EQ(FaultOf(none, "nowhere"), 25);
  none.Close();
}

// A spooler that takes the connection and never answers: the line fails as
// "not ready" after the timeout instead of freezing the screen.
TEST(CupsPrinter, ASpoolerThatDoesNotAnswerIsNotReady) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "silent.sock").string();
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  path.copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  setenv("CUPS_SERVER", path.c_str(), 1);
  setenv("HOME", dir.path().c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");

  host::CupsPrinter printer(0.3);
  printer.Open();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FaultOf(printer, "never printed"), 25);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  printer.Close();
  close(fd);
}

}  // namespace
}  // namespace korvanda
