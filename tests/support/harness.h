// A fresh emulated PC for one test: headless, in a temporary folder of its
// own, with a key script, recorded sounds and a fixed clock.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "machine/headless.h"
#include "machine/pc.h"

namespace korvanda::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const;
  // The file's bytes (ReadFile: a missing file throws).
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

struct Harness {
  Harness();
  explicit Harness(std::vector<machine::Key> script);

  // Keys by the replay driver's argument names ("Enter", "F1", "5", "1-2-3").
  void Keys(std::initializer_list<std::string_view> args);

  // The text of a row's cells from col, count characters (code page 437 bytes).
  std::string Text(int row, int col, int count) const;
  std::string Row(int row) const { return Text(row, 1, pc.display.cols()); }
  machine::Cell At(int row, int col) const { return pc.display.cell(row, col); }

  TempDir dir;
  machine::HeadlessPresenter presenter;
  machine::RecordingSound sound;
  machine::RecordingPrinter paper;        // what reached the paper
  machine::FaultyPrinter printer{paper};  // faults at chosen lines
  machine::FixedClock clock{12345};
  machine::Pc pc;
};

// The error class a call raises, or 0 when it raises none.
int ClassOf(auto&& fn) {
  try {
    fn();
  } catch (const machine::Failure& f) {
    return f.code();
  }
  return 0;
}

// A minimal set of the program's files: enough to reach the main menu.
void WriteSampleFiles(const TempDir& dir);

}  // namespace korvanda::testing
