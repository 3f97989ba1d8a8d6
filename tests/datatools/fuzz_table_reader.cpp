// The table reader on arbitrary bytes: libFuzzer's entry point, and a small
// driver of its own where the compiler has no libFuzzer (files and folders
// given are replayed; -runs=N or -max_total_time=N try random inputs).
// Every drawing read must pass the checks, every refusal name its line, and
// the drawings merged into a new Drova.TXT must read back the same.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "datatools/table_reader.h"
#include "datatools/winning_merge.h"
#include "tests/support/files.h"

namespace {

using namespace korvanda::datatools;

[[noreturn]] void Violation(const char* what) {
  std::fprintf(stderr, "violation: %s\n", what);
  std::abort();
}

void Once(std::string_view bytes) {
  const TableOptions options{DateOrder::MonthDayYear, Date{2030, 1, 1}};
  const TableReading r = ReadTable(bytes, options);
  const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                         std::count(bytes.begin(), bytes.end(), '\r'));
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

#ifndef KORVANDA_LIBFUZZER
namespace {

void RunFile(const std::filesystem::path& path) {
  const std::string bytes = korvanda::testing::ReadFile(path);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Lines made of what tables hold: digits, separators, quotes, date and
// month words, line ends, and now and then any byte.
std::string RandomInput(std::mt19937_64& rng) {
  static const char* const kWords[] = {"2023-06-15", "6/15/23", "June", "Thu,", "15,", "2023", "date", "n1", "n5",
                                       "ball 1",     "\"",      ",",    ";",    "\t",  " ",   "-",    "\n", "\r\n",
                                       "7",          "21",      "39",   "40",   "0",   "13/45/2023", "payoff history"};
  std::uniform_int_distribution<int> length(0, 60);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> rare(0, 20);
  std::string out;
  for (int i = length(rng); i > 0; --i) {
    if (rare(rng) == 0) {
      out.push_back(static_cast<char>(byte(rng)));
    } else {
      out += kWords[pick(rng)];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  long max_seconds = -1;
  long runs = -1;
  bool replayed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      max_seconds = std::atol(arg.c_str() + 16);
    } else if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) RunFile(entry.path());
      replayed = true;
    } else {
      RunFile(arg);
      replayed = true;
    }
  }
  if (replayed && max_seconds < 0 && runs <= 0) return 0;
  if (max_seconds < 0 && runs < 0) runs = 10000;
  std::mt19937_64 rng(std::random_device{}());
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (; runs < 0 || done < runs; ++done) {
    if (max_seconds >= 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(max_seconds)) break;
    const std::string input = RandomInput(rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  std::printf("fuzz_table_reader: %ld inputs, no violation\n", done);
  return 0;
}
#endif
