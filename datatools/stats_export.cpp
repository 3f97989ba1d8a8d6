// Each command: the folder's files -> a History -> one figure of stats/ ->
// its CSV (a table, the summary first where there is one) or JSON (the words
// name the same things in every command: drawings, statistic,
// degrees_of_freedom, p_value, expected, count).
#include "datatools/stats_export.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "data/drawings.h"
#include "data/tally.h"
#include "machine/failure.h"
#include "machine/textfile.h"

namespace korvanda::datatools {

namespace {

// Ten significant digits with trailing zeros dropped: 25.0 / 39 prints as 0.641025641. Even with a
// sign, a point and an exponent this stays well inside the 40 characters.
std::string Num(double v) {
  char out[40];
  std::snprintf(out, sizeof out, "%.10g", v);
  return out;
}
std::string Num(long v) { return std::to_string(v); }
// Needed beside the long and double forms: with those two alone, an int argument would convert
// equally well to either and the call would not compile.
std::string Num(int v) { return std::to_string(v); }

// One output, as a JSON object or as CSV blocks.
class Out {
 public:
  // The form is fixed here but matters only in Text(); Field and Rows store the same things for
  // both.
  explicit Out(bool json) : json_(json) {}

  // JSON: "key": value pairs of the top object; CSV: the summary block.
  void Field(const std::string& key, const std::string& value, bool quoted = false) {
    // Values are kept as JSON literals, so text gets its quotes here and Unquoted takes them off
    // again for CSV. Nothing is escaped: a quoted value must not hold a quote or a backslash.
    const std::string v = quoted ? "\"" + value + "\"" : value;
    fields_.emplace_back(key, v);
  }
  // A list of rows: JSON a list of objects under key; CSV a block with a header.
  void Rows(const std::string& key, const std::vector<std::string>& columns,
            const std::vector<std::vector<std::string>>& rows) {
    // Cells must already be JSON literals, and each row needs a cell for each column, because the
    // JSON form indexes the cells by the columns' count.
    lists_.push_back({key, columns, rows});
  }

  // Writes all fields before all lists, whatever order they were added in, so a caller may add a
  // field after a list. Within fields and within lists the order of the calls is kept.
  std::string Text() const {
    std::ostringstream o;
    if (json_) {
      o << "{";
      // Shared by the fields and the lists, so that the first list also gets its comma when fields
      // came before it.
      bool first = true;
      for (const auto& [k, v] : fields_) {
        o << (first ? "\n" : ",\n") << "  \"" << k << "\": " << v;
        first = false;
      }
      for (const List& l : lists_) {
        o << (first ? "\n" : ",\n") << "  \"" << l.key << "\": [";
        first = false;
        for (std::size_t r = 0; r < l.rows.size(); ++r) {
          o << (r ? ",\n    {" : "\n    {");
          for (std::size_t c = 0; c < l.columns.size(); ++c) {
            o << (c ? ", " : "") << "\"" << l.columns[c] << "\": " << l.rows[r][c];
          }
          o << "}";
        }
        // A list without rows closes on the same line, as "key": [].
        o << (l.rows.empty() ? "]" : "\n  ]");
      }
      o << "\n}\n";
      return o.str();
    }
    // Tells whether something has been written, so that a blank line comes between blocks and none
    // at the top.
    bool block = false;
    if (!fields_.empty()) {
      for (std::size_t i = 0; i < fields_.size(); ++i) o << (i ? "," : "") << fields_[i].first;
      o << "\n";
      for (std::size_t i = 0; i < fields_.size(); ++i) o << (i ? "," : "") << Unquoted(fields_[i].second);
      o << "\n";
      block = true;
    }
    for (const List& l : lists_) {
      if (block) o << "\n";
      block = true;
      // The key is written only when there are several tables to tell apart: pairs has "# most"
      // and "# least", while the single table of gaps starts at its header.
      if (lists_.size() > 1) o << "# " << l.key << "\n";
      for (std::size_t c = 0; c < l.columns.size(); ++c) o << (c ? "," : "") << l.columns[c];
      o << "\n";
      for (const auto& row : l.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) o << (c ? "," : "") << Unquoted(row[c]);
        o << "\n";
      }
    }
    return o.str();
  }

 private:
  struct List {
    std::string key;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
  };
  // CSV fields carry no quotes (none of them holds a comma); a JSON list of
  // numbers becomes numbers joined by dashes.
  static std::string Unquoted(std::string v) {
    // The size test keeps a lone quote from being cut as if it were a pair. "\"A\"" becomes A.
    if (v.size() >= 2 && v.front() == '"') return v.substr(1, v.size() - 2);
    if (v.size() >= 2 && v.front() == '[') {
      v = v.substr(1, v.size() - 2);
      std::string out;
      for (char c : v) {
        // The comma has to go, as it would split the CSV field: "[3, 14, 22]" becomes 3-14-22.
        if (c == ',')
          out += '-';
        else if (c != ' ')
          out += c;
      }
      return out;
    }
    return v;
  }

  bool json_;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<List> lists_;
};

// For commands with one test. AddShape writes the same three figures under prefixed keys, since
// several shapes share one object.
void AddTest(Out& o, const stats::Test& t) {
  o.Field("statistic", Num(t.statistic));
  o.Field("degrees_of_freedom", Num(t.degrees_of_freedom));
  o.Field("p_value", Num(t.p_value));
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// Writes the first size entries only, so size must be from 0 to 3. For 3, 14 and size 2 it gives
// "[3, 14]", which Unquoted turns into 3-14 for CSV.
std::string NumberList(const std::array<int, 3>& n, int size) {
  std::string s = "[";
  for (int k = 0; k < size; ++k) s += (k ? ", " : "") + std::to_string(n[static_cast<std::size_t>(k)]);
  return s + "]";
}

// "3-14" or "3 14 22": numbers 1-39, different, count of them in [least, most].
bool ReadNumbers(const std::string& text, std::size_t least, std::size_t most, std::vector<int>& out) {
  // Cleared first, so earlier contents never count. After a refusal, out may still hold the
  // numbers read before the bad word.
  out.clear();
  std::string t = text;
  // Dashes and commas become blanks, so "3-14", "3,14" and "3 14" read alike, and doubled
  // separators do no harm.
  for (char& c : t) {
    if (c == '-' || c == ',') c = ' ';
  }
  std::istringstream in(t);
  std::string word;
  while (in >> word) {
    // At most two digits, which also keeps stoi from overflowing. "07" is read as 7, but "007" is
    // refused.
    if (word.size() > 2 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(word);
    if (n < 1 || n > 39) return false;
    for (int m : out) {
      if (m == n) return false;
    }
    out.push_back(n);
  }
  return out.size() >= least && out.size() <= most;
}

// Three digits at most, so stoi cannot overflow. Text that is not a number gives code 0; a number
// out of range is left in code, so the result, not code, tells whether it is good.
bool ReadCode(const std::string& text, int& code) {
  const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
  code = digits ? std::stoi(text) : 0;
  return code >= 1 && code <= data::kSubsetCodes;
}

// The numbers go in as one JSON list, so a combination stays one cell in either form.
void AddCombos(Out& o, const std::string& key, const std::vector<stats::Combo>& list) {
  std::vector<std::vector<std::string>> rows;
  for (const stats::Combo& c : list) {
    rows.push_back({NumberList(c.numbers, c.size), Num(c.count), Num(c.expected), Num(c.deviations)});
  }
  o.Rows(key, {"numbers", "count", "expected", "deviations"}, rows);
}

// The key serves three times: as the list's name, as the first cell of each row, and as the prefix
// of the summary keys. "odd" gives odd_mean, odd_p_value and so on, which keeps the four shapes
// apart in one summary.
void AddShape(Out& o, const std::string& key, const stats::Shape& s) {
  std::vector<std::vector<std::string>> rows;
  for (const stats::Category& c : s.categories) {
    rows.push_back({"\"" + key + "\"", "\"" + c.label + "\"", Num(c.observed), Num(c.expected)});
  }
  o.Rows(key, {"shape", "label", "count", "expected"}, rows);
  o.Field(key + "_mean", Num(s.mean));
  o.Field(key + "_expected_mean", Num(s.expected_mean));
  o.Field(key + "_statistic", Num(s.test.statistic));
  o.Field(key + "_degrees_of_freedom", Num(s.test.degrees_of_freedom));
  o.Field(key + "_p_value", Num(s.test.p_value));
}

// Eighteen digits always fit a long long, so stoll cannot throw. 0 is refused. A value above most
// is refused too, but out has been set by then, so callers use it only on true.
bool WholeNumber(const std::string& v, long long most, long long& out) {
  if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(v);
  return out >= 1 && out <= most;
}

}  // namespace

// The readers keep references to figures and window, so both must outlive the returned options.
// Each stores its value only after its checks pass, so a refused word leaves the earlier setting
// alone. Rules between options are left to SetWindow and CheckStatsOperands.
std::vector<cli::Option> FigureOptions(StatsOptions& figures, WindowWords& window) {
  // Makes the reader for one end of the window. The inner lambda refers to the optional itself,
  // not to this call's parameter, so it stays usable after the return.
  const auto day = [](std::optional<int>& into) {
    return [&into](const std::string& value) {
      const DateReading r = ReadDate(value, DateOrder::MonthDayYear);
      if (!r.date) return false;
      into = stats::DayNumber(r.date->year, r.date->month, r.date->day);
      return true;
    };
  };
  return {
      cli::Option{"--last", "N", "only the newest N drawings",
                  [&window](const std::string& v) {
                    long long n = 0;
                    // The limit of 1000000000 is below the largest 32-bit int (2147483647), so the
                    // cast below loses nothing.
                    if (!WholeNumber(v, 1000000000, n)) return false;
                    window.last = static_cast<int>(n);
                    return true;
                  },
                  "a whole number from 1"},
      cli::Option{"--from", "DATE", "only the drawings from this day on", day(window.from),
                  "a date such as 2023-06-15"},
      cli::Option{"--to", "DATE", "only the drawings up to this day", day(window.to), "a date such as 2023-06-15"},
      cli::Option{"--w", "W", "the back-test's frequencies count the W drawings before (100)",
                  [&figures](const std::string& v) {
                    long long n = 0;
                    if (!WholeNumber(v, 1000000, n)) return false;
                    figures.pick.window = static_cast<int>(n);
                    return true;
                  },
                  "a whole number from 1"},
      cli::Option{"--pick", "N-N-N-N-N", "the back-test's fixed pick",
                  [&figures](const std::string& v) {
                    std::vector<int> numbers;
                    // Read into a local list first, and exactly five are asked for, so the copy
                    // fills fixed with a whole pick in the order typed.
                    if (!ReadNumbers(v, 5, 5, numbers)) return false;
                    std::copy(numbers.begin(), numbers.end(), figures.pick.fixed.begin());
                    return true;
                  },
                  "five different numbers from 1 to 39"},
      cli::Option{"--seed", "S", "the back-test's quick picks' seed (1)",
                  [&figures](const std::string& v) {
                    long long n = 0;
                    // The limit is eighteen nines, the largest number WholeNumber's length check
                    // lets through.
                    if (!WholeNumber(v, 999999999999999999, n)) return false;
                    figures.pick.seed = static_cast<std::uint64_t>(n);
                    return true;
                  },
                  "a whole number from 1"},
  };
}

// Must run after all options are read, since it judges them together. With none given, window is
// left as it was.
std::string SetWindow(const WindowWords& w, stats::Window& window) {
  if (w.last && (w.from || w.to)) return "--last and --from/--to are two windows: give one";
  if (w.last) {
    window.kind = stats::Window::Kind::Last;
    window.last = *w.last;
  } else if (w.from || w.to) {
    window.kind = stats::Window::Kind::Dates;
    // An end not given is filled with a far day: --from alone runs to the end of 2099, --to alone
    // starts in 1900.
    window.from = w.from.value_or(stats::DayNumber(1900, 1, 1));
    window.to = w.to.value_or(stats::DayNumber(2099, 12, 31));
    // Equal days pass and make a window of one day. On this refusal window has already been
    // changed, so the caller must not use it.
    if (window.from > window.to) return "--from is after --to";
  }
  return {};
}

// Keep this list in step with the branches of CheckStatsOperands and RunStatsExport. A word added
// only here would pass with no operands and export nothing but the window.
bool IsStatsCommand(const std::string& w) {
  return w == "fairness" || w == "compare" || w == "subsets-at-once" || w == "gaps" || w == "pairs" || w == "triples" ||
         w == "shapes" || w == "backtest";
}

// The operands must not be empty, as the first is taken unchecked. RunStatsExport relies on this
// check: it indexes a[1] and ignores the results of ReadCode and ReadNumbers. The options must be
// read before it, because the fixed way looks at the pick.
std::string CheckStatsOperands(const StatsOptions& o) {
  const std::vector<std::string>& a = o.operands;
  const std::string& c = a.front();
  std::vector<int> numbers;
  int code = 0;
  if (c == "fairness") {
    // The size is tested first, so a[1] is read only when it exists.
    if (a.size() != 2 || !ReadCode(a[1], code)) return "fairness needs one CODE from 1 to 124";
  } else if (c == "compare") {
    if (a.size() < 2 || a.size() > 3 || (a[1] != "sets" && a[1] != "machines")) {
      return "compare needs sets or machines, then winning, test or both";
    }
    if (a.size() == 3 && a[2] != "winning" && a[2] != "test" && a[2] != "both") {
      return "compare takes winning, test or both, not " + a[2];
    }
  } else if (c == "pairs" || c == "triples") {
    const std::size_t n = c == "pairs" ? 2 : 3;
    if (a.size() > 2) return "unexpected " + a[2];
    if (a.size() == 2 && !ReadNumbers(a[1], n, n, numbers)) {
      return a[1] + " is not " + std::to_string(n) + " different numbers from 1 to 39";
    }
  } else if (c == "backtest") {
    if (a.size() != 2) return "backtest needs one way: most-frequent, least-frequent, overdue, fixed or quick";
    const std::string& m = a[1];
    if (m != "most-frequent" && m != "least-frequent" && m != "overdue" && m != "fixed" && m != "quick") {
      return "unknown way " + m + ": most-frequent, least-frequent, overdue, fixed or quick";
    }
    // --pick stores only numbers from 1 to 39, so a 0 in the first place is taken as no pick
    // given.
    if (m == "fixed" && o.pick.fixed[0] == 0) return "backtest fixed needs --pick N-N-N-N-N";
  } else if (a.size() != 1) {
    // The command itself is one operand, so a size other than 1 means that a[1] exists.
    return "unexpected " + a[1];
  }
  return {};
}

// The drawings are converted and handed over as separate lines; the pre-tests go as one text, put
// in capitals first.
stats::History HistoryOfFiles(const machine::FileSystem& files) {
  const std::string winums = data::ConvertWinningText(machine::ReadText(files, "Drova.TXT"));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < winums.size()) {
    std::size_t end = winums.find('\n', at);
    // A last line without a line feed is still taken. One that ends with a line feed adds no empty
    // line after it: "a\nb\n" gives two lines.
    if (end == std::string::npos) end = winums.size();
    std::string line = winums.substr(at, end - at);
    // Drops the carriage return of CR LF endings, so the lines are the same for either kind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  std::string pretest = machine::ReadText(files, "PreDrova.TXT");
  data::ToCapitals(pretest);
  return stats::HistoryOf(lines, pretest);
}

// Expects operands that CheckStatsOperands has passed and a window already set. The output is
// gathered in Out and written in one go at the end, so a failed reading leaves io.out untouched.
int RunStatsExport(const machine::FileSystem& files, const StatsOptions& options, ToolIo& io) {
  stats::History h;
  try {
    // Only machine::Failure is turned into a message and an exit code; other exceptions go on to
    // the caller.
    h = HistoryOfFiles(files);
  } catch (const machine::Failure& f) {
    io.err << "korvanda-export: " << f.what() << "; korvanda-check shows where\n";
    return kExitUsage;
  }
  const std::vector<std::string>& a = options.operands;
  const std::string& command = a.front();
  // Resolved against the history once, so every figure of the command covers the same drawings.
  const stats::DayRange range = stats::Resolve(options.window, h);
  Out o(options.format == ExportFormat::Json);
  o.Field("window", stats::WindowText(options.window), true);
  if (command == "fairness") {
    int code = 0;
    ReadCode(a[1], code);
    const stats::Fairness f =
        stats::FairnessOf(stats::CountSubset(h, data::SubsetTable()[static_cast<std::size_t>(code)], range));
    o.Field("code", Num(code));
    o.Field("drawings", Num(f.subset.drawings));
    o.Field("first_ball", Bool(f.subset.first_ball));
    o.Field("sorted", Num(f.subset.sorted));
    AddTest(o, f.test);
    o.Field("verdict", stats::Verdict(f.test), true);
    std::vector<std::vector<std::string>> rows;
    for (const stats::NumberFigure& n : f.numbers) {
      rows.push_back({Num(n.number), Num(n.count), Num(n.expected), Num(n.low), Num(n.high), Bool(n.outside())});
    }
    o.Rows("numbers", {"number", "count", "expected", "low", "high", "outside"}, rows);
  } else if (command == "compare") {
    // The operand check let only sets or machines through, so the other case is machines. Without
    // a third word, winning numbers are compared.
    const stats::Grouping g = a[1] == "sets" ? stats::Grouping::BallSets : stats::Grouping::Machines;
    stats::Kinds k = stats::Kinds::Winning;
    if (a.size() == 3 && a[2] == "test") k = stats::Kinds::Test;
    if (a.size() == 3 && a[2] == "both") k = stats::Kinds::Both;
    const stats::Comparison c = stats::Compare(h, g, k, range);
    AddTest(o, c.test);
    o.Field("verdict", stats::Verdict(c.test), true);
    std::vector<std::vector<std::string>> rows;
    for (const stats::GroupFigure& x : c.groups) {
      // Ball sets are numbered from 1, so group 2 becomes 'A' + 2 - 1, which is B.
      const std::string name = g == stats::Grouping::BallSets ? std::string(1, static_cast<char>('A' + x.group - 1))
                                                              : std::to_string(x.group);
      // Quoted for machines too, so that group is text in the JSON of both groupings.
      rows.push_back({"\"" + name + "\"", Num(x.drawings), Num(x.statistic)});
    }
    o.Rows("groups", {"group", "drawings", "statistic"}, rows);
  } else if (command == "subsets-at-once") {
    const std::vector<stats::SubsetTest> all = stats::AllSubsets(h, range);
    int below = 0, below_holm = 0;
    std::vector<std::vector<std::string>> rows;
    for (const stats::SubsetTest& s : all) {
      // The comparison adds 1 or 0. Both counts are given because many tests yield low values by
      // chance: among 124 at 0.05, about 6 are expected.
      below += s.test.p_value < 0.05;
      below_holm += s.holm < 0.05;
      rows.push_back({Num(s.code), Num(s.drawings), Num(s.test.statistic), Num(s.test.degrees_of_freedom),
                      Num(s.test.p_value), Num(s.holm)});
    }
    o.Field("subsets", Num(static_cast<int>(all.size())));
    o.Field("below_005", Num(below));
    o.Field("below_005_after_holm", Num(below_holm));
    o.Rows("subsets", {"code", "drawings", "statistic", "degrees_of_freedom", "p_value", "holm_p_value"}, rows);
  } else if (command == "gaps") {
    const std::vector<stats::Drawing> w = stats::WinningIn(h, range);
    // The cast picks an overload; a size_t would fit long, int and double equally well and not
    // compile.
    o.Field("drawings", Num(static_cast<long>(w.size())));
    o.Field("expected_mean_gap", Num(stats::kMeanGap));
    std::vector<std::vector<std::string>> rows;
    for (const stats::GapFigure& g : stats::Gaps(w)) {
      rows.push_back({Num(g.number), Num(g.now), Bool(g.seen), Num(g.longest), Num(g.mean), Num(g.chance)});
    }
    o.Rows("numbers", {"number", "now", "seen", "longest", "mean_gap", "chance"}, rows);
  } else if (command == "pairs" || command == "triples") {
    const std::vector<stats::Drawing> w = stats::WinningIn(h, range);
    const stats::ComboTable t = command == "pairs" ? stats::Pairs(w) : stats::Triples(w);
    o.Field("drawings", Num(t.drawings));
    o.Field("expected", Num(t.expected));
    AddCombos(o, "most", t.most);
    AddCombos(o, "least", t.least);
    if (a.size() == 2) {
      std::vector<int> numbers;
      // Either length is accepted here, as the operand check has already matched it to pairs or
      // triples.
      ReadNumbers(a[1], 2, 3, numbers);
      AddCombos(o, "asked", {stats::ComboOf(w, numbers)});
    }
  } else if (command == "shapes") {
    const stats::Shapes s = stats::ShapesOf(stats::WinningIn(h, range));
    o.Field("drawings", Num(s.drawings));
    AddShape(o, "sum", s.sum);
    AddShape(o, "odd", s.odd);
    AddShape(o, "low", s.low);
    AddShape(o, "neighbours", s.neighbours);
  } else if (command == "backtest") {
    // A copy, since options is const: the window, fixed pick and seed come from the options, the
    // method from the operand.
    stats::PickWay way = options.pick;
    const std::string& m = a[1];
    way.method = m == "most-frequent"    ? stats::Method::MostFrequent
                 : m == "least-frequent" ? stats::Method::LeastFrequent
                 : m == "overdue"        ? stats::Method::Overdue
                 : m == "fixed"          ? stats::Method::Fixed
                                         : stats::Method::Quick;
    const stats::Backtest b = stats::RunBacktest(stats::WinningIn(h, range), way);
    o.Field("way", m, true);
    o.Field("w", Num(way.window));
    o.Field("drawings", Num(b.drawings));
    o.Field("mean", Num(b.mean));
    // Five picked numbers, each with a chance of 5 in 39 of being drawn: 5 * 5 / 39, about 0.641
    // matches a drawing.
    o.Field("expected_mean", Num(25.0 / 39));
    AddTest(o, b.test);
    o.Field("z", Num(b.z));
    o.Field("mean_p_value", Num(b.mean_p));
    std::vector<std::vector<std::string>> rows;
    // Six rows, as a pick can match from none to all five.
    for (std::size_t k = 0; k <= 5; ++k)
      rows.push_back({Num(static_cast<int>(k)), Num(b.matched[k]), Num(b.expected[k])});
    o.Rows("matches", {"matched", "count", "expected"}, rows);
  }
  io.out << o.Text();
  return kExitClean;
}

}  // namespace korvanda::datatools
