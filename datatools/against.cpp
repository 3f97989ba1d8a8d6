/*
 * Reads a results table and Drova.TXT with the same table reader, keys the drawings of both by
 * date and compares the two maps. Findings are gathered with their file and line, sorted, and
 * printed once both directions have been walked, so the summary's counters are complete by then.
 * The table is opened first: when both files are unreadable, the table's error is the one shown.
 * The exit status and the words "they agree" come from the same test.
 */
#include "datatools/against.h"

#include <algorithm>
#include <map>
#include <vector>

#include "datatools/importer.h"
#include "datatools/table_reader.h"
#include "datatools/winning_merge.h"
#include "machine/failure.h"

namespace korvanda::datatools {

namespace {

struct Line {
  std::string file;
  int line = 0;
  std::string text;
};

// The map points into the vector, so the vector must outlive it and must not grow. emplace leaves
// an existing key alone: of a repeated date the first drawing stays.
std::map<Date, const SourceDrawing*> ByDate(const std::vector<SourceDrawing>& drawings) {
  std::map<Date, const SourceDrawing*> out;
  for (const SourceDrawing& d : drawings) out.emplace(d.date, &d);
  return out;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunAgainst(const machine::FileSystem& files, const AgainstOptions& options, ToolIo& io) {
  const std::string label = options.table == "-" ? "(standard input)" : options.table;
  std::string table_text, drova_text;
  try {
    table_text = options.table == "-" ? io.read_stdin() : ReadPath(options.table);
  } catch (const machine::Failure& f) {
    io.err << "korvanda-check: " << options.table << ": " << f.what() << "\n";
    return kExitUsage;
  }
  try {
    drova_text = files.ReadAll("Drova.TXT");
  } catch (const machine::Failure& f) {
    io.err << "korvanda-check: " << InFolder(f.what(), io) << "\n";
    return kExitUsage;
  }
  const TableReading table = ReadTable(table_text, {options.order, io.today, options.drawing});
  // Drova.TXT's own lines, month first as it writes them; a line the
  // program cannot read is plain korvanda-check's to name.
  const TableReading history = ReadTable(drova_text, {DateOrder::MonthDayYear, {}, {}});

  std::vector<Line> lines;
  for (const Note& n : table.notes) lines.push_back({label, 0, n.text});
  for (const DrawHole& h : table.holes) lines.push_back({label, h.line, HoleText(h, label)});
  for (const Refusal& r : table.refused) lines.push_back({label, r.line, r.reason});
  const auto theirs = ByDate(table.drawings);
  const auto ours = ByDate(history.drawings);
  std::size_t both = 0, order_only = 0, only_table = 0, only_ours = 0, differ = 0;
  for (const auto& [date, d] : theirs) {
    const auto o = ours.find(date);
    if (o == ours.end()) {
      ++only_table;
      lines.push_back({label, d->line, ShortDate(date) + " " + Dashed(d->numbers) + " is not in Drova.TXT"});
      continue;
    }
    ++both;
    if (!SameNumbers(d->numbers, o->second->numbers)) {
      ++differ;
      lines.push_back({label, d->line,
                       ShortDate(date) + " is " + Dashed(d->numbers) + " here, " + Dashed(o->second->numbers) +
                           " in Drova.TXT (line " + std::to_string(o->second->line) + ")"});
    } else if (d->numbers != o->second->numbers) {
      // Reached when the sets are equal but the sequences are not: 1-2-3-4-5 against 5-4-3-2-1
      // adds to both and order_only, and the two still agree.
      ++order_only;
    }
  }
  if (!theirs.empty()) {
    const Date first = theirs.begin()->first, last = theirs.rbegin()->first;
    // Days outside the table's first and last date are passed over: a table of June 1 to June 30
    // says nothing about a July 1 in Drova.TXT.
    for (auto o = ours.lower_bound(first); o != ours.end() && o->first <= last; ++o) {
      if (theirs.count(o->first)) continue;
      ++only_ours;
      lines.push_back({"Drova.TXT", o->second->line,
                       ShortDate(o->first) + " " + Dashed(o->second->numbers) + " is not in " + label});
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [&label](const Line& a, const Line& b) {
    return a.file != b.file ? a.file == label : a.line < b.line;
  });
  for (const Line& l : lines) {
    io.out << InFolder(l.file, io);
    if (l.line > 0) io.out << ':' << l.line;
    io.out << ": " << Worded(l.text, io) << "\n";
  }
  io.out << "korvanda-check: Drova.TXT against " << label << ": " << Counted(both, "day", "days") << " in both";
  if (order_only) io.out << " (" << order_only << " in another order only)";
  io.out << ", " << only_table << " only in " << label << ", " << only_ours << " only in Drova.TXT, " << differ
         << " with other numbers";
  if (!table.refused.empty()) io.out << ", " << Counted(table.refused.size(), "row", "rows") << " refused";
  if (!table.date_order.empty()) io.out << "; " << table.date_order;
  // Notes and draw holes are printed above but leave the status alone; a refused row does not, as
  // its day could not be compared.
  const bool agree = only_table == 0 && only_ours == 0 && differ == 0 && table.refused.empty();
  io.out << (agree ? "; they agree\n" : "\n");
  return agree ? kExitClean : kExitFound;
}

}  // namespace korvanda::datatools
