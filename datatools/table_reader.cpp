#include "datatools/table_reader.h"

#include <algorithm>
#include <cctype>

#include "data/file_rules.h"
#include "data/text_pieces.h"
#include "machine/textfile.h"

namespace korvanda::datatools {

namespace {

constexpr std::size_t kLongestLine = 4096;
constexpr const char* kNoDate = "no date in this row";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasDigit(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool IsBinary(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 && c != '\t';
  });
}

// Fields of a line: cut at sep (a blank: at runs of blanks), a field in
// double quotes taken whole with "" for a quote.
std::vector<std::string> Fields(std::string_view line, char sep) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const bool blanks = sep == ' ';
  while (true) {
    if (blanks) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i >= line.size()) break;
    } else {
      while (i < line.size() && line[i] == ' ') ++i;
    }
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
      while (i < line.size() && line[i] != sep && !(blanks && IsBlank(line[i]))) ++i;
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != sep && !(blanks && IsBlank(line[i]))) ++i;
      field = std::string(Trim(line.substr(start, i - start)));
    }
    out.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the separator
    if (!blanks && i == line.size()) out.emplace_back();
  }
  return out;
}

// Words of a line for reading by position: cut at blanks, tabs, commas and
// semicolons; a quoted field is one word.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const auto cuts = [](char c) { return IsBlank(c) || c == ',' || c == ';'; };
  while (i < line.size()) {
    while (i < line.size() && cuts(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') word.push_back(line[i++]);
      if (i < line.size()) ++i;
      word = std::string(Trim(word));
      if (word.empty()) continue;
    } else {
      while (i < line.size() && !cuts(line[i])) word.push_back(line[i++]);
    }
    out.push_back(std::move(word));
  }
  return out;
}

// Splits one field of numbers (7-21-29-36-39, 7 21 29 36 39, 7,21,...).
void NumberTexts(std::string_view field, std::vector<std::string_view>& out) {
  std::size_t i = 0;
  const auto cuts = [](char c) { return IsBlank(c) || c == '-' || c == ',' || c == ';'; };
  while (i < field.size()) {
    while (i < field.size() && cuts(field[i])) ++i;
    const std::size_t start = i;
    while (i < field.size() && !cuts(field[i])) ++i;
    if (i > start) out.push_back(field.substr(start, i - start));
  }
}

std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

// The columns a header names.
struct Columns {
  int date = -1;
  int all_numbers = -1;            // one field with all five
  std::vector<int> numbered;       // n1.. in order of their number
  std::vector<std::string> names;  // of the numbered ones, for messages
};

// n1, ball 1, number1, num 1, b1, white ball 1, winning number 1: its number; 0 otherwise.
int NumberedColumn(const std::string& n) {
  std::size_t d = n.size();
  while (d > 0 && std::isdigit(static_cast<unsigned char>(n[d - 1]))) --d;
  if (d == n.size() || n.size() - d > 2) return 0;
  static const char* const kPrefixes[] = {"n",      "no",          "num",           "number",      "ball", "b",
                                          "wb",     "whiteball",   "winningnumber", "winningball", "pick", "nr",
                                          "numero", "drawnnumber", "mainnumber",    "main"};
  const std::string prefix = n.substr(0, d);
  for (const char* p : kPrefixes) {
    if (prefix == p) return std::stoi(n.substr(d));
  }
  return 0;
}

bool AllNumbersColumn(const std::string& n) {
  static const char* const kNames[] = {"winningnumbers", "numbers",      "winningnumber", "drawnnumbers",
                                       "numbersdrawn",   "winningnums",  "results",       "result",
                                       "balls",          "winningballs", "mainnumbers",   "drawing"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&n](const char* k) { return n == k; });
}

std::optional<Columns> HeaderColumns(const std::vector<std::string>& fields) {
  Columns c;
  std::vector<std::pair<int, int>> numbered;  // (its number, field index)
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string n = Normalised(fields[i]);
    const int k = static_cast<int>(i);
    if (c.date < 0 && n.find("date") != std::string::npos) {
      c.date = k;
    } else if (const int number = NumberedColumn(n); number > 0) {
      numbered.emplace_back(number, k);
    } else if (c.all_numbers < 0 && AllNumbersColumn(n)) {
      c.all_numbers = k;
    }
  }
  if (c.date < 0) return std::nullopt;
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [number, index] : numbered) {
    c.numbered.push_back(index);
    c.names.push_back(fields[static_cast<std::size_t>(index)]);
  }
  if (!c.numbered.empty()) c.all_numbers = -1;
  if (c.numbered.empty() && c.all_numbers < 0) return std::nullopt;
  return c;
}

char SeparatorOf(std::string_view header) {
  bool quoted = false;
  int tabs = 0, semicolons = 0, commas = 0;
  for (char c : header) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    tabs += c == '\t';
    semicolons += c == ';';
    commas += c == ',';
  }
  return tabs ? '\t' : semicolons ? ';' : commas ? ',' : ' ';
}

struct LineReader {
  std::string_view text;
  std::size_t pos = 0;
  bool Next(std::string_view& line) {
    if (pos >= text.size()) return false;
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2U : 1U;
    return true;
  }
};

class Reader {
 public:
  explicit Reader(const TableOptions& options) : options_(options) {}

  void Row(int line_number, std::string_view line, TableReading& out) {
    if (line.size() > kLongestLine) {
      out.refused.push_back({line_number, "a line of " + std::to_string(line.size()) + " characters is no drawing"});
      return;
    }
    if (IsBinary(line)) {
      out.refused.push_back({line_number, "binary bytes, not text"});
      return;
    }
    if (!HasDigit(line)) {
      // Headings, notes and rules are no rows; the first may name the columns.
      if (!seen_row_ && !columns_) TakeHeader(line);
      return;
    }
    if (!seen_row_ && !columns_ && HasLetter(line) && TakeHeader(line)) return;
    const bool first_row = !seen_row_;
    seen_row_ = true;
    std::optional<Date> date;
    std::string reason;
    std::vector<std::string_view> texts;
    std::vector<std::string> fields;
    if (columns_ && (separator_ != ' ' || (fields = Fields(line, separator_)).size() == header_fields_)) {
      if (fields.empty()) fields = Fields(line, separator_);
      ByName(fields, date, reason, texts);
    } else {
      fields = Words(line);
      ByPosition(fields, date, reason, texts);
      // A first line with words and no date names columns in words of its
      // own: a header all the same, the columns found by position.
      if (first_row && !date && reason == kNoDate && HasLetter(line)) return;
    }
    if (reason.empty() && date) reason = CheckDate(*date, options_.today);
    std::vector<int> numbers;
    if (reason.empty()) reason = CheckNumbers(texts, numbers);
    if (!reason.empty()) {
      out.refused.push_back({line_number, reason});
      return;
    }
    out.drawings.push_back({line_number, *date, std::move(numbers)});
  }

 private:
  // True when the line names the date and number columns.
  bool TakeHeader(std::string_view line) {
    const char sep = SeparatorOf(line);
    const std::vector<std::string> fields = Fields(line, sep);
    const std::optional<Columns> c = HeaderColumns(fields);
    if (!c) return false;
    columns_ = c;
    separator_ = sep;
    header_fields_ = fields.size();
    return true;
  }

  void ByName(const std::vector<std::string>& fields, std::optional<Date>& date, std::string& reason,
              std::vector<std::string_view>& texts) const {
    const auto field = [&fields](int i) -> std::string_view {
      return i >= 0 && static_cast<std::size_t>(i) < fields.size()
                 ? std::string_view(fields[static_cast<std::size_t>(i)])
                 : std::string_view{};
    };
    const std::string_view date_text = field(columns_->date);
    const DateReading r = ReadDate(date_text, options_.order);
    if (!r.date) {
      reason = !r.reason.empty()         ? r.reason
               : Trim(date_text).empty() ? "no date in the date column"
                                         : Shortened(date_text) + " is not a date";
      return;
    }
    date = r.date;
    if (columns_->all_numbers >= 0) {
      NumberTexts(field(columns_->all_numbers), texts);
      return;
    }
    if (columns_->numbered.size() != 5) {
      reason = "the header names " + std::to_string(columns_->numbered.size()) + " number columns (";
      for (std::size_t i = 0; i < columns_->names.size(); ++i) reason += (i ? ", " : "") + columns_->names[i];
      reason += "); a drawing has 5";
      return;
    }
    for (int i : columns_->numbered) {
      const std::string_view t = Trim(field(i));
      if (!t.empty()) texts.push_back(t);
    }
  }

  // The first date on the line, then the numbers after it.
  void ByPosition(const std::vector<std::string>& words, std::optional<Date>& date, std::string& reason,
                  std::vector<std::string_view>& texts) const {
    std::size_t after = words.size();
    for (std::size_t start = 0; start < words.size() && after == words.size(); ++start) {
      const std::size_t longest = HasLetter(words[start]) ? std::min<std::size_t>(4, words.size() - start) : 1;
      for (std::size_t n = longest; n >= 1; --n) {
        std::string joined = words[start];
        for (std::size_t k = 1; k < n; ++k) joined += " " + words[start + k];
        const DateReading r = ReadDate(joined, options_.order);
        if (r.date || !r.reason.empty()) {
          if (!r.date) {
            reason = r.reason;
            return;
          }
          date = r.date;
          after = start + n;
          break;
        }
      }
    }
    if (!date) {
      reason = kNoDate;
      return;
    }
    for (std::size_t i = after; i < words.size(); ++i) {
      if (HasDigit(words[i])) NumberTexts(words[i], texts);
    }
  }

  const TableOptions& options_;
  std::optional<Columns> columns_;
  char separator_ = ',';
  std::size_t header_fields_ = 0;
  bool seen_row_ = false;
};

}  // namespace

std::string Shortened(std::string_view text) {
  constexpr std::size_t kMost = 40;
  return text.size() <= kMost ? std::string(text) : std::string(text.substr(0, kMost)) + "...";
}

std::string CheckDate(const Date& date, const std::optional<Date>& today) {
  if (today && date > *today) return IsoDate(date) + " is in the future";
  if (!FitsTwoDigitYear(date)) {
    return IsoDate(date) + " is outside 1969-2068, the years Drova.TXT's two-digit dates can hold";
  }
  return {};
}

std::string CheckNumbers(const std::vector<std::string_view>& texts, std::vector<int>& numbers) {
  numbers.clear();
  for (const std::string_view t : texts) {
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return Shortened(t) + " is not a whole number";
    }
  }
  if (texts.empty()) return "no numbers";
  if (texts.size() < 5) return "only " + std::to_string(texts.size()) + (texts.size() == 1 ? " number" : " numbers");
  if (texts.size() > 5) return std::to_string(texts.size()) + " numbers; a drawing has 5";
  for (const std::string_view t : texts) {
    const int value = data::NumberOf(t).value_or(0);
    if (value < 1 || value > 39) return Shortened(t) + " is not between 1 and 39";
    if (std::find(numbers.begin(), numbers.end(), value) != numbers.end()) {
      return std::to_string(value) + " is there twice";
    }
    numbers.push_back(value);
  }
  return {};
}

TableReading ReadTable(std::string_view text, const TableOptions& options) {
  text = platform::TextBeforeCtrlZ(text);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TableReading out;
  Reader reader(options);
  LineReader lines{text};
  std::string_view line;
  int number = 0;
  while (lines.Next(line)) {
    ++number;
    if (data::rules::Holds(line, data::rules::kPayoffMarker)) break;
    reader.Row(number, line, out);
  }
  return out;
}

}  // namespace korvanda::datatools
