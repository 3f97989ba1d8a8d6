#include "datatools/winning_merge.h"

#include <algorithm>
#include <map>

#include "data/file_rules.h"
#include "data/text_pieces.h"

namespace korvanda::datatools {

namespace {

constexpr std::string_view kNewHeading[] = {"VELOR DROVA - WINNING NUMBERS", "", "DATE      WINNING NUMBERS",
                                            "--------  ---------------"};

// A drawing line of the file as the program takes it: the third character a
// slash, a readable MM/DD/YY date, the numbers after it.
struct OldDrawing {
  std::size_t line = 0;
  Date date;
  std::vector<int> numbers;
};

std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> out;
  data::ForEachNumberPiece(text, data::SeparatedBy{"- ,"}, [&out](std::string_view piece) {
    int v = 0;
    for (char c : piece) v = data::IsDigit(c) ? v * 10 + (c - '0') : -1000;
    out.push_back(v);
    return true;
  });
  return out;
}

}  // namespace

std::string Dashed(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += '-';
    out += std::to_string(numbers[i]);
  }
  return out;
}

bool SameNumbers(std::vector<int> a, std::vector<int> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

std::string WinningLine(const Date& date, std::vector<int> numbers, bool sorted) {
  if (sorted) std::sort(numbers.begin(), numbers.end());
  return ShortDate(date) + "  " + Dashed(numbers);
}

MergeResult MergeWinning(std::string_view old_bytes, bool exists, const std::vector<Incoming>& incoming,
                         const MergeOptions& options) {
  MergeResult r;
  const SplitText old = SplitLines(old_bytes);
  std::vector<OldDrawing> drawings;
  std::size_t marker = old.lines.size();
  for (std::size_t i = 0; i < old.lines.size(); ++i) {
    const std::string_view t = old.lines[i].text;
    if (data::rules::Holds(t, data::rules::kPayoffMarker)) {
      marker = i;
      break;
    }
    std::string_view item = t;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (const auto date = ReadShortDate(item)) drawings.push_back({i, *date, NumbersOf(item.substr(8))});
  }
  std::map<Date, const OldDrawing*> by_date;
  for (const OldDrawing& d : drawings) by_date.emplace(d.date, &d);

  // What each incoming drawing does: added, already there, or it replaces a line.
  std::map<Date, const Incoming*> taken;
  std::map<std::size_t, const Incoming*> replacing;  // by old line
  for (const Incoming& in : incoming) {
    const SourceDrawing& d = in.drawing;
    const std::string here = Dashed(d.numbers);
    if (const auto t = taken.find(d.date); t != taken.end()) {
      if (SameNumbers(t->second->drawing.numbers, d.numbers)) {
        ++r.counts.already;
      } else {
        r.conflicts.push_back({in.file, d.line,
                               ShortDate(d.date) + " is also at " + t->second->file + ":" +
                                   std::to_string(t->second->drawing.line) + " as " +
                                   Dashed(t->second->drawing.numbers) + ", here as " + here});
      }
      continue;
    }
    if (const auto o = by_date.find(d.date); o != by_date.end()) {
      if (SameNumbers(o->second->numbers, d.numbers)) {
        ++r.counts.already;
        taken.emplace(d.date, &in);
      } else if (options.replace) {
        ++r.counts.replaced;
        taken.emplace(d.date, &in);
        replacing.emplace(o->second->line, &in);
      } else {
        r.conflicts.push_back({in.file, d.line,
                               ShortDate(d.date) + " is in Drova.TXT at line " + std::to_string(o->second->line + 1) +
                                   " as " + Dashed(o->second->numbers) + ", here as " + here +
                                   " (--replace takes this one)"});
      }
      continue;
    }
    taken.emplace(d.date, &in);
    ++r.counts.added;
  }
  std::vector<const Incoming*> added;
  for (const auto& [date, in] : taken) {
    if (!by_date.count(date)) added.push_back(in);
  }
  // Newest first.
  std::reverse(added.begin(), added.end());

  const std::string& end = old.line_end;
  const auto line_for = [&options](const Incoming* in) {
    return WinningLine(in->drawing.date, in->drawing.numbers, options.sorted);
  };
  std::size_t next = 0;  // of added
  const auto add_newer_than = [&](const Date* than) {
    while (next < added.size() && (than == nullptr || added[next]->drawing.date > *than)) {
      r.edits.Add(line_for(added[next]), end);
      ++next;
    }
  };
  if (!exists || old.lines.empty()) {
    for (const std::string_view h : kNewHeading) r.edits.Add(std::string(h), end);
    add_newer_than(nullptr);
    return r;
  }
  // Without drawing lines, new ones go after the last line of text before
  // the marker.
  std::size_t insert_at = marker;
  if (drawings.empty()) {
    while (insert_at > 0 && old.lines[insert_at - 1].text.find_first_not_of(" \t") == std::string_view::npos) {
      --insert_at;
    }
  }
  std::size_t d = 0;
  for (std::size_t i = 0; i < old.lines.size(); ++i) {
    if (drawings.empty() && i == insert_at) {
      if (i > 0 && next < added.size()) r.edits.EndLastLine(end);
      add_newer_than(nullptr);
    }
    if (d < drawings.size() && drawings[d].line == i) {
      add_newer_than(&drawings[d].date);
      if (const auto rep = replacing.find(i); rep != replacing.end()) {
        r.edits.Remove(old.lines[i]);
        r.edits.Add(line_for(rep->second), std::string(old.lines[i].end));
      } else {
        r.edits.Keep(old.lines[i]);
      }
      ++d;
      if (d == drawings.size() && next < added.size()) {
        r.edits.EndLastLine(end);
        add_newer_than(nullptr);
      }
      continue;
    }
    r.edits.Keep(old.lines[i]);
  }
  if (next < added.size()) {
    r.edits.EndLastLine(end);
    add_newer_than(nullptr);
  }
  return r;
}

}  // namespace korvanda::datatools
