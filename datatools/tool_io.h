// What the three tools need of the outside world, given by their mains (or a
// test): the output streams, standard input, today's date, the program's
// data folder and the writer.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datatools/dates.h"
#include "machine/folder_lock.h"

namespace korvanda::datatools {

// A data folder found: its path, or why there is none.
struct FolderFound {
  std::filesystem::path dir;
  std::string error;
};

struct ToolIo {
  ToolIo(std::ostream& out_stream, std::ostream& err_stream) : out(out_stream), err(err_stream) {}

  std::ostream& out;
  std::ostream& err;
  std::function<std::string()> read_stdin = [] { return std::string(); };
  std::optional<Date> today;
  // The program's own data folder, for a run that names none; prepare makes
  // it and fills it with the shipped files first, as the program's start
  // does, waiting for its lock as wait says. Empty: there is none.
  std::function<FolderFound(bool prepare, const machine::LockWait& wait)> data_folder;
  // Sets up a folder that holds no Drova.TXT as the program's start does:
  // the shipped files it lacks copied in (all but Drova.TXT without
  // with_history). "" or why not. Empty: such a folder stays as it is.
  std::function<std::string(const std::filesystem::path& dir, bool with_history, const machine::LockWait& wait)> set_up;
  // Replaces a data file whole; empty: the file layer's atomic write.
  std::function<void(std::string_view name, std::string_view bytes)> write;
  // Runs between reading the data file and writing it (tests use it to
  // change the file meanwhile).
  std::function<void()> before_write;
  // Where the choices are not command-line options (the web page), each
  // option's words in the messages and what to say instead, tried in order.
  std::vector<std::pair<std::string, std::string>> choice_words;
  // How a writer waits for the data folder's lock; the line saying it
  // waits goes to err.
  machine::LockWait lock_wait;
  // The folder as --dir gave it, with a slash ("d1/"); empty without --dir,
  // or where the folder is the caller's own (the web page's).
  std::string shown_dir;
  bool folder_in_names = true;
};

// A message that begins with one of the data folder's files (Drova.TXT,
// PreDrova.BAK, WINUMS.DTA ...) names it with the folder --dir gave, so
// "d1/Drova.TXT: file not found" says which Drova.TXT.
inline std::string InFolder(std::string text, const ToolIo& io) {
  if (io.shown_dir.empty()) return text;
  const std::size_t end = text.find_first_of(": ");
  const std::string_view head = std::string_view(text).substr(0, end);
  const std::size_t dot = head.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || head.find('/') != std::string_view::npos) return text;
  std::string ext(head.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (ext != "TXT" && ext != "BAK" && ext != "DTA") return text;
  return io.shown_dir + text;
}

// A message with the options named as io's choices.
inline std::string Worded(std::string text, const ToolIo& io) {
  for (const auto& [from, to] : io.choice_words) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// Exit statuses shared by the tools.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFound = 1;  // rows refused, or faults found
inline constexpr int kExitUsage = 2;  // a usage or file error

}  // namespace korvanda::datatools
