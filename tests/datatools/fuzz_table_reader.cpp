// libFuzzer target: the table reader on arbitrary bytes. Every drawing read
// must pass the checks, every refusal name its line, and the drawings merged
// into a new Drova.TXT must read back the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "datatools/table_reader.h"
#include "datatools/winning_merge.h"

namespace {

using namespace korvanda::datatools;

[[noreturn]] void Violation(const char* what) {
  std::fprintf(stderr, "violation: %s\n", what);
  std::abort();
}

void Once(std::string_view bytes) {
  const TableOptions options{DateOrder::MonthDayYear, Date{2030, 1, 1}};
  const TableReading r = ReadTable(bytes, options);
  const int lines =
      1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r'));
  std::vector<Incoming> incoming;
  std::map<Date, std::vector<int>> first;
  for (const SourceDrawing& d : r.drawings) {
    if (d.line < 1 || d.line > lines) Violation("a drawing's line is outside the text");
    if (!IsRealDate(d.date.year, d.date.month, d.date.day) || d.date > *options.today) Violation("a bad date passed");
    std::vector<int> seen;
    for (int n : d.numbers) {
      if (n < 1 || n > 39 || std::find(seen.begin(), seen.end(), n) != seen.end()) Violation("a bad number passed");
      seen.push_back(n);
    }
    if (d.numbers.size() != 5) Violation("not five numbers");
    incoming.push_back({"fuzz", d});
    first.emplace(d.date, d.numbers);
  }
  for (const Refusal& f : r.refused) {
    if (f.line < 1 || f.line > lines || f.reason.empty()) Violation("a refusal without its line or reason");
  }
  // Merged into a new file and read back: the same drawings, one a day.
  const MergeResult m = MergeWinning("", false, incoming, {});
  const TableReading back = ReadTable(m.edits.Bytes(""), options);
  if (!back.refused.empty()) Violation("the merged file has refused rows");
  std::size_t matched = 0;
  for (const SourceDrawing& d : back.drawings) {
    const auto it = first.find(d.date);
    if (it == first.end() || !SameNumbers(it->second, d.numbers)) Violation("the merged file reads back otherwise");
    ++matched;
  }
  if (matched + m.conflicts.size() + static_cast<std::size_t>(m.counts.already) != incoming.size()) {
    Violation("drawings lost in the merge");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Once(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
