/*
 * Reads pre-test days from text and merges them into the bytes of PreDrova.TXT as a list of edits.
 * ReadDayLine sorts a single line into a kind with its value or a reason; ReadPretestDays uses it
 * to build and check incoming days, and MergePretest uses it again to learn what the file's own
 * days hold. PlanMerge then decides what happens to the incoming days, and one pass over the old
 * lines turns that plan into kept, removed and added lines. Lines of the file that belong to no
 * replaced day are kept as they stand.
 */
#include "datatools/pretest_merge.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "data/file_rules.h"
#include "datatools/line_edits.h"
#include "datatools/merge_plan.h"

namespace korvanda::datatools {

namespace {

namespace rules = data::rules;
using rules::kPretestNames;

// A pre-test line as the tools write it: the name, the word, a colon.
std::string PretestHead(std::size_t kind) { return std::string(rules::kPretestHeads[kind]); }

std::string Upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: toupper is undefined for a negative char, which a byte
  // above 127 can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlankLine(std::string_view s) { return Trimmed(s).empty(); }

std::optional<Date> DateLine(std::string_view line) {
  const std::string_view t = Trimmed(line);
  // A date line has to start with a letter, so a line of figures cannot open a day by accident.
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t.front()))) return std::nullopt;
  return ReadDate(t, DateOrder::MonthDayYear).date;
}

// One line of a day: what it sets, or why it cannot.
struct DayLine {
  // None is a line to skip, such as a blank one or a heading without digits. Unknown has digits
  // but fits no other kind, so it is refused in case it holds data.
  enum class Kind { None, Date, Machine, BallSet, Pretest, Unknown } kind = Kind::None;
  Date date;
  int value = 0;  // the machine, the set's letter, the pre-test's number
  std::vector<int> numbers;
  std::string reason;
};

DayLine ReadDayLine(std::string_view line, const std::optional<Date>& today) {
  DayLine d;
  const std::string_view t = Trimmed(line);
  if (t.empty()) return d;
  const std::string up = Upper(t);
  if (std::isalpha(static_cast<unsigned char>(up.front()))) {
    const DateReading r = ReadDate(t, DateOrder::MonthDayYear);
    // With neither a date nor a reason the line only began with a letter, as a machine line may,
    // and the tests below get their turn.
    if (r.date || !r.reason.empty()) {
      d.kind = DayLine::Kind::Date;
      if (r.date) {
        d.date = *r.date;
        d.reason = CheckDate(*r.date, today);
      } else {
        d.reason = r.reason;
      }
      return d;
    }
  }
  if (rules::IsMachineItem(up)) {
    d.kind = DayLine::Kind::Machine;
    const std::string_view m = Trimmed(std::string_view(up).substr(rules::kMachineWord.size()));
    // Exactly one character from 1 to 3 passes, so "12" is refused and not read as machine 1.
    if (m.size() == 1 && m[0] >= '1' && m[0] <= '3') {
      d.value = m[0] - '0';
    } else {
      d.reason = "machine " + Shortened(m) + " is not 1, 2 or 3";
    }
    return d;
  }
  if (const std::size_t set = up.find(rules::kSetWord); set != std::string::npos) {
    d.kind = DayLine::Kind::BallSet;
    const std::string_view s = Trimmed(std::string_view(up).substr(set + rules::kSetWord.size()));
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'F') {
      // The letter itself is stored as its character code, and callers cast it back to char. That
      // leaves 0 free to mean no ball set.
      d.value = s[0];
    } else if (s.size() == 1 && s[0] >= 'G' && s[0] <= 'I') {
      d.reason = std::string("ball set ") + s[0] + " is in no chart (the charts offer A to F)";
    } else {
      d.reason = "ball set " + Shortened(s) + " is not a letter A to F";
    }
    return d;
  }
  if (rules::Holds(up, rules::kPretestWord)) {
    // The kind is also the index into a day's pretests, where 1 to 5 are used. On 0 the line falls
    // through to the digit test at the end.
    if (const int k = rules::PretestKindOf(up); k != 0) {
      d.kind = DayLine::Kind::Pretest;
      d.value = k;
      const std::size_t colon = t.find(':');
      // Without a colon the list is empty, and CheckNumbers judges that as it does other lists.
      // The numbers are cut from t, not from the upper-case copy.
      const std::string_view numbers = colon == std::string_view::npos ? std::string_view{} : t.substr(colon + 1);
      std::vector<std::string_view> texts;
      std::size_t i = 0;
      const auto cuts = [](char c) { return c == ' ' || c == '\t' || c == '-' || c == ','; };
      // Runs of separators count as one, so "03-11, 20" gives 03, 11 and 20.
      while (i < numbers.size()) {
        while (i < numbers.size() && cuts(numbers[i])) ++i;
        const std::size_t start = i;
        while (i < numbers.size() && !cuts(numbers[i])) ++i;
        if (i > start) texts.push_back(numbers.substr(start, i - start));
      }
      d.reason = CheckNumbers(texts, d.numbers);
      if (!d.reason.empty()) d.reason = PretestHead(static_cast<std::size_t>(k)) + " " + d.reason;
      return d;
    }
  }
  if (std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    d.kind = DayLine::Kind::Unknown;
    d.reason = "not a date, machine, ball set or pre-test line";
  }
  return d;
}

std::string TwoDigits(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The remainder by 100 bounds the output at a hyphen and two digits for numbers that are not
    // negative: 3 and 11 become "03-11".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s%02d", i ? "-" : "", numbers[i] % 100);
    out += buf;
  }
  return out;
}

}  // namespace

// The line number is left out, since it tells where a day stands and not what it holds.
bool PretestDay::SameAs(const PretestDay& other) const {
  if (date != other.date || machine != other.machine || ball_set != other.ball_set) return false;
  for (std::size_t k = 1; k <= 5; ++k) {
    if (!SameNumbers(pretests[k], other.pretests[k])) return false;
  }
  return true;
}

PretestReading ReadPretestDays(std::string_view text, const std::optional<Date>& today) {
  PretestReading out;
  const SplitText split = SplitLines(text);
  std::optional<PretestDay> day;
  bool day_bad = false;
  // Closes the open day, if there is one. A day without a machine and without a ball set is
  // refused once, for the machine, because day_bad is set in between. Missing pre-tests are no
  // ground for refusal.
  const auto finish = [&] {
    if (!day) return;
    if (!day_bad && day->machine == 0) {
      out.refused.push_back({day->line, "the day has no " + std::string(rules::kMachineWord) + " line"});
      day_bad = true;
    }
    if (!day_bad && day->ball_set == 0) {
      out.refused.push_back({day->line, "the day has no " + std::string(rules::kBallSetName) + " line"});
      day_bad = true;
    }
    if (!day_bad) out.days.push_back(*day);
    day.reset();
  };
  for (std::size_t i = 0; i < split.lines.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    const std::string_view line = split.lines[i].text;
    if (rules::Holds(line, rules::kPayoffMarker)) break;
    const DayLine d = ReadDayLine(line, today);
    if (d.kind == DayLine::Kind::None) continue;
    if (d.kind == DayLine::Kind::Date) {
      finish();
      // The day is opened even when its date is bad. Its lines then belong to a day that is
      // dropped, instead of each being refused for having no date before it.
      day = PretestDay{};
      day->line = n;
      day->date = d.date;
      day_bad = !d.reason.empty();
      if (day_bad) out.refused.push_back({n, d.reason});
      continue;
    }
    if (!day) {
      out.refused.push_back({n, d.reason.empty() ? "no date line before this line" : d.reason});
      continue;
    }
    std::string reason = d.reason;
    if (reason.empty()) {
      if (d.kind == DayLine::Kind::Machine) {
        if (day->machine) reason = "a second " + std::string(rules::kMachineWord) + " line for the day";
        // A second line overwrites the first value, which does no harm because the reason set
        // above marks the day bad and finish drops it.
        day->machine = d.value;
      } else if (d.kind == DayLine::Kind::BallSet) {
        if (day->ball_set) reason = "a second " + std::string(rules::kBallSetName) + " line for the day";
        day->ball_set = static_cast<char>(d.value);
      } else if (d.kind == DayLine::Kind::Pretest) {
        auto& slot = day->pretests[static_cast<std::size_t>(d.value)];
        if (!slot.empty())
          reason = "a second " + std::string(kPretestNames[static_cast<std::size_t>(d.value)]) + " " +
                   std::string(rules::kPretestWord) + " line for the day";
        slot = d.numbers;
      }
    }
    if (!reason.empty()) {
      // The day is marked bad but reading goes on, so further bad lines of the same day are listed
      // in the same run.
      out.refused.push_back({n, reason});
      day_bad = true;
    }
  }
  // No date line follows the last day, so it has to be closed here.
  finish();
  return out;
}

std::vector<std::string> PretestLines(const PretestDay& day) {
  std::vector<std::string> out = {PretestDateLine(day.date),
                                  std::string(rules::kMachineWord) + " " + std::to_string(day.machine),
                                  std::string(rules::kBallSetHead) + day.ball_set};
  for (std::size_t k = 1; k <= 5; ++k) {
    if (!day.pretests[k].empty()) out.push_back(PretestHead(k) + " " + TwoDigits(day.pretests[k]));
  }
  return out;
}

MergeResult MergePretest(std::string_view old_bytes, bool exists, const std::vector<IncomingDay>& incoming,
                         bool replace) {
  MergeResult r;
  const SplitText old = SplitLines(old_bytes);
  // The days of the file: each from its date line to the next.
  struct Block {
    // Line indexes from 0, with both ends one past the last line. content_end stops before the
    // blank lines that separate this day from the next.
    std::size_t start = 0, content_end = 0, end = 0;
    PretestDay day;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < old.lines.size(); ++i) {
    if (const auto date = DateLine(old.lines[i].text)) {
      if (!blocks.empty()) blocks.back().end = i;
      Block b;
      b.start = i;
      b.day.date = *date;
      blocks.push_back(b);
    }
  }
  if (!blocks.empty()) blocks.back().end = old.lines.size();
  for (Block& b : blocks) {
    b.content_end = b.end;
    while (b.content_end > b.start + 1 && IsBlankLine(old.lines[b.content_end - 1].text)) --b.content_end;
    for (std::size_t i = b.start + 1; i < b.content_end; ++i) {
      // No today is passed, and the reasons are ignored: the file's days are compared, not
      // checked. A machine that cannot be read stays 0 and so differs from an incoming one of 1 to
      // 3.
      const DayLine d = ReadDayLine(old.lines[i].text, std::nullopt);
      if (d.kind == DayLine::Kind::Machine) b.day.machine = d.value;
      if (d.kind == DayLine::Kind::BallSet) b.day.ball_set = static_cast<char>(d.value);
      if (d.kind == DayLine::Kind::Pretest) b.day.pretests[static_cast<std::size_t>(d.value)] = d.numbers;
    }
  }
  std::map<Date, const Block*> by_date;
  // The map points into blocks, so blocks must not grow from here on. Of two days with one date,
  // emplace keeps the first.
  for (const Block& b : blocks) by_date.emplace(b.day.date, &b);

  const MergeSides<IncomingDay, Block> sides = {
      .date = [](const IncomingDay& in) { return in.day.date; },
      .line = [](const IncomingDay& in) { return in.day.line; },
      .same = [](const IncomingDay& a, const IncomingDay& b) { return a.day.SameAs(b.day); },
      .same_as_old = [](const Block& o, const IncomingDay& in) { return o.day.SameAs(in.day); },
      .old_line = [](const Block& o) { return o.start; },
      .twice =
          [](const IncomingDay& in, const IncomingDay& earlier) {
            return PretestDateLine(in.day.date) + " is also at " + earlier.file + ":" +
                   std::to_string(earlier.day.line) + " with other machine, set or pre-tests";
          },
      .differs =
          [](const Block& o, const IncomingDay& in) {
            // start counts from 0 and the message from 1.
            return PretestDateLine(in.day.date) + " is in PreDrova.TXT at line " + std::to_string(o.start + 1) +
                   " with other machine, set or pre-tests (--replace takes this one)";
          },
  };
  MergePlan<IncomingDay> plan = PlanMerge(incoming, by_date, replace, sides);
  r.counts = plan.counts;
  r.conflicts = std::move(plan.conflicts);

  const std::string& end = old.line_end;
  const auto add_newer_than = [&](const Date* than) {
    plan.AddNewerThan(than, [&](const IncomingDay* in) {
      for (std::string& line : PretestLines(in->day)) r.edits.Add(std::move(line), end);
      // The blank line after a day separates it from the one that follows.
      r.edits.Add("", end);
    });
  };
  // An empty file is treated like a missing one: it gets the heading, then the days, newest first.
  if (!exists || old.lines.empty()) {
    r.edits.Add("VELOR DROVA - DRAWING DAYS", end);
    r.edits.Add("", end);
    add_newer_than(nullptr);
    return r;
  }
  std::size_t b = 0;
  for (std::size_t i = 0; i < old.lines.size(); ++i) {
    if (b < blocks.size() && blocks[b].start == i) {
      // Newer days go in before this one is kept or replaced. With 05/03 and 05/01 in the file, an
      // incoming 05/02 is passed over at 05/03 and placed at 05/01.
      add_newer_than(&blocks[b].day.date);
      if (const auto rep = plan.replacing.find(i); rep != plan.replacing.end()) {
        for (std::size_t k = i; k < blocks[b].content_end; ++k) r.edits.Remove(old.lines[k]);
        for (std::string& line : PretestLines(rep->second->day)) r.edits.Add(std::move(line), end);
        // Steps to the last removed line, since the loop adds one. The blank lines after the day
        // are then kept, so the spacing stays as it was.
        i = blocks[b].content_end - 1;
        ++b;
        continue;
      }
      ++b;
    }
    r.edits.Keep(old.lines[i]);
  }
  // What is left is older than the days it was compared with, or the file has no days, so it goes
  // at the end. The last line must get its line end first, or the first added line would run on
  // from it.
  if (!plan.AllPlaced()) {
    r.edits.EndLastLine(end);
    // A blank line between the file's last day and the first one added.
    if (!IsBlankLine(old.lines.back().text)) r.edits.Add("", end);
    add_newer_than(nullptr);
  }
  return r;
}

}  // namespace korvanda::datatools
