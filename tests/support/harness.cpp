/*
 * Builds the emulated PC a test runs on and the temporary folder its files live in. A Harness
 * makes its folder first, hands that path and its devices to the PC, then takes keys through Keys
 * and gives screen text back through Text. The folder is removed when its TempDir goes, so files
 * must be read before that.
 */
#include "tests/support/harness.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "machine/replay.h"
#include "tests/support/files.h"

namespace korvanda::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvanda-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name only after this call.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With the error code, a failed removal is ignored instead of throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(std::string_view name) const { return ReadFile(path_ / std::string(name)); }

Harness::Harness() : Harness(std::vector<machine::Key>{}) {}

// The PC gets pointers to the other members, so pc must stay declared after them.
Harness::Harness(std::vector<machine::Key> script)
    : presenter(std::move(script)), pc(machine::Devices{&presenter, &sound, &printer, &clock, dir.path()}) {}

void Harness::Keys(std::initializer_list<std::string_view> args) {
  for (std::string_view a : args) {
    for (const machine::Key& k : machine::KeysFromArgument(a)) presenter.Add(k);
  }
}

std::string Harness::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count; ++c) out.push_back(static_cast<char>(pc.display.cell(row, c).ch));
  return out;
}

void WriteSampleFiles(const TempDir& dir) {
  dir.Write("Drova.TXT", "01/07/98  5-12-19-25-33\r\n01/03/98  1-2-3-4-5\r\n");
  dir.Write("PreDrova.TXT",
            "WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n"
            "FIRST PRE-TEST: 05-12-19-25-33\r\nSECOND PRE-TEST: 01-02-03-04-05\r\n"
            "SATURDAY, JANUARY 3, 1998\r\nDRAWING MACHINE 1\r\nBALL SET: A\r\n"
            "FIRST PRE-TEST: 10-20-30-39-38\r\n");
  dir.Write("Korvanda.asp", "Korvanda\r\nThe data load.\r\n");
  dir.Write("Korvanda.hlp", "Help for the tests\r\nEsc leaves the help.\r\n");
}

}  // namespace korvanda::testing
