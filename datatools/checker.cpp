#include "datatools/checker.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdint>
#include <optional>

#include "data/drawings.h"
#include "data/text_pieces.h"
#include "datatools/dates.h"
#include "datatools/table_reader.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::datatools {

namespace {

constexpr std::string_view kDrova = "Drova.TXT";
constexpr std::string_view kPreDrova = "PreDrova.TXT";
constexpr std::array<std::string_view, 12> kMonthNames = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                                          "MAY",     "JUNE",     "JULY",      "AUGUST",
                                                          "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Line numbers of offsets into a text.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (text[i] == '\n' || text[i] == '\r') starts_.push_back(i + 1);
    }
  }
  // Offsets asked for mostly go forward: the search starts where the last ended.
  int Of(const char* p) const {
    if (p == nullptr) return static_cast<int>(starts_.size());
    const std::size_t offset = static_cast<std::size_t>(p - text_.data());
    if (starts_[cursor_] > offset) cursor_ = 0;
    while (cursor_ + 1 < starts_.size() && starts_[cursor_ + 1] <= offset) ++cursor_;
    return static_cast<int>(cursor_ + 1);
  }
  std::string_view Line(int n) const {
    const std::size_t start = starts_[static_cast<std::size_t>(n - 1)];
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    return text_.substr(start, end - start);
  }
  int count() const { return static_cast<int>(starts_.size()); }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
  mutable std::size_t cursor_ = 0;
};

// The pieces of a text, as many as a line can sensibly hold.
struct PieceList {
  static constexpr std::size_t kMost = 16;
  std::array<std::string_view, kMost> items{};
  std::size_t count = 0;
  std::size_t more = 0;  // past kMost
  std::size_t size() const { return count + more; }
};

std::string Joined(const PieceList& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.count; ++i) out += (i ? " " : "") + std::string(pieces.items[i]);
  if (pieces.more) out += " ...";
  return out;
}


bool HoldsAt(std::string_view item, std::size_t i, std::string_view name) {
  if (item.size() - i < name.size()) return false;
  for (std::size_t k = 1; k < name.size(); ++k) {
    if (item[i + k] != name[k]) return false;
  }
  return true;
}

bool Contains(std::string_view item, std::string_view needle) {
  for (std::size_t i = 0; i + needle.size() <= item.size(); ++i) {
    if (item[i] == needle[0] && HoldsAt(item, i, needle)) return true;
  }
  return false;
}

// Five different numbers 1-39 of one or two digits, between dashes or
// blanks: the usual numbers, which the program reads as they look.
bool UsualFive(std::string_view s, std::array<std::uint8_t, 5>& five) {
  std::size_t n = 0;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '-')) ++i;
    if (i == s.size()) return n == 5;
    if (n == 5 || !data::IsDigit(s[i])) return false;
    int v = s[i++] - '0';
    if (i < s.size() && data::IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
    if (i < s.size() && s[i] != ' ' && s[i] != '-') return false;
    if (v < 1 || v > 39 || (seen >> v & 1U)) return false;
    seen |= std::uint64_t{1} << v;
    five[n++] = static_cast<std::uint8_t>(v);
  }
}

// The first month name, in calendar order, that the item holds; -1 for none.
int MonthIn(std::string_view item) {
  int found = 12;
  const auto take = [&](std::size_t i, int m) {
    if (m < found && HoldsAt(item, i, kMonthNames[static_cast<std::size_t>(m)])) found = m;
  };
  for (std::size_t i = 0; i + 3 <= item.size(); ++i) {
    switch (item[i]) {
      case 'J': take(i, 0); take(i, 5); take(i, 6); break;
      case 'F': take(i, 1); break;
      case 'M': take(i, 2); take(i, 4); break;
      case 'A': take(i, 3); take(i, 7); break;
      case 'S': take(i, 8); break;
      case 'O': take(i, 9); break;
      case 'N': take(i, 10); break;
      case 'D': take(i, 11); break;
      default: break;
    }
  }
  return found == 12 ? -1 : found;
}

// What is wrong with numbers as the program will take them (pieces of one
// or two characters): other than five, outside 1-39, or twice.
std::string NumbersFault(const PieceList& pieces) {
  std::array<bool, 40> seen{};
  for (std::size_t i = 0; i < pieces.count; ++i) {
    const std::string_view p = pieces.items[i];
    int v = 0;
    for (char c : p) v = data::IsDigit(c) && v >= 0 ? v * 10 + (c - '0') : -1;
    if (v < 1 || v > 39) return Shortened(p) + " is not a number between 1 and 39";
    if (seen[static_cast<std::size_t>(v)]) return std::to_string(v) + " is there twice";
    seen[static_cast<std::size_t>(v)] = true;
  }
  if (pieces.size() != 5) {
    return std::to_string(pieces.size()) + (pieces.size() == 1 ? " number" : " numbers") + " where a drawing has 5";
  }
  return {};
}

PieceList Pieces(std::string_view text, std::string_view separators) {
  PieceList out;
  data::ForEachNumberPiece(text, data::SeparatedBy{separators}, [&out](std::string_view p) {
    if (out.count < PieceList::kMost) {
      out.items[out.count++] = p;
    } else {
      ++out.more;
    }
    return true;
  });
  return out;
}

struct Winning {
  std::string line;  // the WINUMS.DTA line without its line end
  int source_line = 0;
  std::optional<Date> date;
  bool charted = false;  // its day is in PreDrova.TXT under a set A-F
};

class Checker {
 public:
  CheckResult Run(std::string_view drova, std::string_view predrova) {
    CheckWinning(platform::TextBeforeCtrlZ(drova));
    CheckPretest(predrova);
    return std::move(result_);
  }

 private:
  void Add(std::string_view file, int line, std::string message) {
    result_.findings.push_back({std::string(file), line, std::move(message)});
  }

  void CheckWinning(std::string_view text) {
    const Lines lines(text);
    if (text.empty()) {
      Add(kDrova, 1, "the file is empty: the program stops with an error at start-up");
      return;
    }
    platform::ItemReader items(text);
    std::map<Date, int> dates;  // first line of each
    std::optional<Date> previous;
    int previous_line = 0;
    bool short_item = false;
    std::string expected;
    const char* marker = nullptr;
    do {
      const std::string_view item = items.Next();
      const int line = lines.Of(item.data());
      if (item.find("payoff history") != std::string_view::npos) {
        marker = item.data();
        break;
      }
      if (item.size() < 3 || item[2] != '/') {
        SkippedLooksLikeDrawing(item, line);
        continue;
      }
      const std::string_view drawing = data::TrimRight(item);
      if (drawing.size() < 8) {
        Add(kDrova, line, "a drawing item shorter than 8 characters: the program stops with an error at start-up");
        short_item = true;
        continue;
      }
      Winning w;
      w.source_line = line;
      w.line = std::string(drawing.substr(0, 9)) + data::NormaliseNumbers(drawing.substr(8));
      expected += w.line + "\r\n";
      const std::string_view entry = data::TrimRight(w.line);
      const std::string_view date_text = entry.substr(0, 8);
      const PieceList pieces = Pieces(entry.size() > 9 ? entry.substr(9) : std::string_view{}, " ");
      const std::string fault = NumbersFault(pieces);
      w.date = ReadShortDate(date_text);
      const bool has_commas = lines.Line(line).find(',') != std::string_view::npos;
      if (!w.date) {
        std::string m = "the program reads the date as " + std::string(date_text) + ", which is not a date";
        if (drawing.size() > 9 && drawing[5] == '/' && data::IsDigit(drawing[8]) && data::IsDigit(drawing[9])) {
          m += " (a four-digit year: write MM/DD/YY)";
        }
        Add(kDrova, line, m);
      } else if (!fault.empty()) {
        std::string m = "the program reads " + std::string(date_text) + " with " + Joined(pieces) + ": " + fault;
        if (drawing.size() > 9 && drawing[5] == '/' && data::IsDigit(drawing[8])) m += " (a four-digit year: write MM/DD/YY)";
        if (has_commas) m += " (a comma ends the item: separate the numbers with dashes)";
        Add(kDrova, line, m);
      }
      if (w.date) {
        if (const auto seen = dates.find(*w.date); seen != dates.end()) {
          Add(kDrova, line, std::string(date_text) + " is there twice (also line " + std::to_string(seen->second) + ")");
        } else {
          dates.emplace(*w.date, line);
          if (previous && *w.date > *previous) {
            Add(kDrova, line,
                std::string(date_text) + " is out of order: newer than " + ShortDate(*previous) + " on line " +
                    std::to_string(previous_line) + " above it (newest first)");
          }
        }
        previous = w.date;
        previous_line = line;
      }
      winning_.push_back(std::move(w));
    } while (!items.AtEnd());
    result_.drawings = static_cast<int>(winning_.size());
    for (std::size_t i = 0; i < winning_.size(); ++i) {
      const std::string key = winning_[i].line.substr(0, 8);
      by_date_.emplace(key, i);
    }
    if (!short_item) {
      winums_ = data::ConvertWinningText(text);
      if (winums_ != expected) Add(kDrova, 0, "korvanda-check reads this file otherwise than the program; please report it");
    }
    if (marker != nullptr) AfterMarker(text, lines, lines.Of(marker));
  }

  // An item the program skips that a person would take for a drawing: a
  // date first, then numbers.
  void SkippedLooksLikeDrawing(std::string_view item, int line) {
    if (item.empty() || !data::IsDigit(item.front())) return;
    const std::size_t blank = item.find_first_of(" \t");
    const std::string_view first = item.substr(0, blank);
    const DateReading r = ReadDate(first, DateOrder::MonthDayYear);
    if (!r.date && r.reason.empty()) return;
    std::string m = "the program skips this line: its date " + Shortened(first) + " is not MM/DD/YY";
    if (r.date) m += " (write " + ShortDate(*r.date) + ")";
    Add(kDrova, line, m);
  }

  void AfterMarker(std::string_view text, const Lines& lines, int marker_line) {
    // The rest of the file from the line after the marker, read as a table.
    if (marker_line >= lines.count()) return;
    const std::string_view after = lines.Line(marker_line + 1);
    const std::string_view rest = text.substr(static_cast<std::size_t>(after.data() - text.data()));
    std::string unmarked(rest);
    // A second marker below must not stop the look.
    for (std::size_t at = unmarked.find("payoff history"); at != std::string::npos; at = unmarked.find("payoff history")) {
      unmarked[at] = 'P';
    }
    const TableReading t = ReadTable(unmarked, {});
    if (t.drawings.empty()) return;
    const int first = marker_line + t.drawings.front().line;
    Add(kDrova, first,
        std::to_string(t.drawings.size()) + (t.drawings.size() == 1 ? " line" : " lines") +
            " after \"payoff history\" (line " + std::to_string(marker_line) + ")" +
            (t.drawings.size() == 1 ? " looks" : " look") + " like drawings; the program reads nothing after that line");
  }

  // PreDrova.TXT as the count table's reader takes it: in capitals, item by
  // item, date, machine, ball set and pre-test in this order.
  void CheckPretest(std::string_view raw) {
    std::string text(platform::TextBeforeCtrlZ(raw));
    data::ToCapitals(text);
    const Lines lines(text);
    int machine = 1;
    int set = 7;
    std::string date;
    int date_line = 0;
    std::map<std::string, int> dates;
    std::optional<Date> previous;
    bool warned_no_set = false;
    data::DrawingCountTable counts;
    if (text.empty()) {
      Add(kPreDrova, 1, "the file is empty: the first chart or graph stops with an error");
      return;
    }
    platform::ItemReader items(text);
    while (!items.AtEnd()) {
      std::string_view item = data::TrimRight(items.Next());
      int line = lines.Of(item.data());
      // Date.
      if (const int month = MonthIn(item); month >= 0) {
        const std::size_t m = static_cast<std::size_t>(month);
        const std::string_view last2 = item.substr(item.size() - std::min<std::size_t>(2, item.size()));
        int value = 0;
        std::size_t k = 0;
        while (k < last2.size() && last2[k] == ' ') ++k;
        for (; k < last2.size() && data::IsDigit(last2[k]); ++k) value = value * 10 + (last2[k] - '0');
        const std::string day = value >= 10 ? std::string(last2) : "0" + std::string(last2.substr(last2.size() - 1));
        if (items.AtEnd()) {
          Add(kPreDrova, line, "a date is the file's last item: the first chart or graph stops with an error");
          return;
        }
        const std::string_view year_item = data::TrimRight(items.Next());
        const int year_line = lines.Of(year_item.data());
        const std::string year = year_item.size() >= 4 ? std::string(year_item.substr(2, 2))
                                 : year_item.size() > 2 ? std::string(year_item.substr(2))
                                                        : std::string();
        char mm[3] = {static_cast<char>('0' + (m + 1) / 10), static_cast<char>('0' + (m + 1) % 10), 0};
        date = std::string(mm) + "/" + day + "/" + year;
        date_line = line;
        ++result_.days;
        CheckDateItem(line, year_line, item, year_item, date, lines, dates, previous);
        item = year_item;
        line = year_line;
      }
      // Machine.
      if (item.substr(0, std::min<std::size_t>(15, item.size())) == "DRAWING MACHINE") {
        int chosen = 0;
        for (char d = '1'; d <= '3'; ++d) {
          const std::size_t at = item.find(d);
          if (at != std::string_view::npos && at >= 10) chosen = d - '0';
        }
        std::string_view rest = item.substr(15);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (chosen == 0) {
          Add(kPreDrova, line, "no machine 1, 2 or 3 here: the program keeps machine " + std::to_string(machine));
        } else if (rest.size() != 1) {
          Add(kPreDrova, line, "the program reads this as machine " + std::to_string(chosen));
        }
        if (chosen) machine = chosen;
      }
      // Ball set.
      if (Contains(item, "SET:")) {
        const char last = item.empty() ? ' ' : item.back();
        if (last >= 'A' && last <= 'I') {
          set = last - 'A' + 1;
          if (set > 6) Add(kPreDrova, line, std::string("ball set ") + last + " is in no chart (the charts offer A to F)");
        } else {
          Add(kPreDrova, line,
              "no ball set A to F here: the program keeps set " + std::string(1, static_cast<char>('A' + set - 1)));
        }
        if (date.empty()) {
          Add(kPreDrova, line, "a ball set before any date: no winning drawing is counted for it");
          continue;
        }
        const auto w = by_date_.find(date);
        if (w == by_date_.end()) {
          Add(kPreDrova, date_line, "the day " + date + " has no winning drawing in Drova.TXT");
        } else {
          Winning& win = winning_[w->second];
          if (set <= 6) win.charted = true;
          data::CountNumbers(data::TrimRight(win.line).substr(std::min<std::size_t>(9, data::TrimRight(win.line).size())),
                             machine, set, 0, counts);
        }
        continue;
      }
      // Pre-test.
      if (!Contains(item, "PRE-TEST")) continue;
      if (date.empty()) {
        Add(kPreDrova, line, "a pre-test before any date: the program ignores it");
        continue;
      }
      int kind = 0;
      static constexpr std::array<std::string_view, 5> kPrefixes = {"FIR", "SEC", "THI", "FOU", "FIF"};
      for (std::size_t k = 0; k < kPrefixes.size() && kind == 0; ++k) {
        if (item.substr(0, 3) == kPrefixes[k]) kind = static_cast<int>(k) + 1;
      }
      if (kind == 0) {
        Add(kPreDrova, line, "a pre-test that does not begin with FIRST ... FIFTH: the program ignores it");
        continue;
      }
      if (set == 7 && !warned_no_set) {
        Add(kPreDrova, line, "a pre-test before any ball set: counted under set G, which no chart shows");
        warned_no_set = true;
      }
      const std::size_t colon = item.find(':');
      const std::string_view after = colon == std::string_view::npos ? item : item.substr(colon + 1);
      std::array<std::uint8_t, 5> five{};
      if (UsualFive(after, five)) {
        // Five different numbers 1-39 between dashes or blanks: counted as
        // the program counts them, without the normalised text.
        counts.AddDrawing(machine, set, kind, five.data(), 5);
        continue;
      }
      const std::string numbers = data::NormaliseNumbers(after);
      const std::string fault = NumbersFault(Pieces(numbers, " "));
      if (!fault.empty()) {
        Add(kPreDrova, line, "the program reads this pre-test as " + std::string(data::TrimRight(numbers)) + ": " + fault);
      }
      data::CountNumbers(numbers, machine, set, kind, counts);
    }
    CompareCounts(text, counts);
    Uncharted();
  }

  void CheckDateItem(int line, int year_line, std::string_view item, std::string_view year_item,
                     const std::string& date, const Lines& lines, std::map<std::string, int>& dates,
                     std::optional<Date>& previous) {
    const std::optional<Date> read = ReadShortDate(date);
    const std::string_view whole = lines.Line(line);
    const std::optional<Date> looks = ReadDate(whole, DateOrder::MonthDayYear).date;
    const auto taken = [&] {
      return "the program reads a date " + date + " from \"" + Shortened(item) + "\" and \"" + Shortened(year_item) +
             "\"" + (year_line != line ? " (line " + std::to_string(year_line) + ")" : std::string());
    };
    if (!read) {
      Add(kPreDrova, line, taken() + ", which is not a date");
      return;
    }
    if (!looks || ShortDate(*looks) != date || year_line != line) {
      Add(kPreDrova, line, taken() + (looks ? ", not " + ShortDate(*looks) : std::string()));
    }
    if (const auto seen = dates.find(date); seen != dates.end()) {
      Add(kPreDrova, line, date + " is there twice (also line " + std::to_string(seen->second) + ")");
    } else {
      dates.emplace(date, line);
      if (previous && *read > *previous) {
        Add(kPreDrova, line, date + " is out of order: newer than " + ShortDate(*previous) + " above it (newest first)");
      }
    }
    previous = read;
  }

  void CompareCounts(const std::string& text, const data::DrawingCountTable& counts) {
    data::DrawingCountTable program;
    try {
      data::CountPretestText(text, [this] { return winums_; }, program);
    } catch (const platform::Failure& f) {
      Add(kPreDrova, 0, std::string("the program's reading stops with an error: ") + f.what());
      return;
    }
    if (!(program == counts)) Add(kPreDrova, 0, "korvanda-check reads this file otherwise than the program; please report it");
  }

  void Uncharted() {
    int count = 0;
    const Winning* newest = nullptr;
    for (const Winning& w : winning_) {
      if (w.charted || !w.date) continue;
      if (newest == nullptr || *w.date > *newest->date) newest = &w;
      ++count;
    }
    if (count == 0) return;
    Add(kDrova, newest->source_line,
        std::to_string(count) + (count == 1 ? " winning drawing counts" : " winning drawings count") +
            " in no chart: the day is not in PreDrova.TXT with a ball set A to F (the newest: " +
            newest->line.substr(0, 8) + ")");
  }

  CheckResult result_;
  std::vector<Winning> winning_;
  std::map<std::string, std::size_t> by_date_;  // first WINUMS.DTA line of each date text
  std::string winums_;
};

}  // namespace

CheckResult CheckTexts(std::string_view drova, std::string_view predrova) { return Checker().Run(drova, predrova); }

int RunCheck(const platform::FileSystem& files, ToolIo& io) {
  std::string drova, predrova;
  for (const auto& [name, text] : {std::pair{kDrova, &drova}, std::pair{kPreDrova, &predrova}}) {
    try {
      *text = files.ReadAll(name);
    } catch (const platform::Failure& f) {
      io.err << "korvanda-check: " << f.what() << "\n";
      return kExitUsage;
    }
  }
  CheckResult r = CheckTexts(drova, predrova);
  std::stable_sort(r.findings.begin(), r.findings.end(), [](const Finding& a, const Finding& b) {
    return a.file != b.file ? a.file == kDrova : a.line < b.line;
  });
  int in_drova = 0;
  for (const Finding& f : r.findings) {
    io.out << f.file << (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) << ": " << f.message << "\n";
    in_drova += f.file == kDrova;
  }
  const int in_pre = static_cast<int>(r.findings.size()) - in_drova;
  io.out << "korvanda-check: " << r.drawings << " drawings, " << r.days << " drawing days; ";
  if (r.findings.empty()) {
    io.out << "both files are clean\n";
    return kExitClean;
  }
  io.out << in_drova << " in Drova.TXT and " << in_pre << " in PreDrova.TXT to look at\n";
  return kExitFound;
}

}  // namespace korvanda::datatools
