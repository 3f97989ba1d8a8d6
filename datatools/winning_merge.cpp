/*
 * Merges incoming drawings into the old bytes of Drova.TXT and answers with edits, counts and
 * conflicts; nothing is written here. The drawing lines above the payoff marker are gathered and
 * indexed by date, and PlanMerge weighs the incoming drawings against them through the callbacks
 * in kWinningSides. One walk over the old lines, in file order, then turns the plan into edits.
 * Replacements are found by zero-based line index, which ties the plan to this one split of the
 * text.
 */
#include "datatools/winning_merge.h"

#include <algorithm>
#include <map>

#include "data/file_rules.h"
#include "data/text_pieces.h"
#include "datatools/merge_plan.h"

namespace korvanda::datatools {

namespace {

// Heads a file that is new or has no lines. Dates take eight characters and two spaces follow, so
// the numbers WinningLine writes start under the W of WINNING.
constexpr std::string_view kNewHeading[] = {"VELOR DROVA - WINNING NUMBERS", "", "DATE      WINNING NUMBERS",
                                            "--------  ---------------"};

// A drawing line of the file as the program takes it: the third character a
// slash, a readable MM/DD/YY date, the numbers after it.
struct OldDrawing {
  std::size_t line = 0;
  Date date;
  std::vector<int> numbers;  // none when a piece is no number: then the day is never the same
  std::string_view written;  // the numbers as the line has them
};

std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> out;
  bool readable = true;
  data::ForEachNumberPiece(text, data::SeparatedBy{"- ,"}, [&](std::string_view piece) {
    const std::optional<int> v = data::NumberOf(piece);
    readable = readable && v.has_value();
    out.push_back(v.value_or(0));
    return true;
  });
  // One unreadable piece empties the list: the 0 put in its place would otherwise pass for a
  // number and the day would be compared on false values.
  if (!readable) out.clear();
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

namespace {

const MergeSides<Incoming, OldDrawing> kWinningSides = {
    .date = [](const Incoming& in) { return in.drawing.date; },
    .line = [](const Incoming& in) { return in.drawing.line; },
    .same = [](const Incoming& a, const Incoming& b) { return SameNumbers(a.drawing.numbers, b.drawing.numbers); },
    .same_as_old = [](const OldDrawing& o,
                      const Incoming& in) { return !o.numbers.empty() && SameNumbers(o.numbers, in.drawing.numbers); },
    .old_line = [](const OldDrawing& o) { return o.line; },
    .twice =
        [](const Incoming& in, const Incoming& earlier) {
          return ShortDate(in.drawing.date) + " is also at " + earlier.file + ":" +
                 std::to_string(earlier.drawing.line) + " as " + Dashed(earlier.drawing.numbers) + ", here as " +
                 Dashed(in.drawing.numbers);
        },
    .differs =
        [](const OldDrawing& o, const Incoming& in) {
          return ShortDate(in.drawing.date) + " is in Drova.TXT at line " + std::to_string(o.line + 1) + " as " +
                 (o.numbers.empty() ? std::string(data::TrimRight(o.written)) : Dashed(o.numbers)) + ", here as " +
                 Dashed(in.drawing.numbers) + " (--replace takes this one)";
        },
};

}  // namespace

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
    if (const auto date = ReadShortDate(item)) {
      std::string_view written = item.substr(8);
      while (!written.empty() && written.front() == ' ') written.remove_prefix(1);
      drawings.push_back({i, *date, NumbersOf(written), written});
    }
  }
  std::map<Date, const OldDrawing*> by_date;
  // The map points into drawings, which must not grow from here on. emplace keeps the first entry,
  // so of two old lines with one date the upper one is compared.
  for (const OldDrawing& d : drawings) by_date.emplace(d.date, &d);

  MergePlan<Incoming> plan = PlanMerge(incoming, by_date, options.replace, kWinningSides);
  r.counts = plan.counts;
  r.conflicts = std::move(plan.conflicts);

  const std::string& end = old.line_end;
  const auto line_for = [&options](const Incoming* in) {
    return WinningLine(in->drawing.date, in->drawing.numbers, options.sorted);
  };
  const auto add_newer_than = [&](const Date* than) {
    plan.AddNewerThan(than, [&](const Incoming* in) { r.edits.Add(line_for(in), end); });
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
      if (i > 0 && !plan.AllPlaced()) r.edits.EndLastLine(end);
      add_newer_than(nullptr);
    }
    if (d < drawings.size() && drawings[d].line == i) {
      // Newer drawings go in ahead of this old one: between 06/15/23 and 06/13/23, an incoming
      // 06/14/23 is added when the walk reaches 06/13/23.
      add_newer_than(&drawings[d].date);
      if (const auto rep = plan.replacing.find(i); rep != plan.replacing.end()) {
        r.edits.Remove(old.lines[i]);
        // The new line takes the old line's own ending, so a last line without a line break stays
        // without one.
        r.edits.Add(line_for(rep->second), std::string(old.lines[i].end));
      } else {
        r.edits.Keep(old.lines[i]);
      }
      ++d;
      // What is still unplaced follows the last old drawing directly. That drawing may end the
      // file without a line break, hence EndLastLine first.
      if (d == drawings.size() && !plan.AllPlaced()) {
        r.edits.EndLastLine(end);
        add_newer_than(nullptr);
      }
      continue;
    }
    r.edits.Keep(old.lines[i]);
  }
  // Reached with drawings unplaced when insert_at equals the number of lines, an index the loop
  // does not visit.
  if (!plan.AllPlaced()) {
    r.edits.EndLastLine(end);
    add_newer_than(nullptr);
  }
  return r;
}

}  // namespace korvanda::datatools
