#include "host/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "machine/failure.h"
#include "machine/files.h"
#include "machine/folder_lock.h"

// Where the installed program finds its shipped files, from its bin folder,
// and the source tree's copy for a program run from a build.
#ifndef KORVANDA_SHARE_FROM_BIN
#define KORVANDA_SHARE_FROM_BIN "../share/korvanda"
#endif
#ifndef KORVANDA_SOURCE_FILES
#define KORVANDA_SOURCE_FILES ""
#endif

namespace korvanda::host {
namespace {

constexpr char kMarker[] = "Drova.TXT";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// A file that is, or could be, name: two that differ in case count too
// (the program then refuses them by name when it opens the file).
bool Holds(const std::filesystem::path& dir, std::string_view name) {
  try {
    return machine::FileSystem(dir).Find(name).has_value();
  } catch (const machine::Failure&) {
    return true;
  }
}

std::string Why(int errno_value) { return std::strerror(errno_value); }

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies from into dir/name through a temporary file that is linked into
// place, so a file that appeared meanwhile is never replaced and a copy cut
// short never shows under the name. "" or why it failed.
std::string CopyNew(const std::filesystem::path& from, const std::filesystem::path& dir, const std::string& name) {
  // Never waits on a pipe or a device put there in place of a file.
  const machine::PlainFile opened = machine::OpenPlainFile(from, O_RDONLY);
  if (opened.fd < 0) {
    return from.string() + ": " + (opened.errno_value == ENODEV ? "not a plain file" : Why(opened.errno_value));
  }
  Fd in{opened.fd};
  std::string temp = (dir / ("." + name + ".XXXXXX")).string();
  Fd out{::mkstemp(temp.data())};
  if (out.fd < 0) return Why(errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  std::string error;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = from.string() + ": " + Why(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        error = Why(errno);
        break;
      }
      done += w;
    }
    if (!error.empty()) break;
  }
  if (error.empty() && (::fchmod(out.fd, 0666 & ~mask) != 0 || ::fsync(out.fd) != 0)) error = Why(errno);
  if (error.empty() && ::link(temp.c_str(), (dir / name).c_str()) != 0 && errno != EEXIST) error = Why(errno);
  ::unlink(temp.c_str());
  return error;
}

}  // namespace

DataFolderPlaces DataFolderPlacesOfProcess() {
  DataFolderPlaces p;
  std::error_code ec;
  p.current = std::filesystem::current_path(ec);
  if (ec) p.current = ".";
  p.korvanda_data = Env("KORVANDA_DATA");
  p.xdg_data_home = Env("XDG_DATA_HOME");
  p.home = Env("HOME");
  return p;
}

DataFolderChoice ChooseDataFolder(const DataFolderPlaces& places) {
  DataFolderChoice c;
  if (Holds(places.current, kMarker)) {
    c.dir = places.current;
    c.current = true;
    return c;
  }
  if (!places.korvanda_data.empty()) {
    c.dir = places.current / places.korvanda_data;  // an absolute value stands alone
  } else if (!places.xdg_data_home.empty() && std::filesystem::path(places.xdg_data_home).is_absolute()) {
    c.dir = std::filesystem::path(places.xdg_data_home) / "korvanda";
  } else if (!places.home.empty()) {
    c.dir = std::filesystem::path(places.home) / ".local" / "share" / "korvanda";
  } else {
    c.error =
        "no data folder: the current directory holds no Drova.TXT and none of KORVANDA_DATA, "
        "XDG_DATA_HOME and HOME is set";
    return c;
  }
  // As the kernel will open it: a ".." after a link leaves where the link
  // leads, not the text before it.
  std::error_code ec;
  if (std::filesystem::path real = std::filesystem::weakly_canonical(c.dir, ec); !ec) c.dir = std::move(real);
  return c;
}

std::string PrepareDataFolder(const std::filesystem::path& dir, const std::filesystem::path& shipped,
                              const machine::LockWait& wait, bool with_history) {
  const std::string named = "the data folder " + dir.string();
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) return named + " is not a folder";
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + named + ": " + ec.message();
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return "cannot write in " + named + ": " + Why(errno);
  if (Holds(dir, kMarker)) return "";
  // One copy at a time; another start may have finished it meanwhile.
  std::optional<machine::FolderLock> lock;
  try {
    lock.emplace(dir, wait);
  } catch (const machine::Failure& f) {
    return f.what();
  }
  if (Holds(dir, kMarker)) return "";
  if (shipped.empty() || !Holds(shipped, kMarker)) {
    return named + " holds no Drova.TXT and the shipped files to fill it with are not installed";
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(shipped, ec)) {
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  if (ec) return "cannot read the shipped files in " + shipped.string() + ": " + ec.message();
  std::sort(names.begin(), names.end());
  std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n != kMarker; });
  for (const std::string& name : names) {
    if (!with_history && name == kMarker) continue;
    // The user's copy, under any case, stays; so does a name no DOS program
    // could open.
    if (Holds(dir, name)) continue;
    const std::string error = CopyNew(shipped / name, dir, name);
    if (!error.empty()) return "cannot copy " + name + " into " + named + ": " + error;
  }
  return "";
}

std::filesystem::path ShippedFilesFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / KORVANDA_SHARE_FROM_BIN).lexically_normal();
    if (Holds(installed, kMarker)) return installed;
  }
  const std::filesystem::path source = KORVANDA_SOURCE_FILES;
  if (!source.empty() && Holds(source, kMarker)) return source;
  return {};
}

DataFolderChoice OpenDataFolder(const DataFolderPlaces& places, const std::filesystem::path& shipped,
                                const machine::LockWait& wait) {
  DataFolderChoice c = ChooseDataFolder(places);
  if (c.error.empty() && !c.current) c.error = PrepareDataFolder(c.dir, shipped, wait);
  return c;
}

}  // namespace korvanda::host
