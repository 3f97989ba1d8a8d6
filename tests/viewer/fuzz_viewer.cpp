// libFuzzer target: the viewer's line store and page drawing on an arbitrary
// document. Every line must come back as stored (cut at 255 characters), and
// a page drawn from any top line must keep to rows 1-24 under the status line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine/textfile.h"
#include "tests/support/harness.h"
#include "ui/screen.h"
#include "viewer/viewer.h"

namespace {

using namespace korvanda;

void Require(bool ok) {
  if (!ok) std::abort();
}

struct View {
  View() {
    screen.windows = &windows;
    screen.ScreenSetup();
  }
  testing::Harness h;
  ui::ProgramState state;
  ui::ScreenWindows windows;
  ui::Screen screen{h.pc, state};
  viewer::ViewerState viewer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static View v;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  v.h.dir.Write("Korvanda.doc", bytes);
  v.viewer.viewer_file = "Korvanda.doc";
  viewer::LoadViewerFile(v.screen, v.viewer);
  const std::string status = v.h.Row(25);

  int n = 0;
  for (machine::LineReader lines(bytes); !lines.AtEnd(); ++n) {
    const std::string_view line = lines.Next();
    Require(n < v.viewer.line_count);
    Require(v.viewer.store.FetchLine(v.viewer.line_table[static_cast<std::size_t>(n)]) ==
            line.substr(0, viewer::LineStore::kMaxText));
  }
  Require(n == v.viewer.line_count && v.viewer.line_table.size() == static_cast<std::size_t>(n));

  // Top lines from the first bytes: before the start, inside, past the end.
  for (std::size_t i = 0; i < 4 && i < size; ++i) {
    v.viewer.top_line = static_cast<int>(data[i]) - 64 + (i % 2 ? n : 0);
    viewer::DrawViewerPage(v.screen, v.viewer);
    Require(v.viewer.top_line >= 1);
    Require(v.h.Row(25) == status);
  }
  v.viewer.store.ReleaseLineStore();
  return 0;
}
