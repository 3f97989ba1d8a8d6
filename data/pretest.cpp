// The pre-test file: PreDrova.TXT, read as items in capitals, once into
// BALL_SET.DTA (one line per pre-test drawing, keyed by ball set and machine)
// and once into the count table (each pre-test drawing, and each ball-set
// day's winning drawing looked up by its date in WINUMS.DTA).
//
// The look-up finds "the first WINUMS.DTA item that contains the date"
// through an index built once, so the load stays linear in the history.
#include <exception>
#include <optional>
#include <unordered_map>

#include "data/drawings.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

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

// What an item holds.
struct Marks {
  int month = 0;  // the first month name in calendar order that it contains, 1-12; 0 none
  bool set = false;      // "SET:"
  bool pretest = false;  // "PRE-TEST"
  bool machine = false;  // "DRAWING MACHINE"
};

Marks Scan(std::string_view s) {
  std::uint32_t mask = 0;
  for (char c : s) mask |= kCharBits[static_cast<unsigned char>(c)];
  Marks m;
  for (std::size_t w = 0; w < 12 && m.month == 0; ++w) {
    if ((mask & kWords[w].need) == kWords[w].need && HasWord(s, kWords[w])) m.month = static_cast<int>(w) + 1;
  }
  const auto has = [&](std::size_t w) { return (mask & kWords[w].need) == kWords[w].need && HasWord(s, kWords[w]); };
  m.set = has(kSetWord);
  m.pretest = has(kPretestWord);
  m.machine = has(kMachineWord);
  return m;
}

// Most items of a pre-test file are pre-test drawings, "FIRST PRE-TEST: "
// and numbers: for those the marks are known without a scan.
constexpr std::array<bool, 256> kNumbersOnly = [] {
  std::array<bool, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = true;
  t['-'] = true;
  t[' '] = true;
  return t;
}();

bool IsPlainPretest(std::string_view s) {
  static constexpr std::string_view kHeads[] = {"FIRST PRE-TEST:", "SECOND PRE-TEST:", "THIRD PRE-TEST:",
                                                "FOURTH PRE-TEST:", "FIFTH PRE-TEST:"};
  std::size_t k = 0;
  switch (s.empty() ? '\0' : s[0]) {
    case 'F': k = s.size() > 1 && s[1] == 'I' ? (s.size() > 2 && s[2] == 'R' ? 0 : 4) : 3; break;
    case 'S': k = 1; break;
    case 'T': k = 2; break;
    default: return false;
  }
  if (!StartsWith(s, kHeads[k])) return false;
  for (std::size_t i = kHeads[k].size(); i < s.size(); ++i) {
    if (!kNumbersOnly[static_cast<unsigned char>(s[i])]) return false;
  }
  return true;
}

Marks ScanItem(std::string_view s) {
  if (IsPlainPretest(s)) return Marks{0, false, true, false};
  return Scan(s);
}

// 1-5 for the pre-test prefixes FIR, SEC, THI, FOU, FIF; 0 for none.
int PretestKind(std::string_view s) {
  static constexpr std::string_view kPrefixes[] = {"FIR", "SEC", "THI", "FOU", "FIF"};
  for (int k = 0; k < 5; ++k) {
    if (StartsWith(s, kPrefixes[k])) return k + 1;
  }
  return 0;
}

int BallSetOf(char c) { return (c >= 'A' && c <= 'I') ? c - 'A' + 1 : 0; }

// A key longer than this keeps its first letters and its last character, so
// a file of ball-set items without machine items cannot blow up the output.
constexpr std::size_t kKeyMax = 80;

// The first five numbers of 1 to 39 in a text, in order.
struct FirstFive {
  int count = 0;
  std::array<std::uint8_t, 5> numbers{};
};

// The same for NormaliseNumbers of the text, without building it: its pieces
// are cut by the same rule once dashes, blanks and commas are skipped.
FirstFive NormalisedNumbersOf(std::string_view text) {
  FirstFive f;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n && f.count < 5;) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == ',') {
      ++i;
      continue;
    }
    int value = 0;
    if (i + 1 < n && IsDigit(text[i + 1])) {
      if (IsDigit(c)) value = (c - '0') * 10 + (text[i + 1] - '0');
      i += 2;
    } else {
      if (IsDigit(c)) value = c - '0';
      i += 1;
    }
    if (value >= 1 && value <= 39) f.numbers[static_cast<std::size_t>(f.count++)] = static_cast<std::uint8_t>(value);
  }
  return f;
}

FirstFive NumbersOf(std::string_view text) {
  FirstFive f;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n && f.count < 5;) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    int value = 0;
    if (i + 1 < n && IsDigit(text[i + 1])) {
      if (IsDigit(text[i])) value = (text[i] - '0') * 10 + (text[i + 1] - '0');
      i += 2;
    } else {
      if (IsDigit(text[i])) value = text[i] - '0';
      i += 1;
    }
    if (value >= 1 && value <= 39) f.numbers[static_cast<std::size_t>(f.count++)] = static_cast<std::uint8_t>(value);
  }
  return f;
}

void CountFirstFive(const FirstFive& f, int machine, int set, int kind, DrawingCountTable& counts) {
  for (int p = 0; p < f.count; ++p) counts.Add(machine, set, kind, p + 1, f.numbers[static_cast<std::size_t>(p)]);
}

// The items of WINUMS.DTA and, for a date, the first item that contains it.
// A date is always "MM/DD/" and up to two more characters, so only places
// with slashes three characters apart can hold it. Dates of digits go to a
// direct table; any other date to a map of that length, built when first asked.
class WinningDateIndex {
 public:
  explicit WinningDateIndex(std::string text) : text_(std::move(text)), first_(12 * 100 * 100, 0) {
    platform::ItemReader in(text_);
    while (!in.AtEnd()) items_.push_back(in.Next());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const std::string_view s = items_[i];
      for (std::size_t j = 0; j + 8 <= s.size(); ++j) {
        if (s[j + 2] != '/' || s[j + 5] != '/') continue;
        const int code = DigitCode(s.substr(j, 8));
        if (code >= 0 && first_[static_cast<std::size_t>(code)] == 0) {
          first_[static_cast<std::size_t>(code)] = static_cast<int>(i) + 1;
        }
      }
    }
    memo_.resize(items_.size());
  }

  // The item's index, or -1.
  int Find(std::string_view date) {
    if (date.size() == 8) {
      const int code = DigitCode(date);
      if (code >= 0) return first_[static_cast<std::size_t>(code)] - 1;
    }
    if (date.size() < 6 || date.size() > 8) return -1;
    auto& map = other_[date.size() - 6];
    if (!map) {
      map.emplace();
      for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string_view s = items_[i];
        for (std::size_t j = 0; j + date.size() <= s.size(); ++j) {
          if (s[j + 2] == '/' && s[j + 5] == '/') map->emplace(s.substr(j, date.size()), static_cast<int>(i));
        }
      }
    }
    const auto it = map->find(date);
    return it == map->end() ? -1 : it->second;
  }

  // The winning numbers an item counts: its trailing blanks removed, its first
  // nine characters dropped. Worked out once per item.
  const FirstFive& Numbers(int item) {
    auto& m = memo_[static_cast<std::size_t>(item)];
    if (!m) {
      const std::string_view s = TrimRight(items_[static_cast<std::size_t>(item)]);
      m = NumbersOf(s.size() > 9 ? s.substr(9) : std::string_view{});
    }
    return *m;
  }

 private:
  // MM/DD/YY of digits with a month 01-12: its place in the direct table; else -1.
  static int DigitCode(std::string_view d) {
    for (std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u}) {
      if (!IsDigit(d[k])) return -1;
    }
    const int month = (d[0] - '0') * 10 + (d[1] - '0');
    if (month < 1 || month > 12) return -1;
    return ((month - 1) * 100 + (d[3] - '0') * 10 + (d[4] - '0')) * 100 + (d[6] - '0') * 10 + (d[7] - '0');
  }

  std::string text_;
  std::vector<std::string_view> items_;
  std::vector<int> first_;  // item index + 1; 0 none
  std::array<std::optional<std::unordered_map<std::string_view, int>>, 3> other_;
  std::vector<std::optional<FirstFive>> memo_;
};

}  // namespace

void DrawingCountTable::Add(int machine, int set, int kind, int position, int number) {
  std::int16_t& c = cells_[Index(machine, set, kind, position)][static_cast<std::size_t>(number)];
  if (c == INT16_MAX) throw platform::Failure(platform::ErrorClass::Other, "overflow");
  ++c;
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

}  // namespace

std::string KeepNumberChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendNumberChars(text, out);
  return out;
}

void ToCapitals(std::string& text) {
  // Without a branch, so the compiler can do many characters at once.
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(u - ((static_cast<unsigned char>(u - 'a') < 26) ? 32 : 0));
  }
}

void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts) {
  CountFirstFive(NumbersOf(text), machine, set, kind, counts);
}

namespace {

// BALL_SET.DTA, one item at a time.
class BallSetBuilder {
 public:
  explicit BallSetBuilder(std::size_t text_size) { out_.reserve(text_size / 2); }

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
      if (StartsWith(item, "DRAWING MACHINE") && item.back() >= '1' && item.back() <= '3') {
        key_.push_back(item.back());
        return;
      }
    }
    if (m.pretest && PretestKind(item) != 0) {
      out_.append(key_);
      AppendNumberChars(item, out_);
      out_.append("\r\n");
    }
  }

  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
  std::string key_;
};

// The count table, one item at a time. A date item's pass goes on with the
// next item, its year item.
class PretestCounter {
 public:
  PretestCounter(const std::function<std::string()>& winums, DrawingCountTable& counts)
      : winums_(winums), counts_(counts) {
    counts_.Clear();
  }

  // True when the item ends a pass.
  bool Item(std::string_view raw, const Marks& m) {
    const std::string_view item = TrimRight(raw);
    if (month_ == 0 && m.month != 0) {
      // The day: the last two characters when they read 10 or more, else 0
      // and the last character. The year comes with the next item.
      month_ = m.month;
      const std::string_view last2 = item.substr(item.size() - 2);
      day_[0] = last2[0];
      day_[1] = last2[1];
      if (!(IsDigit(last2[0]) && IsDigit(last2[1]) && last2[0] != '0')) {
        day_[0] = '0';
        day_[1] = item.back();
      }
      return false;
    }
    if (month_ != 0) {
      // The year item: its characters 3 and 4, and the place of the date
      // item for the checks below.
      date_.clear();
      date_.push_back(static_cast<char>('0' + month_ / 10));
      date_.push_back(static_cast<char>('0' + month_ % 10));
      date_.push_back('/');
      date_.append(day_, 2);
      date_.push_back('/');
      if (item.size() > 2) date_.append(item.substr(2, 2));
      month_ = 0;
    }
    if (m.machine && StartsWith(item, "DRAWING MACHINE")) {
      for (char d : {'1', '2', '3'}) {
        const std::size_t at = item.find(d);
        if (at != std::string_view::npos && at >= 10) machine_ = d - '0';
      }
    }
    if (m.set) {
      if (BallSetOf(item.back()) != 0) set_ = BallSetOf(item.back());
      if (!date_.empty()) {
        if (!index_) index_.emplace(winums_());
        const int found = index_->Find(date_);
        if (found >= 0) CountFirstFive(index_->Numbers(found), machine_, set_, 0, counts_);
      }
    } else if (m.pretest && !date_.empty()) {
      const int kind = PretestKind(item);
      if (kind != 0) {
        const std::size_t colon = item.find(':');
        const std::string_view numbers = colon == std::string_view::npos ? item : item.substr(colon + 1);
        CountFirstFive(NormalisedNumbersOf(numbers), machine_, set_, kind, counts_);
      }
    }
    return true;
  }

  // A date item last in the file: its year item is read past the end.
  void Finish() const {
    if (month_ != 0) throw platform::Failure(platform::kReadPastEnd, "input past end of file");
  }

 private:
  const std::function<std::string()>& winums_;
  DrawingCountTable& counts_;
  int machine_ = 1;
  int set_ = 7;  // G until a ball-set item names one
  std::string date_;
  int month_ = 0;  // a date item waits for its year item
  char day_[2] = {'0', '0'};
  std::optional<WinningDateIndex> index_;
};

}  // namespace

std::string BallSetText(std::string_view pretest_text, const ProgressStep& step) {
  BallSetBuilder b(pretest_text.size());
  platform::ItemReader in(pretest_text);
  for (long n = 1; !in.AtEnd(); ++n) {
    const std::string_view item = in.Next();
    if (n % 590 == 0 && step) step();
    b.Item(item, ScanItem(item));
  }
  return b.bytes();
}

void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step) {
  PretestCounter c(winums, counts);
  platform::ItemReader in(pretest_text);
  long passes = 0;
  while (!in.AtEnd()) {
    const std::string_view item = in.Next();
    if (c.Item(item, ScanItem(item)) && ++passes % 60 == 0 && step) step();
  }
  c.Finish();
}

void BuildBallSetFile(const platform::FileSystem& files, const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  platform::WriteDerived(files, "BALL_SET.DTA", BallSetText(text, step));
}

void LoadPretestCounts(const platform::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  CountPretestText(text, [&] { return platform::ReadText(files, "WINUMS.DTA"); }, counts, step);
}

void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step) {
  // One pass does the work of both: each item read and scanned once. The
  // file is written before a failure of the counting is raised, as when the
  // two run one after the other; the bar gets the same number of steps.
  BallSetBuilder b(pretest_text.size());
  PretestCounter c(winums, counts);
  std::exception_ptr failed;
  platform::ItemReader in(pretest_text);
  long passes = 0;
  for (long n = 1; !in.AtEnd(); ++n) {
    const std::string_view item = in.Next();
    const Marks m = ScanItem(item);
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
  write_ball_set(b.bytes());
  if (failed) std::rethrow_exception(failed);
}

void BuildBallSetFileAndCounts(const platform::FileSystem& files, DrawingCountTable& counts,
                               const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  LoadPretestText(
      text, [&] { return platform::ReadText(files, "WINUMS.DTA"); }, counts,
      [&](const std::string& bytes) { platform::WriteDerived(files, "BALL_SET.DTA", bytes); }, step);
}

}  // namespace korvanda::data
