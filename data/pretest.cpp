// The pre-test file: PreDrova.TXT, read as items in capitals, once into
// BALL_SET.DTA (one line per pre-test drawing, keyed by ball set and machine)
// and once into the count table (each pre-test drawing, and each ball-set
// day's winning drawing looked up by its date in WINUMS.DTA).
//
// The look-up finds "the first WINUMS.DTA item that contains the date"
// through an index built once, so the load stays linear in the history.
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

bool HasAt(std::string_view s, std::size_t i, std::string_view what) {
  return s.size() - i >= what.size() && s.compare(i, what.size(), what) == 0;
}

// What an item holds, found in one pass over it.
struct Marks {
  int month = 0;  // the first month name in calendar order that it contains, 1-12; 0 none
  bool set = false;      // "SET:"
  bool pretest = false;  // "PRE-TEST"
  bool machine = false;  // "DRAWING MACHINE"
};

Marks Scan(std::string_view s) {
  unsigned months = 0;
  Marks m;
  for (std::size_t i = 0; i < s.size(); ++i) {
    switch (s[i]) {
      case 'J':
        if (HasAt(s, i, "JANUARY")) months |= 1u << 1;
        if (HasAt(s, i, "JUNE")) months |= 1u << 6;
        if (HasAt(s, i, "JULY")) months |= 1u << 7;
        break;
      case 'F':
        if (HasAt(s, i, "FEBRUARY")) months |= 1u << 2;
        break;
      case 'M':
        if (HasAt(s, i, "MARCH")) months |= 1u << 3;
        if (HasAt(s, i, "MAY")) months |= 1u << 5;
        break;
      case 'A':
        if (HasAt(s, i, "APRIL")) months |= 1u << 4;
        if (HasAt(s, i, "AUGUST")) months |= 1u << 8;
        break;
      case 'S':
        if (HasAt(s, i, "SEPTEMBER")) months |= 1u << 9;
        if (HasAt(s, i, "SET:")) m.set = true;
        break;
      case 'O':
        if (HasAt(s, i, "OCTOBER")) months |= 1u << 10;
        break;
      case 'N':
        if (HasAt(s, i, "NOVEMBER")) months |= 1u << 11;
        break;
      case 'D':
        if (HasAt(s, i, "DECEMBER")) months |= 1u << 12;
        if (HasAt(s, i, "DRAWING MACHINE")) m.machine = true;
        break;
      case 'P':
        if (HasAt(s, i, "PRE-TEST")) m.pretest = true;
        break;
      default: break;
    }
  }
  if (months != 0) m.month = __builtin_ctz(months);
  return m;
}

// 1-5 for the pre-test prefixes FIR, SEC, THI, FOU, FIF; 0 for none.
int PretestKind(std::string_view s) {
  static constexpr std::string_view kPrefixes[] = {"FIR", "SEC", "THI", "FOU", "FIF"};
  for (int k = 0; k < 5; ++k) {
    if (s.starts_with(kPrefixes[k])) return k + 1;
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

std::string KeepNumberChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsDigit(c) || c == '.') {
      out.push_back(c);
    } else if (c == '-' || c == ' ') {
      out.push_back(' ');
    }
  }
  return out;
}

void ToCapitals(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts) {
  CountFirstFive(NumbersOf(text), machine, set, kind, counts);
}

std::string BallSetText(std::string_view pretest_text, const ProgressStep& step) {
  platform::TextWriter out;
  out.Reserve(pretest_text.size() / 2);
  std::string key;
  platform::ItemReader in(pretest_text);
  long items = 0;
  while (!in.AtEnd()) {
    const std::string_view item = in.Next();
    if (++items % 590 == 0 && step) step();
    if (item.empty()) continue;
    const Marks m = Scan(item);
    if (m.set) {
      if (BallSetOf(item.back()) != 0) {
        key.insert(key.begin(), item.back());
        if (key.size() > kKeyMax) key = key.substr(0, kKeyMax - 1) + key.back();
      }
    } else if (!m.machine && !m.pretest) {
      continue;
    } else if (m.machine) {
      key.clear();
      if (item.starts_with("DRAWING MACHINE") && item.back() >= '1' && item.back() <= '3') {
        key.push_back(item.back());
        continue;
      }
    }
    if (m.pretest && PretestKind(item) != 0) {
      out.Append(key);
      out.Append(KeepNumberChars(item));
      out.EndLine();
    }
  }
  return out.bytes();
}

void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step) {
  counts.Clear();
  int machine = 1;
  int set = 7;  // G until a ball-set item names one
  std::string date;
  std::optional<WinningDateIndex> index;
  platform::ItemReader in(pretest_text);
  long passes = 0;
  while (!in.AtEnd()) {
    std::string_view item = TrimRight(in.Next());
    Marks m = Scan(item);
    if (m.month != 0) {
      // The day: the last two characters when they read 10 or more, else 0
      // and the last character. The year: characters 3 and 4 of the next item.
      const std::string_view last2 = item.substr(item.size() - 2);
      const bool two_digits = IsDigit(last2[0]) && IsDigit(last2[1]) && last2[0] != '0';
      const std::string_view year_item = TrimRight(in.Next());
      date.clear();
      date.push_back(static_cast<char>('0' + m.month / 10));
      date.push_back(static_cast<char>('0' + m.month % 10));
      date.push_back('/');
      if (two_digits) {
        date.append(last2);
      } else {
        date.push_back('0');
        date.push_back(item.back());
      }
      date.push_back('/');
      if (year_item.size() > 2) date.append(year_item.substr(2, 2));
      item = year_item;
      m = Scan(item);
    }
    if (item.starts_with("DRAWING MACHINE")) {
      for (char d : {'1', '2', '3'}) {
        const std::size_t at = item.find(d);
        if (at != std::string_view::npos && at >= 10) machine = d - '0';
      }
    }
    if (m.set) {
      if (!item.empty() && BallSetOf(item.back()) != 0) set = BallSetOf(item.back());
      if (!date.empty()) {
        if (!index) index.emplace(winums());
        const int found = index->Find(date);
        if (found >= 0) CountFirstFive(index->Numbers(found), machine, set, 0, counts);
      }
    } else if (m.pretest && !date.empty()) {
      const int kind = PretestKind(item);
      if (kind != 0) {
        const std::size_t colon = item.find(':');
        const std::string_view numbers = colon == std::string_view::npos ? item : item.substr(colon + 1);
        CountNumbers(NormaliseNumbers(numbers), machine, set, kind, counts);
      }
    }
    if (++passes % 60 == 0 && step) step();
  }
}

void BuildBallSetFile(const platform::FileSystem& files, const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  files.WriteAtomic("BALL_SET.DTA", BallSetText(text, step));
}

void LoadPretestCounts(const platform::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  CountPretestText(text, [&] { return platform::ReadText(files, "WINUMS.DTA"); }, counts, step);
}

void BuildBallSetFileAndCounts(const platform::FileSystem& files, DrawingCountTable& counts,
                               const ProgressStep& step) {
  std::string text = platform::ReadText(files, "PreDrova.TXT");
  ToCapitals(text);
  files.WriteAtomic("BALL_SET.DTA", BallSetText(text, step));
  CountPretestText(text, [&] { return platform::ReadText(files, "WINUMS.DTA"); }, counts, step);
}

}  // namespace korvanda::data
