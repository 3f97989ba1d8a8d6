/*
 * Walks both data texts item by item, keeps what the program would take from each item, and
 * records a finding where that looks wrong. Checker carries the state in a fixed order:
 * CheckWinning fills winning_, by_date_ and winums_, MissingDays reads the dates, and CheckPretest
 * looks its days up in by_date_ and marks the winning lines it charts. Both walks end by comparing
 * their own result with the program's conversion and counts, unless an early stop leaves nothing
 * to compare. RunCheck reads the files, sorts the findings and prints them.
 */
#include "datatools/checker.h"

#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <memory>
#include <unordered_map>
#include <cstdint>
#include <optional>

#include "data/drawings.h"
#include "data/file_rules.h"
#include "data/text_pieces.h"
#include "datatools/dates.h"
#include "datatools/missing_days.h"
#include "datatools/table_reader.h"
#include "machine/failure.h"
#include "machine/textfile.h"

namespace korvanda::datatools {

namespace {

constexpr std::string_view kDrova = "Drova.TXT";
constexpr std::string_view kPreDrova = "PreDrova.TXT";
// Line numbers of places in a text, counted on demand: most items never
// need theirs.
class Lines {
 public:
  // Keeps a view, not a copy: the text must outlive the object and must not change, and the
  // pointers handed to the methods must point into it.
  explicit Lines(std::string_view text) : text_(text) {}

  // Places asked for mostly go forward: the count goes on from the last one.
  int Of(const char* p) const {
    const std::size_t offset = p == nullptr ? text_.size() : static_cast<std::size_t>(p - text_.data());
    // A place before the last one asked for starts the count again from the top: after offset 500,
    // a question about offset 100 counts from 0 anew.
    if (offset < counted_to_) {
      counted_to_ = 0;
      line_ = 1;
    }
    line_ += LineEnds(counted_to_, offset);
    counted_to_ = offset;
    return line_;
  }

  // The whole line a place lies on, without its line end.
  std::string_view Around(const char* p) const {
    const std::size_t at = static_cast<std::size_t>(p - text_.data());
    std::size_t start = at, end = at;
    while (start > 0 && text_[start - 1] != '\n' && text_[start - 1] != '\r') --start;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    return text_.substr(start, end - start);
  }

  // The text from the line after the one p lies on.
  std::string_view After(const char* p) const {
    std::size_t end = static_cast<std::size_t>(p - text_.data());
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    // CR LF is stepped over as one line end. On a last line without a line end, end stays at the
    // text's size and the result is empty.
    if (end < text_.size()) end += (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2U : 1U;
    return text_.substr(end);
  }

 private:
  // Line ends (CR LF, LF or CR) that begin in [from, to).
  int LineEnds(std::size_t from, std::size_t to) const {
    int n = 0;
    const char* t = text_.data();
    // The first loop looks at t[i + 1], so it has to stop before the text's last character, which
    // the second loop takes. CR LF counts once, at its LF: in a, CR, LF, b the CR gives 0, the LF
    // gives 1 and the b is left to the second loop, one line end in all.
    const std::size_t last = std::min(to, text_.size() > 0 ? text_.size() - 1 : 0);
    for (std::size_t i = from; i < last; ++i) n += (t[i] == '\n') | ((t[i] == '\r') & (t[i + 1] != '\n'));
    for (std::size_t i = std::max(from, last); i < to; ++i) n += t[i] == '\n' || t[i] == '\r';
    return n;
  }

  std::string_view text_;
  // Both move together: line_ is 1 plus the line ends before counted_to_. They are mutable because
  // the const Of advances them, so one object must not be asked from two threads at once.
  mutable std::size_t counted_to_ = 0;
  mutable int line_ = 1;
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
  for (std::size_t i = 0; i < pieces.count; ++i) {
    if (i) out += ' ';
    out += pieces.items[i];
  }
  if (pieces.more) out += " ...";
  return out;
}

// A date text of up to 8 characters as one number, for looking it up.
std::uint64_t Key(std::string_view date) {
  // The first character ends up in the highest byte and missing ones become zero bytes. Eight
  // characters fill the 64 bits exactly, so two eight-character dates share a key only when they
  // are the same text; characters past the eighth are left out.
  std::uint64_t k = 0;
  for (std::size_t i = 0; i < 8; ++i) k = k << 8 | (i < date.size() ? static_cast<unsigned char>(date[i]) : 0U);
  return k;
}

// Five different numbers 1-39 of one or two digits, between dashes or
// blanks: the usual numbers, which the program reads as they look.
bool UsualFive(std::string_view s, std::array<std::uint8_t, 5>& five) {
  // Returning false is not yet a fault: the caller then takes the slower way through
  // NormaliseNumbers. five may be partly filled by then. 01-5-12-23-39 gives 1, 5, 12, 23, 39.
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
    // The range is tested before the shift: a two-digit v can be 99, and shifting a 64-bit value
    // that far is undefined.
    if (v < 1 || v > 39 || (seen >> v & 1U)) return false;
    seen |= std::uint64_t{1} << v;
    five[n++] = static_cast<std::uint8_t>(v);
  }
}

// What is wrong with numbers as the program will take them (pieces of one
// or two characters): other than five, outside 1-39, or twice.
std::string NumbersFault(const PieceList& pieces) {
  std::array<bool, 40> seen{};
  for (std::size_t i = 0; i < pieces.count; ++i) {
    const std::string_view p = pieces.items[i];
    const std::optional<int> v = data::NumberOf(p);
    // The first fault found is the one told, and range and repeats come before the count: 1 2 3 3
    // gives "3 is there twice", not "4 numbers".
    if (!v || *v < 1 || *v > 39) return Shortened(p) + " is not a number between 1 and 39";
    if (seen[static_cast<std::size_t>(*v)]) return std::to_string(*v) + " is there twice";
    seen[static_cast<std::size_t>(*v)] = true;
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
    CheckWinning(machine::TextBeforeCtrlZ(drova));
    MissingDays();
    CheckPretest(predrova);
    return std::move(result_);
  }

 private:
  void Add(std::string_view file, int line, std::string message) {
    result_.findings.push_back({std::string(file), line, std::move(message)});
  }

  // Each run of drawing days Drova.TXT lacks, at the line of the drawing
  // after it (above it, newest first).
  void MissingDays() {
    std::vector<Date> dates;
    std::map<Date, int> lines;
    for (const Winning& w : winning_) {
      if (!w.date) continue;
      dates.push_back(*w.date);
      lines.emplace(*w.date, w.source_line);
    }
    for (const MissingRun& run : MissingDrawingDays(dates)) {
      Add(kDrova, lines[run.before], MissingRunText(run));
      result_.missing_days += run.days;
    }
  }

  void CheckWinning(std::string_view text) {
    const Lines lines(text);
    if (text.empty()) {
      Add(kDrova, 1, "the file is empty: the program stops with an error at start-up");
      return;
    }
    data::rules::DrawingEvents items(text);
    std::map<Date, int> dates;  // first line of each
    std::optional<Date> previous;
    int previous_line = 0;
    bool short_item = false;
    std::string expected;
    const char* marker = nullptr;
    for (data::rules::DrawingEvent e; items.Next(e);) {
      const std::string_view item = e.item;
      const int line = static_cast<int>(e.line);
      if (e.kind == data::rules::DrawingEvent::Kind::Marker) {
        marker = item.data();
        break;
      }
      if (e.kind != data::rules::DrawingEvent::Kind::Drawing) {
        SkippedLooksLikeDrawing(item, line);
        continue;
      }
      const data::rules::DrawingItem* read = &e.drawing;
      const std::string_view drawing = read->text;
      if (read->too_short) {
        Add(kDrova, line, "a drawing item shorter than 8 characters: the program stops with an error at start-up");
        // Remembered because the program stops at such an item: there is then no finished
        // conversion to compare with below.
        short_item = true;
        continue;
      }
      Winning w;
      w.source_line = line;
      w.line = std::string(drawing.substr(0, 9)) + read->numbers;
      expected += w.line + "\r\n";
      const std::string_view entry = data::TrimRight(w.line);
      const std::string_view date_text = entry.substr(0, 8);
      const PieceList pieces = Pieces(entry.size() > 9 ? entry.substr(9) : std::string_view{}, " ");
      const std::string fault = NumbersFault(pieces);
      w.date = ReadShortDate(date_text);
      // A comma ends the item, so it is not in the item's own text and has to be looked for in the
      // source line around it.
      const bool has_commas = lines.Around(item.data()).find(',') != std::string_view::npos;
      if (!w.date) {
        std::string m = "the program reads the date as " + std::string(date_text) + ", which is not a date";
        if (drawing.size() > 9 && drawing[5] == '/' && data::IsDigit(drawing[8]) && data::IsDigit(drawing[9])) {
          m += " (a four-digit year: write MM/DD/YY)";
        }
        Add(kDrova, line, m);
      } else if (!fault.empty()) {
        std::string m = "the program reads " + std::string(date_text) + " with " + Joined(pieces) + ": " + fault;
        // The date takes eight characters, so 06/15/2023 is cut to 06/15/20, which can be a real
        // date; the year's last two digits then run into what follows. A digit at index 8, where a
        // separator belongs, gives it away.
        if (drawing.size() > 9 && drawing[5] == '/' && data::IsDigit(drawing[8]))
          m += " (a four-digit year: write MM/DD/YY)";
        if (has_commas) m += " (a comma ends the item: separate the numbers with dashes)";
        Add(kDrova, line, m);
      }
      if (w.date) {
        // A repeated date is reported as that alone, without an order finding. dates keeps the
        // first line, so a third copy points at the first as well.
        if (const auto seen = dates.find(*w.date); seen != dates.end()) {
          Add(kDrova, line,
              std::string(date_text) + " is there twice (also line " + std::to_string(seen->second) + ")");
        } else {
          dates.emplace(*w.date, line);
          if (previous && *w.date > *previous) {
            Add(kDrova, line,
                std::string(date_text) + " is out of order: newer than " + ShortDate(*previous) + " on line " +
                    std::to_string(previous_line) + " above it (newest first)");
          }
        }
        // A readable date becomes the next one's measure, in order or not: in 06/15, 06/14, 06/16,
        // 06/13 just 06/16 is reported, since 06/13 is older than 06/16.
        previous = w.date;
        previous_line = line;
      }
      // The move comes last: entry, date_text and pieces are views into w.line and must not be
      // used after it.
      winning_.push_back(std::move(w));
    }
    result_.drawings = static_cast<int>(winning_.size());
    for (std::size_t i = 0; i < winning_.size(); ++i) {
      const std::string key = winning_[i].line.substr(0, 8);
      // emplace keeps the first line of a repeated date. Texts that are no date are entered too,
      // as the pre-test walk looks days up by their text. The indexes hold because winning_ does
      // not grow after this.
      by_date_.emplace(Key(key), i);
    }
    if (!short_item) {
      winums_ = data::ConvertWinningText(text);
      if (winums_ != expected)
        Add(kDrova, 0, "korvanda-check reads this file otherwise than the program; please report it");
    }
    if (marker != nullptr) AfterMarker(lines.After(marker), lines.Of(marker));
  }

  // An item the program skips that a person would take for a drawing: a
  // date first, then numbers.
  void SkippedLooksLikeDrawing(std::string_view item, int line) {
    if (item.empty() || !data::IsDigit(item.front())) return;
    const std::size_t blank = item.find_first_of(" \t");
    const std::string_view first = item.substr(0, blank);
    const DateReading r = ReadDate(first, DateOrder::MonthDayYear);
    // With neither a date nor a reason from ReadDate the item gets no finding; with a reason alone
    // it is reported without a suggested spelling.
    if (!r.date && r.reason.empty()) return;
    std::string m = "the program skips this line: its date " + Shortened(first) + " is not MM/DD/YY";
    if (r.date) m += " (write " + ShortDate(*r.date) + ")";
    Add(kDrova, line, m);
  }

  void AfterMarker(std::string_view rest, int marker_line) {
    std::string unmarked(rest);
    // A second marker below must not stop the look.
    for (std::size_t at = unmarked.find(data::rules::kPayoffMarker); at != std::string::npos;
         at = unmarked.find(data::rules::kPayoffMarker)) {
      unmarked[at] = 'P';
    }
    const TableReading t = ReadTable(unmarked, {});
    if (t.drawings.empty()) return;
    const int first = marker_line + t.drawings.front().line;
    Add(kDrova, first,
        std::to_string(t.drawings.size()) + (t.drawings.size() == 1 ? " line" : " lines") + " after \"" +
            std::string(data::rules::kPayoffMarker) + "\" (line " + std::to_string(marker_line) + ")" +
            (t.drawings.size() == 1 ? " looks" : " look") +
            " like drawings; the program reads nothing after that line");
  }

  // PreDrova.TXT as the count table's reader takes it: in capitals, item by
  // item, date, machine, ball set and pre-test in this order.
  void CheckPretest(std::string_view raw) {
    // Has to be declared before the future. The future of std::async waits for its task when
    // destroyed, and locals go in reverse order, so on an early return text stays alive until the
    // program's reading is done.
    std::string text(machine::TextBeforeCtrlZ(raw));
    data::ToCapitals(text);
    // The program's own reading of the file, side by side with the walk below.
    std::future<ProgramCounts> program = std::async(std::launch::async, [this, &text] {
      // Runs beside the walk below without a lock: the task reads text and winums_, while the walk
      // writes result_ and winning_. winums_ must be finished before this and stay untouched until
      // get().
      ProgramCounts r;
      try {
        data::CountPretestText(
            text, [this] { return winums_; }, *r.counts);
      } catch (const machine::Failure& f) {
        r.error = f.what();
      }
      return r;
    });
    const Lines lines(text);
    // Machine and set carry over from item to item and from day to day until another item changes
    // them. Sets count from 1, so 1 is A, 6 is F and the starting 7 is G.
    int machine = 1;
    int set = 7;
    std::string date;
    int date_line = 0;
    std::unordered_map<std::uint64_t, int> dates;
    dates.reserve(16384);
    std::optional<Date> previous;
    bool set_given = false;  // a ball-set item with a letter A-I has come
    bool warned_no_set = false;
    data::DrawingCountTable counts;
    if (text.empty()) {
      Add(kPreDrova, 1, "the file is empty: the first chart or graph stops with an error");
      return;
    }
    data::rules::PretestEvents events(text);
    for (data::rules::PretestEvent e; events.Next(e);) {
      const std::string_view item = e.item;
      const int line = static_cast<int>(e.line);
      switch (e.kind) {
        case data::rules::PretestEvent::Kind::Date:
          if (e.year_missing) {
            Add(kPreDrova, line, "a date is the file's last item: the first chart or graph stops with an error");
            return;
          }
          date_line = line;
          date = e.date;
          ++result_.days;
          CheckDateItem(date_line, static_cast<int>(e.year_line), item, e.year_item, date, lines.Around(item.data()),
                        dates, previous);
          break;
        case data::rules::PretestEvent::Kind::Machine: {
          std::string_view rest = item.substr(data::rules::kMachineWord.size());
          while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
          if (e.machine == 0) {
            Add(kPreDrova, line, "no machine 1, 2 or 3 here: the program keeps machine " + std::to_string(machine));
          } else if (rest.size() != 1) {
            Add(kPreDrova, line, "the program reads this as machine " + std::to_string(e.machine));
          }
          if (e.machine != 0) machine = e.machine;
          break;
        }
        case data::rules::PretestEvent::Kind::BallSet: {
          if (e.set != 0) {
            set = e.set;
            set_given = true;
            if (set > 6)
              Add(kPreDrova, line,
                  "ball set " + std::string(1, item.back()) + " is in no chart (the charts offer A to F)");
          } else {
            Add(kPreDrova, line,
                "no ball set A to F here: the program keeps set " + std::string(1, static_cast<char>('A' + set - 1)));
          }
          // Reached for a kept set as well: an item without a letter still counts the day's
          // winning drawing, under the set in force.
          if (date.empty()) {
            Add(kPreDrova, line, "a ball set before any date: no winning drawing is counted for it");
            break;
          }
          // The winning drawing is counted at the ball-set item, not at the date, so a day without
          // one is not counted, and a second ball-set item on a day counts it again.
          const auto w = by_date_.find(Key(date));
          if (w == by_date_.end()) {
            Add(kPreDrova, date_line, "the day " + date + " has no winning drawing in Drova.TXT");
          } else {
            Winning& win = winning_[w->second];
            if (set <= 6) win.charted = true;
            // Kind 0 is the winning drawing. substr throws when its start lies past the end, so
            // min caps 9 at the line's length and a short line gives an empty text.
            data::CountNumbers(
                data::TrimRight(win.line).substr(std::min<std::size_t>(9, data::TrimRight(win.line).size())), machine,
                set, 0, counts);
          }
          break;
        }
        case data::rules::PretestEvent::Kind::Pretest: {
          if (date.empty()) {
            Add(kPreDrova, line, "a pre-test before any date: the program ignores it");
            break;
          }
          const int kind = e.pretest;
          if (kind == 0) {
            Add(kPreDrova, line,
                "a pre-test that does not begin with " + std::string(data::rules::kPretestNames[1]) + " ... " +
                    std::string(data::rules::kPretestNames[5]) + ": the program ignores it");
            break;
          }
          if (!set_given && !warned_no_set) {
            Add(kPreDrova, line, "a pre-test before any ball set: counted under set G, which no chart shows");
            warned_no_set = true;
          }
          const std::string_view after = data::rules::PretestNumbersText(item);
          std::array<std::uint8_t, 5> five{};
          if (UsualFive(after, five)) {
            // Five different numbers 1-39 between dashes or blanks: counted as
            // the program counts them, without the normalised text.
            counts.AddDrawing(machine, set, kind, five.data(), 5);
            break;
          }
          const std::string numbers = data::NormaliseNumbers(after);
          const std::string fault = NumbersFault(Pieces(numbers, " "));
          // Faulty numbers are reported and then counted all the same: this table is compared with
          // the program's, and skipping them here could make the two differ.
          if (!fault.empty()) {
            Add(kPreDrova, line,
                "the program reads this pre-test as " + std::string(data::TrimRight(numbers)) + ": " + fault);
          }
          data::CountNumbers(numbers, machine, set, kind, counts);
          break;
        }
      }
    }
    // get() waits for the other reading, so its error and counts are complete here. Uncharted
    // comes last because the charted flags are set by the whole walk.
    CompareCounts(program.get(), counts);
    Uncharted();
  }

  void CheckDateItem(int line, int year_line, std::string_view item, std::string_view year_item,
                     const std::string& date, std::string_view whole, std::unordered_map<std::uint64_t, int>& dates,
                     std::optional<Date>& previous) {
    const std::optional<Date> read = ReadShortDate(date);
    // The usual line, in capitals, needs no reading.
    std::optional<Date> looks;
    if (read && year_item.size() == 4 && year_line == line &&
        std::all_of(year_item.begin(), year_item.end(), data::IsDigit)) {
      // Joins the four-digit year to the month and day already read: 2023 with 06/15/23 gives June
      // 15, 2023. When the line has the usual form for that date, ReadDate is spared.
      const Date full{data::NumberOf(year_item).value_or(0), read->month, read->day};
      if (IsPretestDateLine(data::TrimRight(whole), full)) looks = read;
    }
    if (!looks) looks = ReadDate(whole, DateOrder::MonthDayYear).date;
    const auto taken = [&] {
      return "the program reads a date " + date + " from \"" + Shortened(item) + "\" and \"" + Shortened(year_item) +
             "\"" + (year_line != line ? " (line " + std::to_string(year_line) + ")" : std::string());
    };
    if (!read) {
      Add(kPreDrova, line, taken() + ", which is not a date");
      return;
    }
    // date is what the program reads, looks what the line says to a person. A year on another line
    // is reported even when the two agree.
    if (!looks || ShortDate(*looks) != date || year_line != line) {
      Add(kPreDrova, line, taken() + (looks ? ", not " + ShortDate(*looks) : std::string()));
    }
    if (const auto seen = dates.find(Key(date)); seen != dates.end()) {
      Add(kPreDrova, line, date + " is there twice (also line " + std::to_string(seen->second) + ")");
    } else {
      dates.emplace(Key(date), line);
      if (previous && *read > *previous) {
        Add(kPreDrova, line,
            date + " is out of order: newer than " + ShortDate(*previous) + " above it (newest first)");
      }
    }
    previous = read;
  }

  struct ProgramCounts {
    std::unique_ptr<data::DrawingCountTable> counts = std::make_unique<data::DrawingCountTable>();
    std::string error;
  };

  void CompareCounts(const ProgramCounts& program, const data::DrawingCountTable& counts) {
    if (!program.error.empty()) {
      Add(kPreDrova, 0, "the program's reading stops with an error: " + program.error);
      return;
    }
    if (!(*program.counts == counts))
      Add(kPreDrova, 0, "korvanda-check reads this file otherwise than the program; please report it");
  }

  void Uncharted() {
    int count = 0;
    const Winning* newest = nullptr;
    for (const Winning& w : winning_) {
      if (w.charted || !w.date) continue;
      if (newest == nullptr || *w.date > *newest->date) newest = &w;
      ++count;
    }
    // One finding speaks for the lot, at the line of the newest; newest is set whenever count is
    // above 0.
    if (count == 0) return;
    Add(kDrova, newest->source_line,
        std::to_string(count) + (count == 1 ? " winning drawing counts" : " winning drawings count") +
            " in no ball-set or machine chart: the day is not in PreDrova.TXT with a ball set A to F (the newest: " +
            newest->line.substr(0, 8) + ")");
  }

  CheckResult result_;
  std::vector<Winning> winning_;
  std::unordered_map<std::uint64_t, std::size_t> by_date_;  // first WINUMS.DTA line of each date text
  std::string winums_;
};

}  // namespace

CheckResult CheckTexts(std::string_view drova, std::string_view predrova) { return Checker().Run(drova, predrova); }

int RunCheck(const machine::FileSystem& files, ToolIo& io) {
  std::string drova, predrova;
  // The names are paired with pointers so that the loop fills the two strings above. Drova.TXT is
  // read first, and the first failure ends the run with nothing on io.out.
  for (const auto& [name, text] : {std::pair{kDrova, &drova}, std::pair{kPreDrova, &predrova}}) {
    try {
      *text = files.ReadAll(name);
    } catch (const machine::Failure& f) {
      io.err << "korvanda-check: " << InFolder(f.what(), io) << "\n";
      return kExitUsage;
    }
  }
  CheckResult r = CheckTexts(drova, predrova);
  std::stable_sort(r.findings.begin(), r.findings.end(), [](const Finding& a, const Finding& b) {
    return a.file != b.file ? a.file == kDrova : a.line < b.line;
  });
  int in_drova = 0;
  for (const Finding& f : r.findings) {
    io.out << InFolder(f.file, io);
    if (f.line > 0) io.out << ':' << f.line;
    io.out << ": " << f.message << "\n";
    in_drova += f.file == kDrova;
  }
  const int in_pre = static_cast<int>(r.findings.size()) - in_drova;
  io.out << "korvanda-check: " << r.drawings << " drawings, " << r.days << " drawing days";
  if (r.missing_days > 0) {
    io.out << ", " << r.missing_days << (r.missing_days == 1 ? " drawing day" : " drawing days")
           << " missing from Drova.TXT";
  }
  io.out << "; ";
  if (r.findings.empty()) {
    io.out << "both files are clean\n";
    return kExitClean;
  }
  io.out << in_drova << " in Drova.TXT and " << in_pre << " in PreDrova.TXT to look at\n";
  return kExitFound;
}

}  // namespace korvanda::datatools
