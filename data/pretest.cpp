// The pre-test file: PreDrova.TXT, read as items in capitals, once into
// BALL_SET.DTA (one line per pre-test drawing, keyed by ball set and machine)
// and once into the count table (each pre-test drawing, and each ball-set
// day's winning drawing looked up by its date in WINUMS.DTA).
//
// The look-up finds "the first WINUMS.DTA item that contains the date"
// through an index built once, so the load stays linear in the history.
// The files are read a block at a time, and each item is looked at once for
// everything both readers need. A large file is shared out in pieces read
// side by side (SideBySide below), with the same results.
#include <algorithm>
#include <cstring>
#include <exception>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "data/drawings.h"
#include "data/text_pieces.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

// The words the pre-test readers look for. An item is searched for a word
// only when it holds every character of it (a mask made in one pass), and
// then only at the places of the word's rarest character.
struct Word {
  std::string_view text;
  std::size_t anchor = 0;  // index of the character searched for
  std::uint32_t need = 0;  // the characters it holds
};

constexpr std::uint32_t CharBit(char c) {
  if (c >= 'A' && c <= 'Z') return 1u << (c - 'A');
  if (c == ':') return 1u << 26;
  if (c == '-') return 1u << 27;
  if (c == ' ') return 1u << 28;
  return 0;
}

constexpr std::array<std::uint32_t, 256> kCharBits = [] {
  std::array<std::uint32_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = CharBit(static_cast<char>(c));
  return t;
}();

constexpr Word MakeWord(std::string_view text, std::size_t anchor) {
  std::uint32_t need = 0;
  for (char c : text) need |= CharBit(c);
  return Word{text, anchor, need};
}

// The months in calendar order, then the three markers.
constexpr std::array<Word, 15> kWords = {
    MakeWord("JANUARY", 0), MakeWord("FEBRUARY", 2), MakeWord("MARCH", 3),  MakeWord("APRIL", 1),
    MakeWord("MAY", 2),     MakeWord("JUNE", 0),     MakeWord("JULY", 0),   MakeWord("AUGUST", 3),
    MakeWord("SEPTEMBER", 2), MakeWord("OCTOBER", 1), MakeWord("NOVEMBER", 2), MakeWord("DECEMBER", 2),
    MakeWord("SET:", 3),    MakeWord("PRE-TEST", 3), MakeWord("DRAWING MACHINE", 7),
};
constexpr std::size_t kSetWord = 12, kPretestWord = 13, kMachineWord = 14;

bool Equal(const char* a, std::string_view b) {
  for (std::size_t k = 0; k < b.size(); ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && Equal(s.data(), prefix);
}

bool HasWord(std::string_view s, const Word& w) {
  if (s.size() < w.text.size()) return false;
  const char a = w.text[w.anchor];
  const std::size_t last = s.size() - w.text.size() + w.anchor;  // last place the anchor can be
  for (std::size_t i = w.anchor; i <= last; ++i) {
    if (s[i] == a && Equal(s.data() + i - w.anchor, w.text)) return true;
  }
  return false;
}

// 1-5 for the pre-test prefixes FIR, SEC, THI, FOU, FIF; 0 for none.
int PretestKind(std::string_view s) {
  if (s.size() < 3) return 0;
  switch (s[0]) {
    case 'F':
      if (s[1] == 'I') return s[2] == 'R' ? 1 : (s[2] == 'F' ? 5 : 0);
      return (s[1] == 'O' && s[2] == 'U') ? 4 : 0;
    case 'S': return (s[1] == 'E' && s[2] == 'C') ? 2 : 0;
    case 'T': return (s[1] == 'H' && s[2] == 'I') ? 3 : 0;
    default: return 0;
  }
}

// The first five numbers of 1 to 39 in a text, in order.
struct FirstFive {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 5> numbers{};
};

// What an item holds, found in one look at it.
struct Marks {
  std::uint8_t month = 0;  // the first month name in calendar order that it contains, 1-12; 0 none
  bool set = false;        // "SET:"
  bool pretest = false;    // "PRE-TEST"
  bool machine = false;    // "DRAWING MACHINE"
  std::uint8_t kind = 0;   // its pre-test prefix: 1-5 (FIR ... FIF), 0 none
  // A plain pre-test item, a head such as "FIRST PRE-TEST:" and then only
  // digits, dashes and blanks: where its numbers start (0 for any other
  // item), and the numbers the count table takes from them.
  std::uint8_t numbers_at = 0;
  FirstFive numbers;
};

// The characters each word needs, side by side for a quick look at all.
constexpr std::array<std::uint32_t, kWords.size()> kNeeds = [] {
  std::array<std::uint32_t, kWords.size()> t{};
  for (std::size_t w = 0; w < kWords.size(); ++w) t[w] = kWords[w].need;
  return t;
}();

Marks Scan(std::string_view s) {
  std::uint32_t mask = 0;
  for (char c : s) mask |= kCharBits[static_cast<unsigned char>(c)];
  Marks m;
  if (mask == 0) return m;  // no letter: no word
  const auto has = [&](std::size_t w) { return (mask & kNeeds[w]) == kNeeds[w] && HasWord(s, kWords[w]); };
  // Unrolled, each look is a test against a constant.
#pragma GCC unroll 12
  for (std::size_t w = 0; w < 12; ++w) {
    if (has(w)) {
      m.month = static_cast<std::uint8_t>(w + 1);
      break;
    }
  }
  m.set = has(kSetWord);
  m.pretest = has(kPretestWord);
  m.machine = has(kMachineWord);
  m.kind = static_cast<std::uint8_t>(PretestKind(s));
  return m;
}

// The heads of plain pre-test items, by kind.
constexpr std::string_view kHeads[] = {"FIRST PRE-TEST:", "SECOND PRE-TEST:", "THIRD PRE-TEST:", "FOURTH PRE-TEST:",
                                       "FIFTH PRE-TEST:"};

bool HasHead(std::string_view s, int kind) {
  // Each compared as a constant, without a call.
  switch (kind) {
    case 1: return s.starts_with(kHeads[0]);
    case 2: return s.starts_with(kHeads[1]);
    case 3: return s.starts_with(kHeads[2]);
    case 4: return s.starts_with(kHeads[3]);
    case 5: return s.starts_with(kHeads[4]);
    default: return false;
  }
}

// The numbers of a plain pre-test item in the usual layout, " 05-12-19-25-33":
// five pieces of two digits at fixed places, cut as the general rule cuts
// them. False for any other layout.
bool UsualNumbers(std::string_view t, FirstFive& f) {
  if (t.size() != 15 || t[0] != ' ') return false;
  for (std::size_t at = 1; at < 15; at += 3) {
    if (!IsDigit(t[at]) || !IsDigit(t[at + 1]) || (at < 13 && t[at + 2] != '-')) return false;
  }
  f = FirstFive{};
  for (std::size_t at = 1; at < 15; at += 3) {
    const int value = (t[at] - '0') * 10 + (t[at + 1] - '0');
    if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// Scan depends on the item's text alone, and the other items of a pre-test
// file mostly repeat (weekdays, machines, ball sets, days of the year): the
// last item scanned into each of a few slots is kept with its marks.
class ScanMemo {
 public:
  Marks Of(std::string_view s) {
    if (s.empty() || s.size() > kLongest) return Scan(s);
    Slot& slot = slots_[Hash(s) % kSlots];
    if (slot.text != s) {
      slot.text.assign(s);
      slot.marks = Scan(s);
    }
    return slot.marks;
  }

 private:
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kLongest = 40;
  struct Slot {
    std::string text;
    Marks marks;
  };

  // Where such items differ: length, first, middle and last characters.
  static std::size_t Hash(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(s[i])); };
    std::size_t h = s.size();
    h = h * 31 + at(0);
    h = h * 31 + at(s.size() / 2);
    h = h * 31 + at(s.size() - 1);
    return h * 31 + at(s.size() - (s.size() > 1 ? 2 : 1));
  }

  std::array<Slot, kSlots> slots_{};
};

// Most items of a pre-test file are plain pre-test items: their marks and
// numbers come from one walk over the numbers, without a scan for words.
// Inlined, so the marks stay in registers instead of going through memory.
[[gnu::always_inline]] inline Marks ScanItem(std::string_view s, ScanMemo& memo) {
  const int kind = PretestKind(s);
  if (!HasHead(s, kind)) return memo.Of(s);
  Marks m;
  m.pretest = true;
  m.kind = static_cast<std::uint8_t>(kind);
  m.numbers_at = static_cast<std::uint8_t>(kHeads[kind - 1].size());
  if (UsualNumbers(s.substr(m.numbers_at), m.numbers)) return m;
  // The numbers after the colon cut as NormaliseNumbers cuts them: dashes and
  // blanks skipped, a piece of one digit or two.
  std::uint8_t count = 0;
  std::array<std::uint8_t, 5> numbers{};
  const char* p = s.data() + m.numbers_at;
  const char* const end = s.data() + s.size();
  while (p < end) {
    const char c = *p++;
    if (c == '-' || c == ' ') continue;
    unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
    if (value > 9) return memo.Of(s);
    if (p < end && IsDigit(*p)) value = value * 10 + static_cast<unsigned>(*p++ - '0');
    if (value - 1 < 39 && count < 5) numbers[count++] = static_cast<std::uint8_t>(value);
  }
  m.numbers = FirstFive{count, numbers};
  return m;
}

int BallSetOf(char c) { return (c >= 'A' && c <= 'I') ? c - 'A' + 1 : 0; }

// A key longer than this keeps its first letters and its last character, so
// a file of ball-set items without machine items cannot blow up the output.
constexpr std::size_t kKeyMax = 80;

// The first five numbers 1-39 of a text's pieces: each piece a character
// and the next one when it is a digit, its value its leading digits (none: 0).
// Blanks always separate pieces; with dashes_and_commas, so do those, which
// gives the pieces of NormaliseNumbers without building its text.
FirstFive PiecesOf(std::string_view text, bool dashes_and_commas) {
  FirstFive f;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n && f.count < 5;) {
    const char c = text[i++];
    if (c == ' ' || (dashes_and_commas && (c == '-' || c == ','))) continue;
    const bool pair = i < n && IsDigit(text[i]);
    int value = 0;
    if (IsDigit(c)) value = pair ? (c - '0') * 10 + (text[i] - '0') : c - '0';
    if (pair) ++i;
    if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
  }
  return f;
}

FirstFive NormalisedNumbersOf(std::string_view text) { return PiecesOf(text, true); }

// The numbers of a text whose pieces are separated by blanks.
FirstFive NumbersOf(std::string_view text) { return PiecesOf(text, false); }

void CountFirstFive(const FirstFive& f, int machine, int set, int kind, DrawingCountTable& counts) {
  counts.AddDrawing(machine, set, kind, f.numbers.data(), f.count);
}

// Calls back with every item of WINUMS.DTA, in order.
using WinningItems = std::function<void(const std::function<void(std::string_view)>&)>;

// For a date, the numbers of the first WINUMS.DTA item that contains it. A
// date is always "MM/DD/" and up to two more characters, so only places with
// slashes three characters apart can hold it. Dates of digits are found in a
// sorted list made in one reading; any other date in a map of that length,
// made from a second reading when first asked.
class WinningDateIndex {
 public:
  explicit WinningDateIndex(const WinningItems& items) : items_(items) {
    // Room for decades of drawings; pages never used cost nothing.
    constexpr std::size_t kRoom = 1 << 14;
    dates_.reserve(kRoom);
    numbers_.reserve(kRoom);
    std::uint32_t i = 0;
    items_([&](std::string_view s) {
      for (std::size_t j = 0; j + 8 <= s.size(); ++j) {
        if (s[j + 2] != '/' || s[j + 5] != '/') continue;
        const int code = DigitCode(s.substr(j, 8));
        if (code >= 0) dates_.push_back(Dated{static_cast<std::uint32_t>(code), i});
      }
      // The numbers a look-up counts: trailing blanks removed, the first nine
      // characters dropped.
      const std::string_view t = TrimRight(s);
      numbers_.push_back(NumbersOf(t.size() > 9 ? t.substr(9) : std::string_view{}));
      ++i;
    });
    // Newest date first, and the first item of each date kept. A history
    // kept newest first is in this order already.
    if (!std::is_sorted(dates_.begin(), dates_.end(), Later)) std::sort(dates_.begin(), dates_.end(), Later);
    dates_.erase(std::unique(dates_.begin(), dates_.end(),
                             [](const Dated& a, const Dated& b) { return a.code == b.code; }),
                 dates_.end());
  }

  // Null when no item contains the date.
  const FirstFive* Find(std::string_view date) {
    const int item = ItemOf(date);
    return item < 0 ? nullptr : &numbers_[static_cast<std::size_t>(item)];
  }

  // Without the maps, so readers side by side can share the index: nullopt
  // when only a map can tell.
  std::optional<const FirstFive*> FindWithoutMaps(std::string_view date) const {
    const std::optional<int> item = ItemWithoutMaps(date);
    if (!item) return std::nullopt;
    return *item < 0 ? nullptr : &numbers_[static_cast<std::size_t>(*item)];
  }

 private:
  struct Dated {
    std::uint32_t code = 0;
    std::uint32_t item = 0;
  };
  static bool Later(const Dated& a, const Dated& b) { return a.code > b.code || (a.code == b.code && a.item < b.item); }

  // MM/DD/YY of digits with a month 01-12: a number for it, larger for a
  // later date from 1950 to 2049; else -1.
  static int DigitCode(std::string_view d) {
    for (std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u}) {
      if (!IsDigit(d[k])) return -1;
    }
    const int month = (d[0] - '0') * 10 + (d[1] - '0');
    if (month < 1 || month > 12) return -1;
    const int year = ((d[6] - '0') * 10 + (d[7] - '0') + 50) % 100;  // 1950 first
    return (year * 12 + month - 1) * 100 + (d[3] - '0') * 10 + (d[4] - '0');
  }

  std::optional<int> ItemWithoutMaps(std::string_view date) const {
    if (date.size() == 8) {
      const int code = DigitCode(date);
      if (code >= 0) {
        const auto it = std::lower_bound(dates_.begin(), dates_.end(), Dated{static_cast<std::uint32_t>(code), 0}, Later);
        return (it != dates_.end() && it->code == static_cast<std::uint32_t>(code)) ? static_cast<int>(it->item) : -1;
      }
    }
    if (date.size() < 6 || date.size() > 8) return -1;
    return std::nullopt;
  }

  int ItemOf(std::string_view date) {
    if (const std::optional<int> item = ItemWithoutMaps(date)) return *item;
    auto& map = other_[date.size() - 6];
    if (!map) {
      map.emplace();
      int i = 0;
      items_([&](std::string_view s) {
        for (std::size_t j = 0; j + date.size() <= s.size(); ++j) {
          if (s[j + 2] == '/' && s[j + 5] == '/') map->emplace(s.substr(j, date.size()), i);
        }
        ++i;
      });
    }
    const auto it = map->find(std::string(date));
    // An item the second reading found beyond the first one's has no numbers.
    return (it == map->end() || it->second >= static_cast<int>(numbers_.size())) ? -1 : it->second;
  }

  const WinningItems& items_;
  std::vector<Dated> dates_;
  std::vector<FirstFive> numbers_;  // by item
  std::array<std::optional<std::unordered_map<std::string, int>>, 3> other_;
};

}  // namespace

void DrawingCountTable::Add(int machine, int set, int kind, int position, int number) {
  std::int16_t& c = cells_[Index(machine, set, kind, position)][static_cast<std::size_t>(number)];
  if (c == INT16_MAX) Overflow();
  ++c;
}

void DrawingCountTable::Overflow() {
  throw platform::Failure(platform::ErrorClass::Other, "PreDrova.TXT: a count of the count table passed 32,767");
}

void DrawingCountTable::AddCells(const std::uint8_t* cells) {
  // Without a branch in the loop, so the compiler can do many cells at once.
  unsigned over = 0;
  std::int16_t* a = cells_.front().data();
  for (std::size_t i = 0; i < kCells; ++i) {
    const int sum = a[i] + cells[i];
    over |= static_cast<unsigned>(sum > INT16_MAX);
    a[i] = static_cast<std::int16_t>(sum);
  }
  if (over) Overflow();
}

namespace {

// What each character becomes: itself, a blank, or nothing (0).
constexpr std::array<char, 256> kNumberChar = [] {
  std::array<char, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = c;
  t['.'] = '.';
  t['-'] = ' ';
  t[' '] = ' ';
  return t;
}();

void AppendNumberChars(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* p = out.data() + start;
  for (char c : text) {
    const char k = kNumberChar[static_cast<unsigned char>(c)];
    *p = k;
    p += k != 0;
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

char Capital(char c) {
  // Without a branch, so the compiler can do many characters at once.
  const auto u = static_cast<unsigned char>(c);
  return static_cast<char>(u - ((static_cast<unsigned char>(u - 'a') < 26) ? 32 : 0));
}

}  // namespace

std::string KeepNumberChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendNumberChars(text, out);
  return out;
}

void ToCapitals(char* text, std::size_t size) {
  // In groups of a fixed size, which the compiler turns into vector code.
  constexpr std::size_t kGroup = 16;
  std::size_t i = 0;
  for (; i + kGroup <= size; i += kGroup) {
    for (std::size_t k = 0; k < kGroup; ++k) text[i + k] = Capital(text[i + k]);
  }
  for (; i < size; ++i) text[i] = Capital(text[i]);
}

void ToCapitals(std::string& text) { ToCapitals(text.data(), text.size()); }

void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts) {
  CountFirstFive(NumbersOf(text), machine, set, kind, counts);
}

namespace {

// What BALL_SET.DTA's bytes need before they go out: the file never holds a
// dash (each one becomes a blank), so the numbers of plain pre-test items
// are copied as they are and their dashes turned into blanks here, a block
// at a time.
void BlanksForDashes(char* bytes, std::size_t size) {
  // In groups of a fixed size, which the compiler turns into vector code.
  constexpr std::size_t kGroup = 16;
  std::size_t i = 0;
  for (; i + kGroup <= size; i += kGroup) {
    for (std::size_t k = 0; k < kGroup; ++k) bytes[i + k] = bytes[i + k] == '-' ? ' ' : bytes[i + k];
  }
  for (; i < size; ++i) bytes[i] = bytes[i] == '-' ? ' ' : bytes[i];
}

// BALL_SET.DTA, one item at a time. With a sink the bytes go to it a block
// at a time; without, they are all kept.
class BallSetBuilder {
 public:
  using Sink = std::function<void(std::string_view)>;
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  explicit BallSetBuilder(std::size_t text_size, Sink sink = {}) : sink_(std::move(sink)) {
    out_.reserve(sink_ ? kBlockBytes + kKeyMax + 256 : text_size / 2);
  }

  void Item(std::string_view item, const Marks& m) {
    if (item.empty()) return;
    if (m.set) {
      if (BallSetOf(item.back()) != 0) {
        key_.insert(key_.begin(), item.back());
        if (key_.size() > kKeyMax) key_ = key_.substr(0, kKeyMax - 1) + key_.back();
      }
    } else if (!m.machine && !m.pretest) {
      return;
    } else if (m.machine) {
      key_.clear();
      key_fresh_ = true;
      if (StartsWith(item, "DRAWING MACHINE") && item.back() >= '1' && item.back() <= '3') {
        key_.push_back(item.back());
        return;
      }
    }
    if (m.pretest && m.kind != 0) {
      if (m.numbers_at != 0) {
        AppendPlain(item.substr(m.numbers_at));
      } else {
        out_.append(key_);
        AppendNumberChars(item, out_);
        out_.append("\r\n");
      }
      if (sink_ && out_.size() >= kBlockBytes) Drain();
    }
  }

  // What the sink has not had yet.
  void Drain() {
    BlanksForDashes(out_.data(), out_.size());
    if (sink_) sink_(out_);
    out_.clear();
  }

  // Without a sink: all the bytes.
  const std::string& Finish() {
    BlanksForDashes(out_.data(), out_.size());
    return out_;
  }

  // For a pass shared out in pieces: the key carried to the next item,
  // whether a machine item has set it afresh, and the lines held so far.
  const std::string& key() const { return key_; }
  void set_key(const std::string& key) { key_ = key; }
  bool key_fresh() const { return key_fresh_; }
  std::string& held() { return out_; }

 private:
  // The line of a plain pre-test item from its numbers: every head keeps two
  // blanks (the one after its first word and the dash of PRE-TEST).
  void AppendPlain(std::string_view numbers) {
    const std::size_t at = out_.size();
    out_.resize(at + key_.size() + 2 + numbers.size() + 2);
    char* p = std::copy(key_.begin(), key_.end(), out_.data() + at);
    *p++ = ' ';
    *p++ = ' ';
    p = std::copy(numbers.begin(), numbers.end(), p);
    *p++ = '\r';
    *p = '\n';
  }

  Sink sink_;
  std::string out_;
  std::string key_;
  bool key_fresh_ = false;
};

// A pass shared out in pieces cannot go on: the caller reads one item after
// another instead.
struct CannotShare {};

// The counts of one piece of a pass shared out: a byte a cell, which no
// usual piece comes near; a piece that would pass it cannot share.
class PieceCounts {
 public:
  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    std::uint8_t* row = cells_.data() + DrawingCountTable::CellOf(machine, set, kind, 1, 0);
    for (int p = 0; p < count; ++p) {
      std::uint8_t& c = row[static_cast<std::size_t>(p) * DrawingCountTable::kRow + numbers[p]];
      if (c == UINT8_MAX) throw CannotShare{};
      ++c;
    }
  }
  void Clear() { cells_.fill(0); }
  const std::uint8_t* cells() const { return cells_.data(); }

 private:
  std::array<std::uint8_t, DrawingCountTable::kCells> cells_{};
};

// For a ball-set day's date, the numbers of its winning drawing (null: none).
using DateLookup = std::function<const FirstFive*(std::string_view date)>;

// The count table, one item at a time. A date item's pass goes on with the
// next item, its year item.
class PretestCounter {
 public:
  // What one item leaves for the next.
  struct Carried {
    int machine = 1;
    int set = 7;  // G until a ball-set item names one
    std::string date;
    int month = 0;  // a date item waits for its year item
    std::array<char, 2> day{'0', '0'};
    bool operator==(const Carried&) const = default;
  };

  // A ball-set day whose winning drawing is looked up later.
  struct Later {
    std::array<char, 8> date{};
    std::uint8_t size = 0;
    std::uint8_t machine = 0;
    std::uint8_t set = 0;
    std::string_view Date() const { return {date.data(), size}; }
  };

  // Without a look-up, the ball-set days are kept in later() instead.
  PretestCounter(DateLookup lookup, DrawingCountTable& counts) : lookup_(std::move(lookup)), table_(&counts) {
    table_->Clear();
  }
  // A piece of a pass shared out: its ball-set days kept in later().
  explicit PretestCounter(PieceCounts& counts, std::size_t days) : piece_(&counts) { later_.reserve(days); }

  // True when the item ends a pass.
  bool Item(std::string_view raw, const Marks& m) {
    const std::string_view item = TrimRight(raw);
    if (c_.month == 0 && m.month != 0) {
      // The day: the last two characters when they read 10 or more, else 0
      // and the last character. The year comes with the next item.
      c_.month = m.month;
      const std::string_view last2 = item.substr(item.size() - 2);
      c_.day[0] = last2[0];
      c_.day[1] = last2[1];
      if (!(IsDigit(last2[0]) && IsDigit(last2[1]) && last2[0] != '0')) {
        c_.day[0] = '0';
        c_.day[1] = item.back();
      }
      return false;
    }
    if (c_.month != 0) {
      // The year item: its characters 3 and 4, and the place of the date
      // item for the checks below.
      c_.date.clear();
      c_.date.push_back(static_cast<char>('0' + c_.month / 10));
      c_.date.push_back(static_cast<char>('0' + c_.month % 10));
      c_.date.push_back('/');
      c_.date.append(c_.day.data(), 2);
      c_.date.push_back('/');
      if (item.size() > 2) c_.date.append(item.substr(2, 2));
      c_.month = 0;
      date_fresh_ = true;
    }
    if (m.machine && StartsWith(item, "DRAWING MACHINE")) {
      for (char d : {'1', '2', '3'}) {
        const std::size_t at = item.find(d);
        if (at != std::string_view::npos && at >= 10) {
          c_.machine = d - '0';
          machine_fresh_ = true;
        }
      }
    }
    if (m.set) {
      if (BallSetOf(item.back()) != 0) {
        c_.set = BallSetOf(item.back());
        set_fresh_ = true;
      }
      if (!c_.date.empty()) {
        if (!lookup_) {
          Later& day = later_.emplace_back();
          day.size = static_cast<std::uint8_t>(std::min(c_.date.size(), day.date.size()));
          std::copy_n(c_.date.begin(), day.size, day.date.begin());
          day.machine = static_cast<std::uint8_t>(c_.machine);
          day.set = static_cast<std::uint8_t>(c_.set);
        } else if (const FirstFive* found = lookup_(c_.date)) {
          Count(*found, 0);
        }
      }
    } else if (m.pretest && !c_.date.empty() && m.kind != 0) {
      if (m.numbers_at != 0) {
        Count(m.numbers, m.kind);
        return true;
      }
      const std::size_t colon = item.find(':');
      const std::string_view numbers = colon == std::string_view::npos ? item : item.substr(colon + 1);
      Count(NormalisedNumbersOf(numbers), m.kind);
    }
    return true;
  }

  // A date item last in the file: its year item is read past the end.
  void Finish() const {
    if (c_.month != 0) throw platform::Failure(platform::kReadPastEnd, "input past end of file");
  }

  // For a pass shared out in pieces: what is carried, and whether every part
  // of it has been set afresh since the counter began.
  const Carried& carried() const { return c_; }
  void set_carried(const Carried& c) { c_ = c; }
  bool fresh() const { return machine_fresh_ && set_fresh_ && date_fresh_ && c_.month == 0; }
  std::vector<Later>& later() { return later_; }

 private:
  void Count(const FirstFive& f, int kind) {
    if (piece_ != nullptr) {
      piece_->AddDrawing(c_.machine, c_.set, kind, f.numbers.data(), f.count);
    } else {
      CountFirstFive(f, c_.machine, c_.set, kind, *table_);
    }
  }

  DateLookup lookup_;
  std::vector<Later> later_;
  DrawingCountTable* table_ = nullptr;
  PieceCounts* piece_ = nullptr;
  Carried c_;
  bool machine_fresh_ = false;
  bool set_fresh_ = false;
  bool date_fresh_ = false;
};

// The look-up of one pass: the index built on the first ball-set day.
DateLookup LazyLookup(const WinningItems& winums) {
  auto index = std::make_shared<std::optional<WinningDateIndex>>();
  return [&winums, index](std::string_view date) {
    if (!*index) index->emplace(winums);
    return (*index)->Find(date);
  };
}

// The three passes over a pre-test file's items, whatever reads them.
template <class Items>
void BallSetPass(Items& in, BallSetBuilder& b, const ProgressStep& step) {
  auto memo = std::make_unique<ScanMemo>();
  for (long n = 1; !in.AtEnd(); ++n) {
    const std::string_view item = in.Next();
    if (n % 590 == 0 && step) step();
    b.Item(item, ScanItem(item, *memo));
  }
}

template <class Items>
void CountPass(Items& in, const WinningItems& winums, DrawingCountTable& counts, const ProgressStep& step) {
  PretestCounter c(LazyLookup(winums), counts);
  auto memo = std::make_unique<ScanMemo>();
  long passes = 0;
  while (!in.AtEnd()) {
    const std::string_view item = in.Next();
    if (c.Item(item, ScanItem(item, *memo)) && ++passes % 60 == 0 && step) step();
  }
  c.Finish();
}

// finish_ball_set: BALL_SET.DTA is complete.
template <class Items>
void BothPass(Items& in, BallSetBuilder& b, const std::function<void()>& finish_ball_set,
              const WinningItems& winums, DrawingCountTable& counts, const ProgressStep& step) {
  // One pass does the work of both: each item read and scanned once. The
  // file is written before a failure of the counting is raised, as when the
  // two run one after the other; the bar gets the same number of steps.
  PretestCounter c(LazyLookup(winums), counts);
  auto memo = std::make_unique<ScanMemo>();
  std::exception_ptr failed;
  long passes = 0;
  for (long n = 1; !in.AtEnd(); ++n) {
    const std::string_view item = in.Next();
    const Marks m = ScanItem(item, *memo);
    if (n % 590 == 0 && step) step();
    b.Item(item, m);
    if (failed) continue;
    try {
      if (c.Item(item, m) && ++passes % 60 == 0 && step) step();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (!failed) {
    try {
      c.Finish();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  finish_ball_set();
  if (failed) std::rethrow_exception(failed);
}

// WINUMS.DTA's items from a text got when first needed.
WinningItems ItemsOfText(const std::function<std::string()>& winums) {
  return [&winums](const std::function<void(std::string_view)>& each) {
    const std::string text = winums();
    platform::ItemReader in(text);
    while (!in.AtEnd()) each(in.Next());
  };
}

// WINUMS.DTA's items from the file, read when first needed.
WinningItems ItemsOfFile(const platform::FileSystem& files) {
  return [&files](const std::function<void(std::string_view)>& each) {
    platform::InputFile file(files, "WINUMS.DTA");
    platform::BlockItemReader in(file);
    while (!in.AtEnd()) each(in.Next());
  };
}

void Capitals(char* bytes, std::size_t size) { ToCapitals(bytes, size); }

// A thread joined when it goes, wherever the scope is left (std::jthread is
// missing from some standard libraries).
struct JoinedThread {
  std::thread thread;
  JoinedThread() = default;
  JoinedThread(const JoinedThread&) = delete;
  JoinedThread& operator=(const JoinedThread&) = delete;
  ~JoinedThread() {
    if (thread.joinable()) thread.join();
  }
};

// The one pass shared out, for a large file. The text is cut after line
// ends, which items never cross, into pieces read side by side. What an item
// does depends on the item and on what the ones before it carried (the
// ball-set key, machine, set, date); so each worker reads its piece from a
// guess, and counts only from the first item where all it carries has been
// set afresh inside the piece. In order, the caller reads each piece up to
// that item itself, and takes the worker's counts and lines from there on
// when what it carries there is what the worker had; else it reads the rest
// of the piece too. Ball-set days are looked up at the end, when the index
// of WINUMS.DTA, made meanwhile, is ready. Whatever goes wrong, nothing is
// kept: the caller falls back on the pass one item after another, which
// fails as that one does.
//
// Each reader holds one block of the file at a time: fresh memory is slow to
// come by, so the file is never held whole.
class SideBySide {
 public:
  // Reads bytes at an offset into buf; safe to call from several threads.
  using ReadAt = std::function<std::size_t(std::size_t offset, char* buf, std::size_t max)>;
  // Whether the BALL_SET.DTA there holds bytes at an offset; safe likewise.
  using HoldsAt = std::function<bool(std::size_t offset, std::string_view bytes)>;

  SideBySide(std::size_t size, bool capitals, ReadAt read, int workers, std::size_t block_bytes)
      : size_(size), capitals_(capitals), read_(std::move(read)), workers_(workers), block_bytes_(block_bytes) {}

  // Compares the parts with the file there of old_size bytes, side by side.
  void CompareWith(HoldsAt holds_at, std::size_t old_size) {
    holds_at_ = std::move(holds_at);
    old_size_ = old_size;
  }

  // BALL_SET.DTA's bytes in parts, whether the file there holds them all,
  // and the number of progress steps; false when nothing is kept. meanwhile
  // runs while the workers read; what it throws is thrown once they stop.
  bool Run(const WinningItems& winums, DrawingCountTable& counts, std::vector<std::string>& ball_set, bool& held,
           long& steps, const std::function<void()>& meanwhile) {
    try {
      if (!Cut()) return false;
      pieces_.clear();
      pieces_.resize(static_cast<std::size_t>(workers_));
      done_.clear();
      for (int k = 0; k < workers_; ++k) done_.push_back(std::make_unique<std::latch>(1));
      compared_ = std::make_unique<std::latch>(workers_);
    } catch (...) {
      return false;
    }
    bool ok = true;
    std::exception_ptr shown;
    held = false;
    // The workers wait for the word to compare before they end: given
    // whatever happens.
    struct Release {
      std::latch& go;
      bool given = false;
      void operator()() {
        if (!given) go.count_down();
        given = true;
      }
      ~Release() { (*this)(); }
    } release{compare_go_};
    const std::shared_future<void> index_ready = index_made_.get_future().share();
    // Starting a thread takes a while: the workers start one another, so the
    // caller goes on at once with meanwhile and the index. They are joined
    // when this object goes, so the caller need not wait for them to end.
    try {
      starter_.thread = std::thread([this, index_ready] { Start(0, index_ready); });
    } catch (...) {
      ok = false;
    }
    try {
      if (meanwhile) meanwhile();
    } catch (...) {
      shown = std::current_exception();
    }
    try {
      if (shown) std::rethrow_exception(shown);
      index_ = std::make_unique<const WinningDateIndex>(winums);
      index_made_.set_value();
    } catch (...) {
      index_made_.set_exception(std::current_exception());
      ok = false;
    }
    try {
      ok = ok && Merge(counts, ball_set, steps);
      if (ok) held = Compare(ball_set, release);
    } catch (...) {
      ok = false;
    }
    if (shown) std::rethrow_exception(shown);
    return ok;
  }

 private:
  struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t counted_from = 0;  // end: nothing counted
    std::string key_there;
    PretestCounter::Carried carried_there;
    std::string key_after;
    PretestCounter::Carried carried_after;
    std::string lines;  // BALL_SET.DTA's lines from counted_from on, dashes made blanks
    std::unique_ptr<PieceCounts> counts;
    std::vector<PretestCounter::Later> later;
    long items = 0;
    long passes = 0;
    std::size_t part = SIZE_MAX;  // its lines' place among the parts, once taken
    bool holds = false;           // the file there holds them
    bool ctrl_z = false;          // the text ends inside the piece
    bool failed = false;
  };

  // Where each piece begins: after the first line end at or after its
  // share's start. False when the file is not as long as when opened.
  bool Cut() {
    const std::size_t share = (size_ + static_cast<std::size_t>(workers_) - 1) / static_cast<std::size_t>(workers_);
    char probe = 0;
    if (read_(size_, &probe, 1) != 0) return false;
    starts_.assign(static_cast<std::size_t>(workers_) + 1, size_);
    starts_[0] = 0;
    std::array<char, 4096> buf{};
    for (std::size_t k = 1; k < static_cast<std::size_t>(workers_); ++k) {
      std::size_t at = std::max(k * share, starts_[k - 1]);
      while (at < size_) {
        const std::size_t n = read_(at, buf.data(), std::min(buf.size(), size_ - at));
        if (n == 0) return false;
        if (const void* lf = std::memchr(buf.data(), '\n', n)) {
          at += static_cast<std::size_t>(static_cast<const char*>(lf) - buf.data()) + 1;
          break;
        }
        at += n;
      }
      starts_[k] = std::min(at, size_);
    }
    return true;
  }

  // The items of the bytes from one offset to another, a block at a time.
  // A file shorter than when opened is an error; a Ctrl-Z is noted.
  platform::BlockItemReader Items(std::size_t from, std::size_t to, bool& ctrl_z) {
    auto source = [this, at = from, to, &ctrl_z](char* buf, std::size_t max) mutable -> std::size_t {
      if (at >= to) return 0;
      const std::size_t n = read_(at, buf, std::min(max, to - at));
      if (n == 0) throw CannotShare{};
      if (std::memchr(buf, platform::kCtrlZ, n) != nullptr) ctrl_z = true;
      at += n;
      return n;
    };
    return platform::BlockItemReader(std::move(source), capitals_ ? platform::BlockItemReader::Prepare(Capitals)
                                                                  : platform::BlockItemReader::Prepare(),
                                     block_bytes_);
  }

  // Worker k starts workers 2k + 1 and 2k + 2, then reads piece k: the
  // threads start side by side, in a tree, not one after another.
  void Start(int k, const std::shared_future<void>& index_ready) {
    std::array<JoinedThread, 2> children;
    for (int c = 0; c < 2; ++c) {
      const int child = 2 * k + 1 + c;
      if (child >= workers_) break;
      try {
        children[static_cast<std::size_t>(c)].thread =
            std::thread([this, child, index_ready] { Start(child, index_ready); });
      } catch (...) {
        Fail(child);
      }
    }
    Work(k, index_ready);
  }

  // A piece whose worker never started, and those it would have started.
  void Fail(int k) {
    if (k >= workers_) return;
    pieces_[static_cast<std::size_t>(k)].failed = true;
    done_[static_cast<std::size_t>(k)]->count_down();
    compared_->count_down();
    Fail(2 * k + 1);
    Fail(2 * k + 2);
  }

  void Work(int k, const std::shared_future<void>& index_ready) {
    Piece& p = pieces_[static_cast<std::size_t>(k)];
    try {
      p.begin = starts_[static_cast<std::size_t>(k)];
      p.end = starts_[static_cast<std::size_t>(k) + 1];
      p.counted_from = p.end;
      ReadPiece(p);
      // The ball-set days of the piece, once the index is there.
      index_ready.get();
      CountLater(p.later, *index_, *p.counts);
    } catch (...) {
      p.failed = true;
    }
    done_[static_cast<std::size_t>(k)]->count_down();
    // Then its lines, wherever they have come to lie, with the file there.
    compare_go_.wait();
    try {
      if (compare_ && p.part != SIZE_MAX) p.holds = holds_at_(offsets_[p.part], (*parts_)[p.part]);
    } catch (...) {
      p.holds = false;
    }
    compared_->count_down();
  }

  // Whether the file there holds the parts: each worker compares its own.
  template <class Release>
  bool Compare(const std::vector<std::string>& parts, Release& release) {
    std::size_t total = 0;
    offsets_.clear();
    for (const std::string& part : parts) {
      offsets_.push_back(total);
      total += part.size();
    }
    parts_ = &parts;
    compare_ = holds_at_ && total == old_size_;
    const bool compare = compare_;
    release();
    bool all = compare;
    std::vector<bool> theirs(parts.size());
    for (const Piece& p : pieces_) {
      if (p.part != SIZE_MAX) theirs[p.part] = true;
    }
    for (std::size_t i = 0; i < parts.size() && all; ++i) {
      if (!theirs[i]) all = holds_at_(offsets_[i], parts[i]);
    }
    compared_->wait();
    for (const Piece& p : pieces_) all = all && (p.part == SIZE_MAX || p.holds);
    return all;
  }

  void ReadPiece(Piece& p) {
    p.counts = std::make_unique<PieceCounts>();
    // Room for the lines and days of a usual file, so they are never moved.
    const std::size_t bytes = p.end - p.begin;
    BallSetBuilder b(bytes);
    PretestCounter c(*p.counts, bytes / 128);
    auto memo = std::make_unique<ScanMemo>();
    platform::BlockItemReader in = Items(p.begin, p.end, p.ctrl_z);
    // The first piece begins with what the file begins with: no guess.
    bool counting = p.begin == 0;
    if (counting) p.counted_from = 0;
    // Counted here, not in the piece beside the others' pieces in memory.
    long items = 0;
    long passes = 0;
    while (!in.AtEnd()) {
      if (!counting && b.key_fresh() && c.fresh()) {
        counting = true;
        p.counted_from = p.begin + in.offset();
        p.key_there = b.key();
        p.carried_there = c.carried();
        b.held().clear();
        c.later().clear();
        p.counts->Clear();
      }
      const std::string_view item = in.Next();
      const Marks m = ScanItem(item, *memo);
      items += counting;
      b.Item(item, m);
      if (c.Item(item, m)) passes += counting;
    }
    if (!counting) return;
    p.items = items;
    p.passes = passes;
    p.key_after = b.key();
    p.carried_after = c.carried();
    p.lines = std::move(b.held());
    BlanksForDashes(p.lines.data(), p.lines.size());
    p.later = std::move(c.later());
  }

  // The winning drawings of the ball-set days a counter kept for later.
  template <class Table>
  static void CountLater(const std::vector<PretestCounter::Later>& later, const WinningDateIndex& index,
                         Table& counts) {
    for (const PretestCounter::Later& day : later) {
      const std::optional<const FirstFive*> found = index.FindWithoutMaps(day.Date());
      if (!found) throw CannotShare{};
      if (*found != nullptr) counts.AddDrawing(day.machine, day.set, 0, (*found)->numbers.data(), (*found)->count);
    }
  }

  bool Merge(DrawingCountTable& counts, std::vector<std::string>& ball_set, long& steps) {
    BallSetBuilder b(0);
    PretestCounter c({}, counts);
    auto memo = std::make_unique<ScanMemo>();
    long items = 0;
    long passes = 0;
    bool ended = false;  // a Ctrl-Z ended the text
    const auto read = [&](std::size_t from, std::size_t to) {
      platform::BlockItemReader in = Items(from, to, ended);
      while (!in.AtEnd()) {
        const std::string_view item = in.Next();
        const Marks m = ScanItem(item, *memo);
        ++items;
        b.Item(item, m);
        if (c.Item(item, m)) ++passes;
      }
    };
    const auto keep_lines = [&] {
      if (b.held().empty()) return;
      BlanksForDashes(b.held().data(), b.held().size());
      ball_set.push_back(std::move(b.held()));
      b.held().clear();
    };
    for (int k = 0; k < workers_ && !ended; ++k) {
      done_[static_cast<std::size_t>(k)]->wait();
      Piece& p = pieces_[static_cast<std::size_t>(k)];
      if (p.failed) return false;
      read(p.begin, p.counted_from);
      if (p.counted_from == p.end || ended) continue;
      if (b.key() != p.key_there || !(c.carried() == p.carried_there)) {
        read(p.counted_from, p.end);
        continue;
      }
      keep_lines();
      p.part = ball_set.size();
      ball_set.push_back(std::move(p.lines));
      counts.AddCells(p.counts->cells());
      items += p.items;
      passes += p.passes;
      b.set_key(p.key_after);
      c.set_carried(p.carried_after);
      ended = p.ctrl_z;
    }
    keep_lines();
    CountLater(c.later(), *index_, counts);
    c.Finish();
    steps = items / 590 + passes / 60;
    return true;
  }

  std::size_t size_ = 0;
  bool capitals_ = false;
  ReadAt read_;
  int workers_ = 1;
  std::size_t block_bytes_ = 0;
  std::vector<std::size_t> starts_;  // of each piece, and the end
  std::vector<Piece> pieces_;
  std::vector<std::unique_ptr<std::latch>> done_;  // by piece: its worker has finished
  std::unique_ptr<const WinningDateIndex> index_;
  std::promise<void> index_made_;
  HoldsAt holds_at_;
  std::size_t old_size_ = 0;
  std::latch compare_go_{1};
  bool compare_ = false;  // set before compare_go_ is given
  const std::vector<std::string>* parts_ = nullptr;
  std::vector<std::size_t> offsets_;      // of each part
  std::unique_ptr<std::latch> compared_;  // by every worker
  JoinedThread starter_;                  // last: joined before the rest goes
};

// How many workers share a text of this size out.
int WorkersFor(std::size_t size, const LoadSplit& split) {
  int most = split.workers;
  if (most <= 0) most = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  const std::size_t pieces = size / std::max<std::size_t>(split.piece_bytes, 1);
  return static_cast<int>(std::clamp<std::size_t>(pieces, 1, static_cast<std::size_t>(most)));
}

// The pieces of a text in memory, as a file gives them.
SideBySide::ReadAt ReadFromText(std::string_view text) {
  return [text](std::size_t offset, char* buf, std::size_t max) {
    const std::size_t n = offset >= text.size() ? 0 : std::min(max, text.size() - offset);
    if (n > 0) std::memcpy(buf, text.data() + offset, n);
    return n;
  };
}

// Gets BALL_SET.DTA's bytes in parts, and whether the file there holds them.
using BallSetWriter = std::function<void(const std::vector<std::string>& parts, bool held)>;

// The load side by side: true when done, false when the caller is to do it
// one item after another (nothing then has been kept or counted). meanwhile
// is called once, here or by the caller.
bool LoadSideBySide(std::size_t size, bool capitals, const SideBySide::ReadAt& read, const WinningItems& winums,
                    DrawingCountTable& counts, const BallSetWriter& write_ball_set, const ProgressStep& step,
                    const LoadSplit& split, const std::function<void()>& meanwhile,
                    const SideBySide::HoldsAt& holds_at = {}, std::size_t old_size = 0) {
  const int workers = WorkersFor(size, split);
  if (workers < 2) {
    if (meanwhile) meanwhile();
    return false;
  }
  std::vector<std::string> ball_set;
  bool held = false;
  long steps = 0;
  const std::size_t block = std::clamp<std::size_t>(split.piece_bytes / 4, 16, 16 * 1024);
  SideBySide side(size, capitals, read, workers, block);
  if (holds_at) side.CompareWith(holds_at, old_size);
  if (!side.Run(winums, counts, ball_set, held, steps, meanwhile)) return false;
  for (long i = 0; i < steps && step; ++i) step();
  write_ball_set(ball_set, held);
  return true;
}


}  // namespace

std::string BallSetText(std::string_view pretest_text, const ProgressStep& step) {
  platform::ItemReader in(pretest_text);
  BallSetBuilder b(pretest_text.size());
  BallSetPass(in, b, step);
  return b.Finish();
}

void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step) {
  platform::ItemReader in(pretest_text);
  CountPass(in, ItemsOfText(winums), counts, step);
}

void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step, const LoadSplit& split) {
  const auto write = [&write_ball_set](const std::vector<std::string>& parts, bool) {
    std::string bytes;
    for (const std::string& part : parts) bytes += part;
    write_ball_set(bytes);
  };
  if (LoadSideBySide(pretest_text.size(), false, ReadFromText(pretest_text), ItemsOfText(winums), counts, write, step,
                     split, {})) {
    return;
  }
  platform::ItemReader in(pretest_text);
  BallSetBuilder b(pretest_text.size());
  BothPass(in, b, [&] { write_ball_set(b.Finish()); }, ItemsOfText(winums), counts, step);
}

void BuildBallSetFile(const platform::FileSystem& files, const ProgressStep& step) {
  platform::InputFile file(files, "PreDrova.TXT");
  platform::BlockItemReader in(file, Capitals);
  platform::DerivedFile out(files, "BALL_SET.DTA");
  BallSetBuilder b(file.size(), [&out](std::string_view bytes) { out.Append(bytes); });
  BallSetPass(in, b, step);
  b.Drain();
  out.Commit();
}

void LoadPretestCounts(const platform::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step) {
  platform::InputFile file(files, "PreDrova.TXT");
  platform::BlockItemReader in(file, Capitals);
  CountPass(in, ItemsOfFile(files), counts, step);
}

void BuildBallSetFileAndCounts(const platform::FileSystem& files, DrawingCountTable& counts,
                               const ProgressStep& step, const LoadSplit& split,
                               const std::function<void()>& meanwhile) {
  // What goes wrong before the reading begins still comes after meanwhile.
  std::optional<platform::InputFile> file;
  std::optional<platform::DerivedFile> out;
  try {
    file.emplace(files, "PreDrova.TXT");
    out.emplace(files, "BALL_SET.DTA");
  } catch (...) {
    if (meanwhile) meanwhile();
    throw;
  }
  const auto write = [&out](const std::vector<std::string>& parts, bool held) {
    if (held && out->OldUnchanged()) return;
    for (const std::string& part : parts) out->Append(part);
    out->Commit();
  };
  const auto holds_at = [&out](std::size_t offset, std::string_view bytes) { return out->HoldsAt(offset, bytes); };
  const SideBySide::ReadAt read = [&file](std::size_t offset, char* buf, std::size_t max) {
    return file->ReadAt(offset, buf, max);
  };
  if (LoadSideBySide(file->size(), true, read, ItemsOfFile(files), counts, write, step, split, meanwhile, holds_at,
                     out->old_size())) {
    return;
  }
  platform::BlockItemReader in(*file, Capitals);
  BallSetBuilder b(file->size(), [&out](std::string_view bytes) { out->Append(bytes); });
  const auto finish = [&] {
    b.Drain();
    out->Commit();
  };
  BothPass(in, b, finish, ItemsOfFile(files), counts, step);
}

}  // namespace korvanda::data
