/*
 * Turns the text of a drawings table into dated sets of five numbers, with a reason for the rows
 * it refuses and notes for the lines it skips. ReadTable strips the text's ends and, when no date
 * order is given, reads all rows once just to learn that order, then reads them again for the
 * result. Both passes go through ReadWith, which feeds a fresh Reader line by line with Row and
 * closes with Finish. Row takes the columns by the header's names when there is a usable header,
 * else finds the date and numbers by position. CheckDraws then compares the accepted drawings with
 * each other by draw number.
 */
#include "datatools/table_reader.h"

#include <algorithm>
#include <cctype>

#include "data/file_rules.h"
#include "data/text_pieces.h"
#include "machine/textfile.h"

namespace korvanda::datatools {

namespace {

constexpr std::size_t kLongestLine = 4096;
// Shared by ByPosition, which gives it as its reason, and Row, which compares against it to tell a
// line without a date from one with a bad date.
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

// Control characters below 32 other than the tab mark a line as binary. Bytes of 128 and up pass,
// so accented letters do not cost a row.
bool IsBinary(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 && c != '\t';
  });
}

// Cuts a line into fields: at sep; a blank sep cuts at runs of blanks, a
// zero sep at tabs and runs of two or more blanks (a table laid out in
// columns). A field in double quotes is taken whole with "" for a quote.
constexpr char kWide = '\0';

// With a sep that is no blank, empty fields are kept so that later fields stay under their
// headings: "a,,b" gives "a", "" and "b". With a blank sep, runs of blanks merge and a blank line
// gives no fields.
std::vector<std::string> Fields(std::string_view line, char sep) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const bool blanks = sep == ' ' || sep == kWide;
  const auto cut = [&](std::size_t k) {
    // A single blank inside a field does not cut: "Draw Date  Numbers" gives "Draw Date" and
    // "Numbers". The single blank that may be left before the line's end is taken off by Trim.
    if (sep == kWide) return line[k] == '\t' || (line[k] == ' ' && k + 1 < line.size() && IsBlank(line[k + 1]));
    return line[k] == sep || (blanks && IsBlank(line[k]));
  };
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
          // A doubled quote is one quote of the text, so both are passed over and the field goes
          // on; a lone one closes it. Whatever stands between the closing quote and the next
          // separator is dropped.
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
      while (i < line.size() && !cut(i)) ++i;
    } else {
      const std::size_t start = i;
      while (i < line.size() && !cut(i)) ++i;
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

// A winning-numbers field that names a bonus after the five
// ("01 04 06 17 31 + 29", "... Bonus 29"): the five before it.
std::string_view BeforeBonus(std::string_view field) {
  const std::size_t at = field.find_first_of("+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (at == std::string_view::npos) return field;
  std::vector<std::string_view> before;
  NumberTexts(field.substr(0, at), before);
  return before.size() == 5 ? field.substr(0, at) : field;
}

// Headings are compared in this form, so that "Winning Numbers", "winning_numbers" and
// "WINNING-NUMBERS" are all "winningnumbers".
std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

// A drawing's numbers column, of one or several a day.
struct DrawingColumn {
  // Stays -1 when the numbers are in five fields; Take tells the two kinds apart by whether
  // numbered is empty.
  int index = -1;                  // one field with all five
  std::vector<int> numbered;       // else five fields, "Midday Ball 1" to "Midday Ball 5"
  std::vector<std::string> names;  // of those, for messages
  std::string heading;
  std::string word;  // its heading's first word, lower case: how --drawing names it
};

// The columns a header names.
struct Columns {
  int date = -1;
  int draw = -1;
  int all_numbers = -1;                 // one field with all five
  std::vector<int> numbered;            // n1.. in order of their number
  std::vector<std::string> names;       // of the numbered ones, for messages
  std::vector<DrawingColumn> drawings;  // several a day
  std::string refused;                  // why every row is refused (several drawings, none chosen)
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

constexpr const char* kAllNumbersNames[] = {"winningnumbers", "numbers",      "winningnumber", "drawnnumbers",
                                            "numbersdrawn",   "winningnums",  "results",       "result",
                                            "balls",          "winningballs", "mainnumbers",   "drawing"};

bool AllNumbersColumn(const std::string& n) {
  return std::any_of(std::begin(kAllNumbersNames), std::end(kAllNumbersNames), [&n](const char* k) { return n == k; });
}

// "Evening Winning Numbers": the numbers of one of several drawings a day.
bool NamedDrawingColumn(const std::string& n) {
  return std::any_of(std::begin(kAllNumbersNames), std::end(kAllNumbersNames), [&n](const char* k) {
    const std::string_view name(k);
    // The name must be longer than the ending it matches, so a plain "winningnumbers" is left to
    // AllNumbersColumn and "eveningwinningnumbers" is taken here.
    return n.size() > name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0;
  });
}

// Bonus, extra and multiplier columns carry no winning number.
bool BonusColumn(const std::string& n) {
  static const char* const kWords[] = {"bonus", "extra", "multiplier", "powerplay", "megaplier", "kicker", "xtra"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&n](const char* w) { return n.find(w) != std::string::npos; });
}

bool DrawColumn(const std::string& n) {
  static const char* const kNames[] = {"draw",   "drawno",        "drawnumber", "drawnr",   "drawnbr",
                                       "drawid", "drawingnumber", "drawingno",  "drawingnr"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&n](const char* k) { return n == k; });
}

// The first run of letters and digits, lower case: "Midday Ball 1" gives "midday". Signs before it
// are passed over and any sign after it ends it.
std::string FirstWord(std::string_view heading) {
  std::string word;
  for (char c : heading) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    } else if (!word.empty()) {
      break;
    }
  }
  return word;
}

// The numbers of the drawing chosen, one field or five.
void Take(Columns& c, const DrawingColumn& d) {
  if (d.numbered.empty()) {
    c.all_numbers = d.index;
    return;
  }
  c.numbered = d.numbered;
  c.names = d.names;
}

// Of several drawings a day, the one the word names; else why none is taken.
void ChooseDrawing(Columns& c, const std::string& word) {
  std::string choices;
  for (std::size_t i = 0; i < c.drawings.size(); ++i) {
    choices += (i == 0                       ? ""
                : i + 1 == c.drawings.size() ? " or "
                                             : ", ") +
               std::string("--drawing ") + c.drawings[i].word;
  }
  const std::string several = std::to_string(c.drawings.size()) + " drawings a day (";
  std::string headings;
  for (std::size_t i = 0; i < c.drawings.size(); ++i) headings += (i ? ", " : "") + c.drawings[i].heading;
  if (word.empty()) {
    c.refused = several + headings + "); the history holds one a day: " + choices + " takes one";
    return;
  }
  const std::string wanted = Normalised(word);
  std::vector<const DrawingColumn*> found;
  for (const DrawingColumn& d : c.drawings) {
    // The word may be any part of the heading, in any case, but must fit exactly one: with "Midday
    // Winning Numbers" and "Evening Winning Numbers", "eve" takes the second and "winning" fits
    // both and is refused. A word of nothing but signs normalises to empty and fits none, where
    // find would match it everywhere.
    if (!wanted.empty() && Normalised(d.heading).find(wanted) != std::string::npos) found.push_back(&d);
  }
  if (found.size() == 1) {
    Take(c, *found[0]);
    return;
  }
  c.refused = (found.empty() ? "no drawing's heading holds \"" + word + "\"" : "\"" + word + "\" names more than one") +
              ": " + several + headings + "); " + choices + " takes one";
}

// Returns nothing unless the header names a date and some numbers; the caller then treats the line
// as text. The order of the tests below matters, since a heading is given to the first kind it
// fits.
std::optional<Columns> HeaderColumns(const std::vector<std::string>& fields, const std::string& drawing) {
  Columns c;
  std::vector<std::pair<int, int>> numbered;  // (its number, field index)
  // "Midday Ball 1": numbered columns of one of several drawings, by its word.
  std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> groups;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string n = Normalised(fields[i]);
    const std::string word = FirstWord(fields[i]);
    const int k = static_cast<int>(i);
    // Tested ahead of the draw column and for the first such heading alone, so "Draw Date" is the
    // date and a later date column does not replace it.
    if (c.date < 0 && n.find("date") != std::string::npos) {
      c.date = k;
    } else if (c.draw < 0 && DrawColumn(n)) {
      c.draw = k;
    } else if (BonusColumn(n)) {
      continue;
    } else if (const int number = NumberedColumn(n); number > 0) {
      numbered.emplace_back(number, k);
    } else if (AllNumbersColumn(n) || NamedDrawingColumn(n)) {
      c.drawings.push_back({k, {}, {}, fields[i], word});
    } else if (const int in_group = n.size() > word.size() ? NumberedColumn(n.substr(word.size())) : 0;
               in_group > 0 && n.compare(0, word.size(), word) == 0) {
      auto g = std::find_if(groups.begin(), groups.end(), [&word](const auto& x) { return x.first == word; });
      if (g == groups.end()) g = groups.insert(groups.end(), {word, {}});
      g->second.emplace_back(in_group, k);
    }
  }
  if (c.date < 0) return std::nullopt;
  // Puts columns in the order of their own numbers, not of their place in the line: "Ball 2, Ball
  // 1" is read as ball 1, then ball 2. The names follow the same order, for the message about a
  // wrong count.
  const auto in_order = [&fields](std::vector<std::pair<int, int>> cols, std::vector<int>& indexes,
                                  std::vector<std::string>* names) {
    std::sort(cols.begin(), cols.end());
    for (const auto& [number, index] : cols) {
      indexes.push_back(index);
      if (names) names->push_back(fields[static_cast<std::size_t>(index)]);
    }
  };
  in_order(numbered, c.numbered, &c.names);
  // Groups count just when no plain numbered column was found. Each has at least the column that
  // made it, so front() has something to give.
  if (numbered.empty()) {
    for (const auto& [word, cols] : groups) {
      DrawingColumn d{-1, {}, {}, fields[static_cast<std::size_t>(cols.front().second)], word};
      in_order(cols, d.numbered, &d.names);
      // Cuts "Midday Ball 1" back to "Midday Ball", which then stands for the whole group in
      // messages and in the match with the chosen word.
      while (!d.heading.empty() &&
             (std::isdigit(static_cast<unsigned char>(d.heading.back())) || d.heading.back() == ' ')) {
        d.heading.pop_back();
      }
      c.drawings.push_back(std::move(d));
    }
  }
  // Plain numbered columns win over a column that holds all five: with "Date, Winning Numbers, N1,
  // N2, N3, N4, N5" the numbers come from N1 to N5 and no drawing needs choosing.
  if (!c.numbered.empty()) {
    c.drawings.clear();
  } else if (c.drawings.size() == 1) {
    Take(c, c.drawings[0]);
  } else if (c.drawings.size() > 1) {
    ChooseDrawing(c, drawing);
  }
  if (c.numbered.empty() && c.drawings.empty()) return std::nullopt;
  return c;
}

// One tab outside quotes decides, then one semicolon, then one comma, however many of the others
// there are: "Date;Numbers, main" is cut at the semicolon.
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
  if (tabs) return '\t';
  if (semicolons) return ';';
  if (commas) return ',';
  // Trimmed first, so that an indented header is not taken for wide columns because of the blanks
  // at its start.
  return Trim(header).find("  ") != std::string_view::npos ? kWide : ' ';
}

// Ends lines at LF, CR or CR LF, with the pair taken as one end so that line numbers stay right.
// Blank lines are given out too, but an end of line at the very end of the text adds no further
// line.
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

// A time of day as exports add it to a date: 7:42:59, 00:00:00.000.
bool IsTime(std::string_view w) {
  const std::size_t colon = w.find(':');
  return colon != std::string_view::npos && colon > 0 && colon <= 2 &&
         w.find_first_not_of("0123456789:.") == std::string_view::npos;
}

bool IsHalfDay(std::string_view w) { return w == "AM" || w == "PM" || w == "am" || w == "pm"; }

// The date of a field that also holds its time ("2019-09-04T00:00:00.000",
// "09/04/2019 12:00:00 AM"): the date alone.
std::string_view WithoutTime(std::string_view text) {
  text = Trim(text);
  // The T must stand at the seventh character or later and be followed by a time, so that the T of
  // a day's name such as "Tue" does not cut the text.
  if (const std::size_t t = text.find('T'); t != std::string_view::npos && t >= 6 && IsTime(text.substr(t + 1))) {
    return text.substr(0, t);
  }
  std::size_t end = text.size();
  // Steps back over the half day first, so that the time is the last word before end. In
  // "09/04/2019 12:00:00 AM" end goes from 22 to 19, the last blank before it is at 10, and the
  // first ten characters are the date.
  if (end >= 3 && IsHalfDay(text.substr(end - 2)) && IsBlank(text[end - 3])) end -= 3;
  const std::size_t blank = text.substr(0, end).rfind(' ');
  if (blank != std::string_view::npos && IsTime(text.substr(blank + 1, end - blank - 1)))
    return Trim(text.substr(0, blank));
  return text;
}

// What a line that is no drawing row is, for the note that names it.
enum class Aside { Blank, Rule, Text, Heading };

bool IsRule(std::string_view line) {
  line = Trim(line);
  // A blank line is not a rule: nothing is left of it after trimming.
  return !line.empty() && line.find_first_not_of("-=_+|* \t") == std::string_view::npos;
}

// How the rows' dates are read: one order for the whole column. survey
// reads each date either way, to learn which orders the rows allow.
struct DateRule {
  std::optional<DateOrder> order;  // none: the survey
  std::string contradiction;       // set: rows whose date needs an order are refused with it
};

// The first row whose date needed the order, and the other order's
// witnesses, as the survey found them.
struct DateSurvey {
  // Lines count from 1, so 0 means no such row was met. The texts below belong to these two lines
  // and are quoted when the orders contradict each other.
  int only_day_first = 0, only_month_first = 0;  // lines
  std::string day_first_text, month_first_text;
  bool dotted = false;
};

// One pass over one table: Row for each line in order, then Finish once. The options and the rule
// are held by reference and must outlive the reader. Which lines may be headers, titles or closing
// notes depends on what earlier lines were, so a reader cannot be used for a second table.
class Reader {
 public:
  Reader(const TableOptions& options, const DateRule& rule) : options_(options), rule_(rule) {}

  void Row(int line_number, std::string_view line, TableReading& out) {
    line_ = line_number;
    if (line.size() > kLongestLine) {
      out.refused.push_back({line_number, "a line of " + std::to_string(line.size()) + " characters is no drawing"});
      return;
    }
    if (IsBinary(line)) {
      out.refused.push_back({line_number, "binary bytes, not text"});
      return;
    }
    // TakeHeader is tried on these lines until a row or a header is found. It may also note a draw
    // column when it fails, which ByPosition uses later.
    if (!HasDigit(line)) {
      // Headings, notes and rules are no rows; the first may name the columns.
      const bool heading = !seen_row_ && !columns_ && TakeHeader(line);
      SetAside(line_number, Trim(line).empty() ? Aside::Blank
                            : IsRule(line)     ? Aside::Rule
                            : heading          ? Aside::Heading
                                               : Aside::Text);
      return;
    }
    // A header can hold digits too, as in "Date,N1,N2,N3,N4,N5", so a line with letters is offered
    // as a header before it is read as a row.
    if (!seen_row_ && !columns_ && HasLetter(line) && TakeHeader(line)) {
      SetAside(line_number, Aside::Heading);
      return;
    }
    // Words that begin with no date: a title before the first drawing, a
    // note or a total after the last.
    // Under a header, a row has the header's fields.
    const bool wordy =
        HasLetter(line) && (columns_ ? Fields(line, separator_).size() != header_fields_ : !BeginsWithDate(line));
    // Before the first good drawing such a line is just set aside. After it, the line is still
    // read as a row, since it may be a damaged one, and Finish decides by its place whether the
    // refusal stands.
    if (wordy && !seen_good_) {
      SetAside(line_number, Aside::Text);
      return;
    }
    const bool first_row = !seen_row_;
    seen_row_ = true;
    // Cleared for each row because ReadRowDate sets them only when a date was read; Learn must not
    // see the last row's date.
    form_ = {};
    date_text_.clear();
    std::optional<Date> date;
    std::string reason;
    std::vector<std::string_view> texts;
    std::vector<std::string> fields;
    int draw = 0;
    // With a tab, comma or semicolon the fields hold their places whatever their count, so columns
    // are taken by name. With blanks a date in words such as "Sep 4 2019" splits into more fields
    // than the header has, so names are used only when the counts agree, else the row is read by
    // position.
    if (columns_ &&
        ((separator_ != ' ' && separator_ != kWide) || (fields = Fields(line, separator_)).size() == header_fields_)) {
      if (fields.empty()) fields = Fields(line, separator_);
      ByName(fields, date, reason, texts, draw);
    } else {
      fields = Words(line);
      ByPosition(fields, date, reason, texts, draw);
      // A first line with words and no date names columns in words of its
      // own: a header all the same, the columns found by position.
      if (first_row && !date && reason == kNoDate && HasLetter(line)) {
        // Taken back before SetAside, which drops lines once a row was seen; it also lets a
        // following line still be taken as the header.
        seen_row_ = false;
        SetAside(line_number, Aside::Heading);
        return;
      }
    }
    // Rows get this short reason; Finish puts the full one, with the headings and the choices, at
    // the header's line.
    if (columns_ && !columns_->refused.empty()) {
      out.refused.push_back({line_number, "two drawings a day, see --drawing", "two drawings a day, see --drawing"});
      return;
    }
    // Done before the numbers are checked, so a row later refused for its numbers still helps to
    // settle the date order.
    if (date && form_.numeric) Learn(line_number, *date);
    if (date && !rule_.contradiction.empty() && form_.numeric &&
        (form_.depends || form_.month_first != form_.day_first)) {
      out.refused.push_back({line_number, rule_.contradiction, "dates in both orders, see --date-order"});
      return;
    }
    // The first reason found is the one reported, dates before numbers. ByName and ByPosition give
    // a reason whenever they give no date, so a row that gets past here has one.
    if (reason.empty() && date) reason = CheckDate(*date, options_.today);
    std::vector<int> numbers;
    if (reason.empty()) reason = CheckNumbers(texts, numbers);
    if (!reason.empty()) {
      // The index the refusal is about to have in out.refused, so it must be taken before the
      // push.
      if (wordy) wordy_refusals_.push_back(out.refused.size());
      out.refused.push_back({line_number, reason});
      return;
    }
    seen_good_ = true;
    last_good_line_ = line_number;
    // Text lines met since the previous drawing stand between two drawings, not after the last
    // one, and are forgotten without a note.
    trailing_.clear();
    out.drawings.push_back({line_number, *date, std::move(numbers), draw});
  }

  // The notes for the lines set aside, and the wordy refusals after the
  // last drawing taken back as notes.
  void Finish(TableReading& out) {
    int first_note = 0, last_note = 0;
    for (auto it = wordy_refusals_.rbegin(); it != wordy_refusals_.rend(); ++it) {
      const std::size_t at = *it;
      if (out.refused[at].line <= last_good_line_) break;
      if (!first_note || out.refused[at].line < first_note) first_note = out.refused[at].line;
      last_note = std::max(last_note, out.refused[at].line);
      out.refused.erase(out.refused.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const auto& [line, aside] : trailing_) {
      // Blank lines and rules do not start or stretch the note, so blank lines at the end of a
      // table go unmentioned.
      if (aside == Aside::Blank || aside == Aside::Rule) continue;
      if (!first_note || line < first_note) first_note = line;
      last_note = std::max(last_note, line);
    }
    if (!leading_.empty()) {
      // Words just above the first row name its columns, even when they
      // name none that is read by name.
      if (!columns_) {
        for (auto it = leading_.rbegin(); it != leading_.rend(); ++it) {
          if (it->second == Aside::Blank || it->second == Aside::Rule) continue;
          if (it->second == Aside::Text) it->second = Aside::Heading;
          break;
        }
      }
      bool title = false, heading = false;
      for (const auto& [line, aside] : leading_) {
        title = title || aside == Aside::Text;
        heading = heading || aside == Aside::Heading;
      }
      // A header on its own as the single line above the rows is what a table is expected to have,
      // and gets no note.
      const bool lone_header = leading_.size() == 1 && heading;
      if (!lone_header) {
        const std::string what = title && heading ? "a title and column headings"
                                 : title          ? "a title"
                                 : heading        ? "column headings"
                                                  : "blank lines and rules";
        out.notes.push_back(
            {leading_.front().first, Lines(leading_.front().first, leading_.back().first) + ": " + what + ", skipped"});
      }
    }
    if (first_note)
      out.notes.push_back({first_note, Lines(first_note, last_note) + ": notes after the last drawing, skipped"});
    if (!order_example_.empty()) out.date_order = order_example_;
    if (columns_ && !columns_->refused.empty()) {
      // Put in front after the erasing above, which relies on the indexes in wordy_refusals_; an
      // insert before it would shift them all by one.
      out.refused.insert(out.refused.begin(), {header_line_, columns_->refused, "two drawings a day, see --drawing"});
    }
  }

  const DateSurvey& survey() const { return survey_; }

 private:
  static std::string Lines(int first, int last) {
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + "-" + std::to_string(last);
  }

  // Leading lines are those before the first row, trailing ones those after a good drawing. A line
  // after refused rows but before any good drawing is in neither list.
  void SetAside(int line, Aside aside) {
    if (!seen_good_) {
      if (!seen_row_) leading_.emplace_back(line, aside);
    } else {
      trailing_.emplace_back(line, aside);
    }
  }

  bool BeginsWithDate(std::string_view line) const {
    // A date is looked for in the first four words of the first 80 characters, joined one more at
    // a time: "Sep", "Sep 4", "Sep 4 2019". A text that ReadDate gives a reason against counts as
    // well, so that a row with a bad date is not mistaken for a title.
    const std::vector<std::string> words = Words(line.substr(0, 80));
    std::string joined;
    for (std::size_t n = 0; n < words.size() && n < 4; ++n) {
      joined += (n ? " " : "") + words[n];
      const DateReading r = ReadDate(joined, DateOrder::MonthDayYear);
      if (r.date || !r.reason.empty()) return true;
    }
    return false;
  }

  // A date text as the rule reads it; the survey takes either order.
  DateReading ReadRowDate(std::string_view text) {
    text = WithoutTime(text);
    const DateForm form = FormOfDate(text);
    DateReading r;
    if (rule_.order) {
      r = ReadDate(text, *rule_.order);
    } else {
      r = ReadDate(text, DateOrder::MonthDayYear);
      // Without an order, month first is tried and then day first if the form allows it, so
      // 25/12/2019 still gives a date and Learn can count it for day first.
      if (!r.date && form.day_first) r = ReadDate(text, DateOrder::DayMonthYear);
    }
    if (r.date) {
      form_ = form;
      date_text_ = std::string(Trim(text));
    }
    return r;
  }

  void Learn(int line, const Date& date) {
    if (form_.dotted) survey_.dotted = true;
    if (form_.day_first && !form_.month_first && !survey_.only_day_first) {
      survey_.only_day_first = line;
      survey_.day_first_text = date_text_;
    }
    if (form_.month_first && !form_.day_first && !survey_.only_month_first) {
      survey_.only_month_first = line;
      survey_.month_first_text = date_text_;
    }
    // The order makes a difference when the date depends on it or fits just one of the two. The
    // first such date becomes the example in the message; a later one that depends on the order
    // replaces it once, as it shows more.
    const bool mattered = form_.depends || form_.month_first != form_.day_first;
    if (rule_.order && mattered && (order_example_.empty() || (form_.depends && !example_depends_))) {
      order_example_ = "dates read " + OrderName(*rule_.order) + ": " + date_text_ + " is " + LongDate(date);
      example_depends_ = form_.depends;
    }
  }

  // True when the line names the date and number columns.
  bool TakeHeader(std::string_view line) {
    const char sep = SeparatorOf(line);
    const std::vector<std::string> fields = Fields(line, sep);
    const std::optional<Columns> c = HeaderColumns(fields, options_.drawing);
    if (!c) {
      // A heading that names a draw column says what a number before the date is.
      for (const std::string& f : fields) draw_named_ = draw_named_ || Normalised(f).find("draw") != std::string::npos;
      return false;
    }
    columns_ = c;
    header_line_ = line_;
    separator_ = sep;
    header_fields_ = fields.size();
    return true;
  }

  // The texts are views into fields, which Row keeps until the numbers are checked.
  void ByName(const std::vector<std::string>& fields, std::optional<Date>& date, std::string& reason,
              std::vector<std::string_view>& texts, int& draw) {
    // A column the header lacks, or a row too short to reach it, reads as an empty field.
    const auto field = [&fields](int i) -> std::string_view {
      return i >= 0 && static_cast<std::size_t>(i) < fields.size()
                 ? std::string_view(fields[static_cast<std::size_t>(i)])
                 : std::string_view{};
    };
    const std::string_view date_text = field(columns_->date);
    const DateReading r = ReadRowDate(date_text);
    if (!r.date) {
      reason = !r.reason.empty()         ? r.reason
               : Trim(date_text).empty() ? "no date in the date column"
                                         : Shortened(date_text) + " is not a date";
      return;
    }
    date = r.date;
    draw = DrawNumber(field(columns_->draw));
    // No numbers are gathered when no drawing was chosen; Row refuses the row right after this
    // returns.
    if (!columns_->refused.empty()) return;
    if (columns_->all_numbers >= 0) {
      NumberTexts(BeforeBonus(field(columns_->all_numbers)), texts);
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
      // An empty cell is left out, so that CheckNumbers can say "only 4 numbers" rather than
      // complain of an empty text.
      if (!t.empty()) texts.push_back(t);
    }
  }

  static int DrawNumber(std::string_view text) {
    text = Trim(text);
    // Nine digits at most, so the value, 999999999 or less, fits an int. A result of 0 means no
    // draw number, and CheckDraws passes over it.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return 0;
    }
    return std::stoi(std::string(text));
  }

  // The first date on the line, then the numbers after it, up to a bonus
  // after the fifth.
  void ByPosition(const std::vector<std::string>& words, std::optional<Date>& date, std::string& reason,
                  std::vector<std::string_view>& texts, int& draw) {
    std::size_t after = words.size();
    std::size_t date_at = 0;
    for (std::size_t start = 0; start < words.size() && after == words.size(); ++start) {
      // A date in words can take four, such as "Wed Sep 4 2019", and the longest join is tried
      // first. A word without letters is tried alone, so that numbers side by side are not joined
      // into a date.
      const std::size_t longest = HasLetter(words[start]) ? std::min<std::size_t>(4, words.size() - start) : 1;
      for (std::size_t n = longest; n >= 1; --n) {
        std::string joined = words[start];
        for (std::size_t k = 1; k < n; ++k) joined += " " + words[start + k];
        const DateReading r = ReadRowDate(joined);
        if (r.date || !r.reason.empty()) {
          // A text that has the form of a date but is refused ends the search, so that its own
          // reason is reported and no later word is taken for the date.
          if (!r.date) {
            reason = r.reason;
            return;
          }
          date = r.date;
          date_at = start;
          after = start + n;
          break;
        }
      }
    }
    if (!date) {
      reason = kNoDate;
      return;
    }
    // One word before the date is a draw number only if a heading spoke of draws: below such a
    // heading "1234 09/04/2019 7 21 29 36 39" has draw 1234.
    if (draw_named_ && date_at == 1) draw = DrawNumber(words[0]);
    // A time of the drawing after its date is no number.
    if (after < words.size() && IsTime(words[after])) {
      ++after;
      if (after < words.size() && IsHalfDay(words[after])) ++after;
    }
    for (std::size_t i = after; i < words.size(); ++i) {
      // The stop holds only once there are five: "7 21 29 36 39 + 12" gives five numbers. With a
      // bare sixth number and no plus or word between, six are gathered and the drawing is
      // refused.
      if (texts.size() == 5 && (words[i] == "+" || HasLetter(words[i]))) break;
      if (HasDigit(words[i])) NumberTexts(words[i], texts);
    }
  }

  const TableOptions& options_;
  const DateRule& rule_;
  std::optional<Columns> columns_;
  // This and header_fields_ mean something only once columns_ is set.
  char separator_ = ',';
  std::size_t header_fields_ = 0;
  int line_ = 0;
  int header_line_ = 0;
  bool draw_named_ = false;
  // Set by any line read as a row, even a refused one, and ends the search for a header;
  // seen_good_ needs an accepted drawing.
  bool seen_row_ = false;
  bool seen_good_ = false;
  int last_good_line_ = 0;
  std::vector<std::pair<int, Aside>> leading_, trailing_;
  // Indexes into out.refused in rising order, so nothing may be inserted or removed there before
  // Finish has used them.
  std::vector<std::size_t> wordy_refusals_;
  DateForm form_;
  std::string date_text_;
  DateSurvey survey_;
  std::string order_example_;
  bool example_depends_ = false;
};

}  // namespace

// Cuts to 40 characters and adds three dots, so that a long field does not fill the message that
// quotes it.
std::string Shortened(std::string_view text) {
  constexpr std::size_t kMost = 40;
  return text.size() <= kMost ? std::string(text) : std::string(text.substr(0, kMost)) + "...";
}

// An empty result means the date is good. Today itself is allowed, and without a today the future
// is not checked.
std::string CheckDate(const Date& date, const std::optional<Date>& today) {
  if (today && date > *today) return IsoDate(date) + " is in the future";
  if (!FitsTwoDigitYear(date)) {
    return IsoDate(date) + " is outside 1969-2068, the years Drova.TXT's two-digit dates can hold";
  }
  return {};
}

// An empty result means five different numbers from 1 to 39, in the table's order. On a refusal,
// numbers may hold those read before the bad one and is not to be used.
std::string CheckNumbers(const std::vector<std::string_view>& texts, std::vector<int>& numbers) {
  numbers.clear();
  for (const std::string_view t : texts) {
    // Goes over all texts before they are counted, so "7 21 x" is refused for the x and not for
    // having three texts.
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return Shortened(t) + " is not a whole number";
    }
  }
  if (texts.empty()) return "no numbers";
  if (texts.size() < 5) return "only " + std::to_string(texts.size()) + (texts.size() == 1 ? " number" : " numbers");
  if (texts.size() > 5) return std::to_string(texts.size()) + " numbers; a drawing has 5";
  for (const std::string_view t : texts) {
    // A text that gives no value counts as 0, which the range test on the next line refuses.
    const int value = data::NumberOf(t).value_or(0);
    if (value < 1 || value > 39) return Shortened(t) + " is not between 1 and 39";
    if (std::find(numbers.begin(), numbers.end(), value) != numbers.end()) {
      return std::to_string(value) + " is there twice";
    }
    numbers.push_back(value);
  }
  return {};
}

namespace {

// Builds a new Reader each time, so nothing of the survey pass is left in the second one.
TableReading ReadWith(std::string_view text, const TableOptions& options, const DateRule& rule, DateSurvey* survey) {
  TableReading out;
  Reader reader(options, rule);
  LineReader lines{text};
  std::string_view line;
  int number = 0;
  while (lines.Next(line)) {
    ++number;
    // The marker's line and all lines after it are not read, nor counted as refused.
    if (data::rules::Holds(line, data::rules::kPayoffMarker)) break;
    reader.Row(number, line, out);
  }
  reader.Finish(out);
  if (survey) *survey = reader.survey();
  return out;
}

// One draw number with other numbers or another day is refused; the runs
// of draw numbers the table lacks are named.
void CheckDraws(TableReading& out) {
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < out.drawings.size(); ++i) {
    if (out.drawings[i].draw > 0) drawn.push_back(i);
  }
  if (drawn.size() < 2) return;
  // Drawings are in line order and the sort is stable, so of two with the same draw number the one
  // on the earlier line comes first and is kept.
  std::stable_sort(drawn.begin(), drawn.end(),
                   [&out](std::size_t a, std::size_t b) { return out.drawings[a].draw < out.drawings[b].draw; });
  std::vector<bool> refused(out.drawings.size(), false);
  std::size_t kept = drawn[0];
  for (std::size_t k = 1; k < drawn.size(); ++k) {
    const SourceDrawing& a = out.drawings[kept];
    const SourceDrawing& b = out.drawings[drawn[k]];
    if (b.draw == a.draw) {
      // Sorted copies are compared, since the same five numbers may stand in another order. A
      // repeat with the same numbers and date is not refused here and stays in the result.
      std::vector<int> x = a.numbers, y = b.numbers;
      std::sort(x.begin(), x.end());
      std::sort(y.begin(), y.end());
      if (x != y || !(a.date == b.date)) {
        out.refused.push_back({b.line,
                               "draw " + std::to_string(b.draw) + " is also on line " + std::to_string(a.line) +
                                   (x != y ? " with other numbers" : ", dated " + ShortDate(a.date)),
                               "a draw number twice"});
        refused[drawn[k]] = true;
      }
      continue;
    }
    // Draws 100 and 104 next to each other leave the hole 101-103. The dates on both sides go with
    // it, for HoleText to work out the missing days.
    if (b.draw > a.draw + 1) out.holes.push_back({b.line, a.draw + 1, b.draw - 1, a.date, b.date});
    kept = drawn[k];
  }
  // The refusals added above stand at the end of the list, and this puts them among the others by
  // line.
  std::stable_sort(out.refused.begin(), out.refused.end(),
                   [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
  // Closes the gaps in place, keeping the order. It comes last because the indexes in drawn and
  // refused mean the old positions.
  std::size_t w = 0;
  for (std::size_t i = 0; i < out.drawings.size(); ++i) {
    if (refused[i]) continue;
    if (w != i) out.drawings[w] = std::move(out.drawings[i]);
    ++w;
  }
  out.drawings.resize(w);
}

}  // namespace

std::string HoleText(const DrawHole& hole, const std::string& file) {
  const bool one = hole.first == hole.last;
  std::string text = one ? "draw " + std::to_string(hole.first)
                         : "draws " + std::to_string(hole.first) + "-" + std::to_string(hole.last);
  // The missing days lie strictly between the two drawings: with draws on the 4th and the 8th they
  // are the 5th to the 7th. For drawings on following days from is past to, and the text names
  // both dates instead.
  const int from = DayNumber(hole.after) + 1, to = DayNumber(hole.before) - 1;
  if (from == to) {
    text += ", " + ShortDate(FromDayNumber(from));
  } else if (from < to) {
    text += ", " + ShortDate(FromDayNumber(from)) + " to " + ShortDate(FromDayNumber(to));
  } else {
    text += ", between " + ShortDate(hole.after) + " and " + ShortDate(hole.before);
  }
  return text + (one ? ", is not in " : ", are not in ") + file;
}

TableReading ReadTable(std::string_view text, const TableOptions& options) {
  text = machine::TextBeforeCtrlZ(text);
  // A UTF-8 byte order mark would otherwise stick to the first field of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  DateRule rule{options.order, {}};
  if (!rule.order) {
    // The order of the date column, from all its rows: a row that fits one
    // order only decides it; dotted dates are day first; else month first.
    DateSurvey survey;
    const TableReading first = ReadWith(text, options, rule, &survey);
    // No order is set in this case, so the second pass again reads dates either way and refuses
    // the ones that the order would matter for; other rows are still taken.
    if (survey.only_day_first && survey.only_month_first) {
      rule.contradiction = "the dates are in both orders: line " + std::to_string(survey.only_day_first) + " (" +
                           survey.day_first_text + ") is day first, line " + std::to_string(survey.only_month_first) +
                           " (" + survey.month_first_text + ") month first; --date-order says which";
    } else if (survey.only_day_first || (survey.dotted && !survey.only_month_first)) {
      // One row decides for the whole column: a single 25/12/2019 makes 04/09/2019 the 4th of
      // September. Dots decide only if no row fits month first alone.
      rule.order = DateOrder::DayMonthYear;
    } else {
      rule.order = DateOrder::MonthDayYear;
    }
  }
  TableReading out = ReadWith(text, options, rule, nullptr);
  if (!rule.contradiction.empty()) out.date_order.clear();
  // Runs on the final result only, after the dates are settled, because it compares dates and
  // reports the days of the holes.
  CheckDraws(out);
  return out;
}

}  // namespace korvanda::datatools
