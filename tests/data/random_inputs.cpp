/*
 * Makes pseudo-random winning-number and pre-test texts and checks that the program's data code
 * and the reference give the same result for them. RunRandomInputs first pairs the saved corpus
 * files with each other, then draws texts from a Maker until its limits are met, and hands each
 * pair to CheckInput. That runs the text as a winning file and, if this agrees, as a pre-test file
 * against the given winning numbers. A check reports through its string: empty means agreement,
 * and the first difference ends the run. One random engine feeds all drawn texts, so their content
 * depends on the order of the draws.
 */
#include "tests/data/random_inputs.h"

#include <array>
#include <cctype>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "data/drawings.h"
#include "data/drawing_store_testing.h"
#include "data/file_rules.h"
#include "data/tally.h"
#include "machine/failure.h"
#include "machine/textfile.h"
#include "tests/data/reference.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

namespace {

// Bytes outside printable ASCII become hex escapes, so a failing text can be read off one line: a
// carriage return and line feed print as \x0d\x0a. The backslash is escaped too, as \x5c, so a
// real one can't be taken for the start of an escape.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Without the unsigned cast, a byte such as 0xff could be negative and widen to more than two
    // hex digits.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '\\') {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  return out;
}

// Turns a thrown Failure into its code so that outcomes can be compared as numbers, with 0 for a
// normal return. Other exceptions pass through and end the test.
template <typename F>
int Code(F&& f) {
  try {
    f();
  } catch (const machine::Failure& e) {
    return e.code();
  }
  return 0;
}

// Builds the texts. Each choice draws from rng_, so adding, dropping or moving one draw changes
// everything made after it for the same seed.
class Maker {
 public:
  explicit Maker(std::uint64_t seed) : rng_(seed) {}

  // Both ends are included.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  // N comes from the array itself, so a table can grow without other edits. An entry listed twice
  // is picked twice as often.
  template <typename T, std::size_t N>
  const T& Pick(const T (&a)[N]) {
    return a[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
  }

  std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
  // Days stop at 5 and years span four, which leaves 240 possible dates, so repeats are common
  // within a file. The result is 8 characters wide, and PickDate relies on those fixed positions.
  std::string Date() { return Two(Int(1, 12)) + "/" + Two(Int(1, 5)) + "/" + Two(Int(96, 99)); }

  // Gives 0 to 7 numbers, about a fifth of them from the odd list. An empty odd entry leaves two
  // separators side by side: 12, nothing and 5 joined by dashes give "12--5".
  std::string Numbers() {
    static const char* const kOdd[] = {"0", "40", "123", "x3", "05", "", " ", ".5", "+7", "39", "1"};
    static const char* const kSep[] = {"-", " ", ",", "--", " - "};
    std::string s;
    const int n = Int(0, 7);
    for (int i = 0; i < n; ++i) {
      if (i) s += Pick(kSep);
      s += Chance(80) ? std::to_string(Int(1, 39)) : Pick(kOdd);
    }
    return s;
  }

  // Three of the seven entries are the plain CR LF, which keeps it the commonest. The comma puts
  // the next line's text on the same line, and the doubled end leaves an empty line.
  std::string LineEnd() {
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ",", "\r\n\r\n"};
    return Pick(kEnds);
  }

  // Twelve kinds in twenty are dated lines, and only their dates go into `dates`, which may be
  // null. Dates inside quoted or cut lines are not recorded.
  std::string Drova(std::vector<std::string>* dates = nullptr) {
    std::string s;
    const int lines = Int(0, 25);
    for (int i = 0; i < lines; ++i) {
      const int kind = Int(0, 19);
      if (kind < 12) {
        const std::string d = Date();
        if (dates) dates->push_back(d);
        // One time in ten the numbers touch the date, as in "01/02/985-6".
        s += d + (Chance(90) ? "  " : "") + Numbers();
      } else if (kind == 12) {
        s += Chance(50) ? "VELOR DROVA payoff history" : "PAYOFF HISTORY";
      } else if (kind == 13) {
        s += "\"" + Date() + " " + Numbers() + (Chance(50) ? "\"" : "");
      } else if (kind == 14) {
        // The month has no leading zero, so each later character sits one column to the left of
        // its usual place.
        s += "1/07/98 1-2-3";
      } else if (kind == 15) {
        // Cuts the date to its first 3 to 8 characters, from "01/" up to a whole date with no
        // numbers behind it.
        s += Date().substr(0, static_cast<std::size_t>(Int(3, 8)));
      } else {
        s += "DATE  NUMBERS $1,000";
      }
      s += LineEnd();
    }
    return s;
  }

  // Mixes whole days (two kinds in fifteen) with single lines in any order, so a machine, set or
  // pre-test line can come before any date.
  std::string Pretest(const std::vector<std::string>& dates) {
    static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    static const char* const kOrd[] = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "fir", "Sec"};
    std::string s;
    const int lines = Int(0, 40);
    for (int i = 0; i < lines; ++i) {
      const int kind = Int(0, 14);
      if (kind > 12) {
        s += UsualDay(dates);
        // UsualDay has already written its own line ends.
        continue;
      }
      if (kind < 3) {
        const auto [month, day, year] = PickDate(dates, 70);
        const std::string dd = Chance(80) ? std::to_string(day) : Two(day);
        // The std::string around the choice is needed, as two plain character pointers can't be
        // added. The weekday is not worked out from the date.
        s += std::string(Chance(50) ? "WEDNESDAY, " : "") + kMonths[month - 1] + " " + dd;
        // The year may be missing, stand on a line of its own, or have two digits: 1998 becomes
        // "98".
        if (Chance(90))
          s += (Chance(80) ? ", " : "\r\n") + (Chance(85) ? std::to_string(year) : std::to_string(year % 100));
      } else if (kind < 5) {
        s += "DRAWING MACHINE " + std::to_string(Int(0, 4)) + (Chance(20) ? " AND 1" : "");
      } else if (kind < 7) {
        s += std::string(Chance(80) ? "BALL " : "") + "SET: " + std::string(1, static_cast<char>('A' + Int(0, 10)));
      } else if (kind < 11) {
        s += std::string(Pick(kOrd)) + (Chance(90) ? " PRE-TEST" : " TEST") + (Chance(85) ? ": " : " ") + Numbers();
      } else if (kind == 11) {
        s += Chance(50) ? "Machines, ball sets and tests here are invented" : "\"quoted, SET: B\"";
      } else {
        s += Phrase();
      }
      s += LineEnd();
    }
    return s;
  }

  // Month, day and year: of one of the winning file's dates, as often as
  // `percent` says, else any.
  std::array<int, 3> PickDate(const std::vector<std::string>& dates, int percent) {
    // Days run to 31 whatever the month, so dates such as February 31 come up here.
    if (dates.empty() || !Chance(percent)) return {Int(1, 12), Int(1, 31), 1990 + Int(6, 9)};
    const std::string& d = dates[static_cast<std::size_t>(Int(0, static_cast<int>(dates.size()) - 1))];
    // Reads fixed columns: "01/05/98" gives 1, 5 and 1998. The strings must therefore have the
    // layout Date() writes.
    return {std::stoi(d.substr(0, 2)), std::stoi(d.substr(3, 2)), 1900 + std::stoi(d.substr(6, 2))};
  }

  // A whole day in the usual layout, now and then a little off it.
  std::string UsualDay(const std::vector<std::string>& dates) {
    static const char* const kDays[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                        "FRIDAY", "SATURDAY", "SUNDAY",    "Sunday"};
    // The twelfth name is "june", so month 12 is written that way here, unlike in Pretest.
    static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "june"};
    static const char* const kHeads[] = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "fifth"};
    const auto [month, day, year] = PickDate(dates, 80);
    // Drawn once, so the whole day shares one line end. If it is the comma, the day runs on as a
    // single line.
    const std::string end = Chance(90) ? "\r\n" : LineEnd();
    std::string s = std::string(Pick(kDays)) + ", " + kMonths[month - 1] + " " +
                    (Chance(60) ? std::to_string(day) : Two(day)) + ", " + std::to_string(year) + end;
    s += "DRAWING MACHINE " + std::to_string(Chance(95) ? Int(1, 3) : Int(0, 9)) + end;
    s += "BALL SET: " + std::string(1, static_cast<char>('A' + (Chance(95) ? Int(0, 8) : Int(0, 25)))) + end;
    // Now and then in another layout the program accepts: numbers without
    // leading zeros, blanks for dashes, other counts of numbers, a number
    // twice, a blank last, lower case.
    const bool bare = Chance(30);
    const std::string dash = Chance(20) ? " " : "-";
    // Each ordinal is drawn on its own, so one day can hold the same pre-test more than once.
    for (int k = Int(0, 9); k > 0; --k) {
      s += std::string(Pick(kHeads)) + " PRE-TEST:";
      const int count = Chance(85) ? 5 : Int(0, 7);
      int first = 0;
      for (int n = 0; n < count; ++n) {
        int v = Chance(95) ? Int(1, 39) : Int(0, 99);
        if (n == 0) first = v;
        // Puts the first number in again: 12 followed by a drawn 30 becomes 12 followed by 12.
        if (n > 0 && Chance(5)) v = first;
        // Even on a bare day one number in ten keeps its padding, so "7" and "07" can meet in one
        // line.
        s += (n ? dash : " ") + (bare && Chance(90) ? std::to_string(v) : Two(v));
      }
      if (Chance(5)) s += " ";
      s += end;
    }
    for (int k = Int(0, 2); k > 0; --k) s += end;
    if (Chance(10)) {
      // The cast matters because tolower is undefined for negative values other than EOF.
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
  }

  // Words the readers look for, anywhere in a longer item.
  std::string Phrase() {
    static const char* const kTokens[] = {"SET:",      "PRE-TEST", "DRAWING MACHINE",
                                          "JANUARY",   "MAY",      "DECEMBER",
                                          "SEPTEMBER", "JUNE",     "JULY",
                                          "MARCH",     "BALL",     "FIRST",
                                          "FIF",       "3",        "12",
                                          "X",         "SE",       "PRE",
                                          "DRAWING",   "MACHIN",   "T:",
                                          "-TEST",     "A",        "I"};
    // The empty glue lets fragments join into a whole keyword, "SE" and "T:" into "SET:", while
    // other pairs only come close to one.
    static const char* const kGlue[] = {" ", "", "-", ":", "  "};
    std::string s;
    const int n = Int(1, 7);
    for (int i = 0; i < n; ++i) {
      if (i) s += Pick(kGlue);
      s += Pick(kTokens);
    }
    return s;
  }

  // Makes 0 to 4 edits on its own copy: overwrite, insert, erase, repeat a stretch, or cut the end
  // off. A cut can empty the text, so later edits must cope with that.
  std::string Mutate(std::string s) {
    static const char kAlphabet[] = ",\"\r\n \x1a/-:0123456789ABCDEFGHIJMNORSTYaey\x00\xff";
    const int edits = Int(0, 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = s.empty() ? 0 : static_cast<std::size_t>(Int(0, static_cast<int>(s.size()) - 1));
      // sizeof counts the closing zero, hence the 2 taken off to reach the last real entry. strlen
      // would not do, as the table holds a zero byte itself.
      const char c = kAlphabet[static_cast<std::size_t>(Int(0, static_cast<int>(sizeof kAlphabet) - 2))];
      switch (Int(0, 4)) {
        case 0:
          if (!s.empty()) s[at] = c;
          break;
        case 1: s.insert(at, 1, c); break;
        case 2:
          // A count past the end is clipped, here and in the substr below.
          if (!s.empty()) s.erase(at, static_cast<std::size_t>(Int(1, 8)));
          break;
        case 3:
          // Repeats a stretch in place: "abc" at 1 with length 2 becomes "abcbc".
          if (!s.empty()) s.insert(at, s.substr(at, static_cast<std::size_t>(Int(1, 40))));
          break;
        default: s.resize(at); break;
      }
    }
    return s;
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace

// The pre-test check runs only if the winning check found no difference, so a message names the
// first one met.
std::string CheckInput(std::string_view text, std::string_view winums) {
  std::string failure = CheckWinningInput(text);
  return failure.empty() ? CheckPretestInput(text, winums) : failure;
}

std::string CheckWinningInput(std::string_view text) {
  // The item reader.
  {
    std::vector<std::string> items;
    machine::ItemReader in(text);
    while (!in.AtEnd()) items.emplace_back(in.Next());
    if (items != reference::Items(text)) return "items differ for " + Escaped(text);
    // The same read a few bytes at a time, as files are.
    std::vector<std::string> block_items;
    // Blocks are 1 to 7 bytes, so items and line ends get split at varied places. The size comes
    // from the text, 7 for 20 bytes, so a failing text fails the same way again.
    machine::BlockItemReader blocks(text, {}, 1 + text.size() % 7);
    while (!blocks.AtEnd()) block_items.emplace_back(blocks.Next());
    if (block_items != items) return "items read in blocks differ for " + Escaped(text);
  }
  // As a winning-numbers file; the date index the conversion feeds is the
  // one read from the bytes it wrote.
  {
    std::string bytes;
    const data::WinningItems no_file = data::WinningItemsOf({});
    data::WinningDateIndex fed(no_file, data::WinningDateIndex::Fed{});
    const int code = Code([&] { bytes = data::ConvertWinningText(text, &fed); });
    const reference::Outcome ref = reference::Convert(text);
    // On failure only the codes have to match; the bytes are compared when the conversion
    // succeeded.
    if (code != ref.failure || (code == 0 && bytes != ref.bytes)) return "conversion differs for " + Escaped(text);
    if (code == 0) {
      const data::WinningItems written = data::WinningItemsOf(bytes);
      if (!(fed == data::WinningDateIndex(written))) return "the fed date index differs for " + Escaped(text);
      // Every drawing it counted, as a plain reading of the bytes counts them.
      if (!(fed.every_item() == data::CountEveryWinning(written)))
        return "the fed index's counts of every drawing differ for " + Escaped(text);
    }
    // As a file converted in small chunks side by side; then, the file left
    // as it was, the index the conversion keeps is the file's. For one text
    // in four: each costs a folder and a write to the disk.
    if (text.size() % 4 != 0) return {};
    // The return above leaves the whole function, so a check meant for each text belongs above it.
    TempDir dir;
    dir.Write("Drova.TXT", text);
    machine::FileSystem files(dir.path());
    files.set_settle_ns(0);
    // For 40 bytes this gives chunks of 1 + 10 + 5 = 16 bytes and 3 workers. The leading 1 keeps
    // the size above zero for an empty text.
    const data::LoadSplit split{1 + text.size() / 4 + text.size() % 7, 3};
    const int chunk_code = Code([&] { data::ConvertWinningFile(files, nullptr, split); });
    if (chunk_code != ref.failure || (code == 0 && dir.Read("WINUMS.DTA") != ref.bytes)) {
      return "conversion in chunks differs for " + Escaped(text);
    }
    if (code == 0) {
      data::WinningIndexKept kept;
      data::ConvertWinningFile(files, &kept, split);
      // The index must be there before it is compared with one built afresh from the file.
      if (!kept.index || !(*kept.index == data::WinningDateIndex(data::WinningItemsOfFile(files)))) {
        return "the index kept by a conversion in chunks differs for " + Escaped(text);
      }
    }
  }
  return {};
}

// Compares separate passes, the one-pass load, the load in chunks and the file rules. Equal
// failure codes count as agreement.
std::string CheckPretestInput(std::string_view text, std::string_view winums) {
  // As a pre-test file, small letters and all: the readers see capitals.
  const std::string pretest(text);
  {
    const std::string bytes = data::BallSetText(pretest);
    if (bytes != reference::BallSet(text).bytes) return "BALL_SET.DTA differs for " + Escaped(text);
  }
  auto counts = std::make_unique<data::DrawingCountTable>();
  const int code = Code([&] {
    data::CountPretestText(
        pretest, [&] { return std::string(winums); }, *counts);
  });
  const auto ref = reference::PretestCounts(text, winums);
  if (code != ref->failure) return "count failure differs for " + Escaped(text) + " with " + Escaped(winums);
  // Both in one pass, as the load runs them.
  {
    auto fused = std::make_unique<data::DrawingCountTable>();
    std::string bytes;
    long steps = 0;
    const int fused_code = Code([&] {
      data::LoadPretestText(
          pretest, [&] { return std::string(winums); }, *fused, [&](const std::string& b) { bytes = b; },
          [&] { ++steps; });
    });
    // The ball set bytes are compared even when the load fails, so they must have been handed over
    // by then. The counts matter only on success.
    if (fused_code != code || bytes != reference::BallSet(text).bytes || (code == 0 && !(*fused == *counts))) {
      return "the one-pass load differs for " + Escaped(text) + " with " + Escaped(winums);
    }
    // Shared out in chunks of a few bytes, so chunks begin and end anywhere
    // a line ends; the bar must get as many steps.
    for (const int workers : {2, 5}) {
      // Chunks are 1 to 61 bytes: a text of 100 bytes gives 1 + 39 = 40.
      const data::LoadSplit split{.chunk_bytes = 1 + text.size() % 61, .workers = workers};
      auto shared = std::make_unique<data::DrawingCountTable>();
      std::string shared_bytes;
      long shared_steps = 0;
      const int shared_code = Code([&] {
        data::LoadPretestText(
            pretest, [&] { return std::string(winums); }, *shared, [&](const std::string& b) { shared_bytes = b; },
            [&] { ++shared_steps; }, split);
      });
      // The step count must match on a failed load as well.
      if (shared_code != code || shared_bytes != bytes || shared_steps != steps ||
          (code == 0 && !(*shared == *counts))) {
        return "the load in chunks differs for " + Escaped(text) + " with " + Escaped(winums);
      }
    }
  }
  if (code != 0) return {};
  // Whether a table holds the reference's counts of kinds from `kind` on.
  const auto agrees = [&ref](const data::DrawingCountTable& t, int kind) {
    // Indexes start at 1 except for the kind. From kind 0 this compares 3 * 9 * 6 * 5 * 39 = 31590
    // counts.
    for (int m = 1; m <= 3; ++m)
      for (int s = 1; s <= 9; ++s)
        for (int k = kind; k <= 5; ++k)
          for (int p = 1; p <= 5; ++p)
            for (int n = 1; n <= 39; ++n) {
              if (t.Count(m, s, k, p, n) !=
                  ref->counts[static_cast<std::size_t>(m)][static_cast<std::size_t>(s)][static_cast<std::size_t>(k)]
                             [static_cast<std::size_t>(p)][static_cast<std::size_t>(n)])
                return false;
            }
    return true;
  };
  if (!agrees(*counts, 0)) return "counts differ for " + Escaped(text) + " with " + Escaped(winums);
  // The tools' reading through the file rules: its pre-tests, counted
  // plainly, are the reference's too.
  std::string capitals(text);
  // Must come before the events are made, as they read this copy.
  data::ToCapitals(capitals);
  auto plain = std::make_unique<data::DrawingCountTable>();
  // Machine 1 and set 7 hold until the text names others. They must match the reference's starting
  // values, or pre-tests ahead of the first such line would be counted elsewhere.
  int machine = 1, set = 7;
  bool dated = false;
  data::rules::PretestEvents events(capitals);
  for (data::rules::PretestEvent e; events.Next(e);) {
    using Kind = data::rules::PretestEvent::Kind;
    // Stays true once set, so only pre-tests ahead of the first date are skipped. A new date does
    // not reset the machine or set, and a 0 in an event leaves the earlier value standing.
    if (e.kind == Kind::Date) dated = true;
    if (e.kind == Kind::Machine && e.machine != 0) machine = e.machine;
    if (e.kind == Kind::BallSet && e.set != 0) set = e.set;
    if (e.kind == Kind::Pretest && dated && e.pretest != 0)
      data::CountNumbers(data::NormaliseNumbers(data::rules::PretestNumbersText(e.item)), machine, set, e.pretest,
                         *plain);
  }
  // The loop above reads only the pre-test text, never winums, and the comparison begins at kind
  // 1.
  if (!agrees(*plain, 1)) return "the file rules' pre-tests differ for " + Escaped(text);
  return {};
}

// A `runs` of 0 sets no limit on the count, and `seconds` of 0 or less none on the time; with
// neither, only a difference ends the loop. The corpus pairs run in full whatever the limits, and
// count towards `runs`: 40 saved files make 1600 runs, so a limit of 1000 leaves no random ones.
RandomRun RunRandomInputs(const std::filesystem::path& corpus, std::uint64_t seed, long runs, double seconds) {
  RandomRun r;
  const auto start = std::chrono::steady_clock::now();
  const auto out_of_time = [&] {
    return seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds;
  };
  std::vector<std::string> saved;
  std::error_code ec;
  // With ec, a folder that can't be opened gives an empty range instead of an exception, and the
  // run goes on with random texts alone.
  for (const auto& entry : std::filesystem::directory_iterator(corpus, ec)) {
    if (!entry.is_regular_file()) continue;  // the fuzz targets' own folders
    saved.push_back(testing::ReadFile(entry.path()));
  }
  // The corpus pairs draw nothing from it, so new saved files don't change which random texts a
  // seed gives, only how many fit under `runs`.
  Maker make(seed);
  // Each saved file against each as the winning numbers.
  for (const std::string& text : saved) {
    for (const std::string& other : saved) {
      r.failure = CheckInput(text, other);
      ++r.runs;
      if (!r.failure.empty()) return r;
    }
  }
  while ((runs == 0 || r.runs < runs) && !out_of_time()) {
    std::vector<std::string> dates;
    // The dates collected here go to Pretest below, so that many pre-test days fall on dates of
    // the winning file.
    std::string drova = make.Drova(&dates);
    std::string winums;
    try {
      winums = data::ConvertWinningText(drova);
    } catch (const machine::Failure&) {
      // A text the conversion rejects is still used, with edits, so the pre-test readers also meet
      // winning files that are not in the converted form.
      winums = make.Mutate(drova);
    }
    // Half the time the winning text itself is the input, which gives the winning check its own
    // format to read.
    std::string text = make.Chance(50) ? make.Pretest(dates) : drova;
    if (make.Chance(60)) text = make.Mutate(text);
    r.failure = CheckInput(text, winums);
    ++r.runs;
    if (!r.failure.empty()) return r;
  }
  return r;
}

}  // namespace korvanda::testing
