#include "datatools/commands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <optional>
#include <sstream>
#include <array>

#include "datatools/checker.h"
#include "datatools/data_folder.h"
#include "datatools/exporter.h"
#include "datatools/importer.h"
#include "datatools/stats_export.h"
#include "platform/failure.h"

#ifndef KORVANDA_VERSION
#define KORVANDA_VERSION "unknown"
#endif

namespace korvanda::datatools {

namespace {

constexpr const char* kImportUsage =
    "usage: korvanda-import [--dir DIR] [--date-order mdy|dmy|ymd] [--replace] [--sorted] [--skip-bad] "
    "[--dry-run] [--pretest] FILE...";
constexpr const char* kCheckUsage = "usage: korvanda-check [--dir DIR]";
constexpr const char* kExportUsage =
    "usage: korvanda-export [--dir DIR] [--format csv|json] [--last N | --from DATE --to DATE] "
    "drawings | tally CODE | FIGURE [--w W] [--pick N-N-N-N-N] [--seed S]";

constexpr const char* kImportHelp = R"(Adds drawings from results tables to Drova.TXT in the data folder.

FILE is a table of drawings ("-" reads standard input): comma-, semicolon-,
tab- or blank-separated, with or without a header row, fields in double
quotes, or lines in Drova.TXT's own form. The date and the five numbers are
found by the header's names (date, draw date, n1..n5, ball 1..5, a single
"winning numbers" field) or else by position; other columns are ignored.
Dates: 2023-06-15, 06/15/2023, 6/15/23, June 15, 2023, Thu, Jun 15, 2023,
THURSDAY, JUNE 15, 2023. Each row needs a real date, not in the future, and
five different whole numbers from 1 to 39; a refused row is shown as
FILE:LINE: reason. When any row is refused nothing is written.

  --dir DIR          the data folder (default: the program's data folder)
  --date-order ORDER read all-number dates as mdy (the default), dmy or ymd
  --replace          a day already in the file with other numbers takes the new ones
  --sorted           write the numbers ascending, not in the order given
  --skip-bad         write the good rows even when some are refused
  --dry-run          write nothing; show the change as a unified diff
  --pretest          import drawing days in PreDrova.TXT's form into PreDrova.TXT
  --help, --version

The old file is kept as Drova.BAK (PreDrova.BAK). Exit status: 0 the file is
current, 1 rows were refused, 2 a usage or file error.
)";

constexpr const char* kCheckHelp = R"(Reports every line of Drova.TXT and PreDrova.TXT that the program will skip
or read otherwise than it looks, as FILE:LINE: message, then a summary line.

  --dir DIR   the data folder (default: the program's data folder)
  --help, --version

Exit status: 0 clean, 1 something found, 2 a file could not be read.
)";

constexpr const char* kExportHelp = R"(Writes the drawings of Drova.TXT, or the 39 counts of a subset code, to
standard output.

  drawings      each drawing as the program reads it: the date (YYYY-MM-DD)
                and the five numbers in the file's order, newest first
  tally CODE    how often each number 1-39 came up in the subset of the
                charts' menu code CODE (1 to 124)

The figures against chance, as the screens of COMPARE THE DRAWINGS WITH
CHANCE. show them (FIGURE):
  fairness CODE           each number's count, expected count and band of two
                          standard deviations in subset CODE, and the test
  compare sets|machines [winning|test|both]
                          the ball sets A-F (machines 1-3) against each other
  subsets-at-once         every subset of the menus, its test and Holm's p
  gaps                    drawings since each number came up, its longest and
                          mean gap, and the chance of so long an absence
  pairs [N-N], triples [N-N-N]
                          the 10 most and least frequent, and any one asked
  shapes                  sums, odd and even, low and high, neighbours
  backtest most-frequent|least-frequent|overdue|fixed|quick
                          a way of picking tried on every past drawing from
                          the (W+1)-th, using only the drawings before it
  --w W         the drawings the frequencies count over (default 100)
  --pick N-N-N-N-N  the fixed pick;  --seed S  the quick picks' seed (default 1)
  --last N      only the newest N drawings
  --from DATE, --to DATE  only the drawings of those days (either may be left out)

  --dir DIR     the data folder (default: the program's data folder)
  --format F    csv (the default) or json
  --help, --version

Exit status: 0 done, 1 lines were left out, 2 a usage or file error.
)";

struct Parsed {
  std::optional<std::string> dir;
  std::vector<std::string> operands;
  bool done = false;  // --help or --version answered
  int status = 0;
};

// Takes the options every tool has, and those of `flags` (no value) and
// `valued` (a value), calling set for each; returns false on a usage error.
template <class Set>
bool Parse(const std::vector<std::string>& args, const std::string& program, const char* usage, const char* help,
           const std::vector<std::string>& flags, const std::vector<std::string>& valued, Set set, Parsed& p,
           ToolIo& io) {
  const auto usage_error = [&](const std::string& message) {
    io.err << program << ": " << message << "\n" << usage << "\n";
    p.status = kExitUsage;
    return false;
  };
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (!options || a == "-" || a.empty() || a[0] != '-') {
      p.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    if (a == "--help" || a == "-h") {
      io.out << usage << "\n\n" << help;
      p.done = true;
      return true;
    }
    if (a == "--version") {
      io.out << VersionText(program) << "\n";
      p.done = true;
      return true;
    }
    std::optional<std::string> value;
    if (const std::size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    const bool takes = a == "--dir" || std::find(valued.begin(), valued.end(), a) != valued.end();
    if (takes) {
      if (!value) {
        if (i + 1 >= args.size()) return usage_error(a + " needs a value");
        value = args[++i];
      }
      if (a == "--dir") {
        p.dir = *value;
      } else if (!set(a, *value)) {
        return usage_error("bad value for " + a + ": " + *value);
      }
      continue;
    }
    if (!value && std::find(flags.begin(), flags.end(), a) != flags.end()) {
      set(a, "");
      continue;
    }
    return usage_error("unknown option " + args[i]);
  }
  return true;
}

std::optional<platform::FileSystem> Folder(const Parsed& p, const std::string& program, ToolIo& io,
                                           bool prepare = false) {
  try {
    const std::filesystem::path folder = DataFolder(p.dir, prepare);
    // Away from the current directory, say where the files are.
    std::error_code ec;
    if (!p.dir && !std::filesystem::equivalent(folder, std::filesystem::current_path(ec), ec)) {
      io.err << program << ": the data folder is " << folder.string() << "\n";
    }
    return platform::FileSystem(folder);
  } catch (const platform::Failure& f) {
    io.err << program << ": " << f.what() << "\n";
  } catch (const std::exception& e) {
    io.err << program << ": " << e.what() << "\n";
  }
  return std::nullopt;
}

}  // namespace

std::string VersionText(const std::string& program) { return program + " " KORVANDA_VERSION; }

int ImportCommand(const std::vector<std::string>& args, ToolIo& io) {
  const std::string program = "korvanda-import";
  ImportOptions o;
  Parsed p;
  const auto set = [&o](const std::string& name, const std::string& value) {
    if (name == "--date-order") {
      if (value == "mdy") {
        o.order = DateOrder::MonthDayYear;
      } else if (value == "dmy") {
        o.order = DateOrder::DayMonthYear;
      } else if (value == "ymd") {
        o.order = DateOrder::YearMonthDay;
      } else {
        return false;
      }
    }
    if (name == "--replace") o.replace = true;
    if (name == "--sorted") o.sorted = true;
    if (name == "--skip-bad") o.skip_bad = true;
    if (name == "--dry-run") o.dry_run = true;
    if (name == "--pretest") o.pretest = true;
    return true;
  };
  if (!Parse(args, program, kImportUsage, kImportHelp,
             {"--replace", "--sorted", "--skip-bad", "--dry-run", "--pretest"}, {"--date-order"}, set, p, io)) {
    return p.status;
  }
  if (p.done) return kExitClean;
  if (p.operands.empty()) {
    io.err << program << ": no FILE given\n" << kImportUsage << "\n";
    return kExitUsage;
  }
  o.inputs = p.operands;
  // A first import, before the program ever ran, starts from the shipped
  // files, as the program's first start would.
  const auto files = Folder(p, program, io, !o.dry_run);
  if (!files) return kExitUsage;
  return RunImport(*files, o, io);
}

int CheckCommand(const std::vector<std::string>& args, ToolIo& io) {
  const std::string program = "korvanda-check";
  Parsed p;
  if (!Parse(
          args, program, kCheckUsage, kCheckHelp, {}, {}, [](const std::string&, const std::string&) { return true; },
          p, io)) {
    return p.status;
  }
  if (p.done) return kExitClean;
  if (!p.operands.empty()) {
    io.err << program << ": unexpected " << p.operands.front() << "\n" << kCheckUsage << "\n";
    return kExitUsage;
  }
  const auto files = Folder(p, program, io);
  if (!files) return kExitUsage;
  return RunCheck(*files, io);
}

int ExportCommand(const std::vector<std::string>& args, ToolIo& io) {
  const std::string program = "korvanda-export";
  ExportOptions o;
  StatsOptions figures;
  std::optional<int> from, to, last;
  Parsed p;
  const auto whole = [](const std::string& v, long most, long& out) {
    if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stol(v);
    return out >= 1 && out <= most;
  };
  const auto set = [&](const std::string& name, const std::string& value) {
    long n = 0;
    if (name == "--format") {
      if (value == "csv") {
        o.format = ExportFormat::Csv;
      } else if (value == "json") {
        o.format = ExportFormat::Json;
      } else {
        return false;
      }
    } else if (name == "--last") {
      if (!whole(value, 1000000000, n)) return false;
      last = static_cast<int>(n);
    } else if (name == "--from" || name == "--to") {
      const DateReading r = ReadDate(value, DateOrder::MonthDayYear);
      if (!r.date) return false;
      (name == "--from" ? from : to) = stats::DayNumber(r.date->year, r.date->month, r.date->day);
    } else if (name == "--w") {
      if (!whole(value, 1000000, n)) return false;
      figures.pick.window = static_cast<int>(n);
    } else if (name == "--seed") {
      if (!whole(value, 999999999999999999, n)) return false;
      figures.pick.seed = static_cast<std::uint64_t>(n);
    } else if (name == "--pick") {
      std::string t = value;
      for (char& c : t) {
        if (c == '-' || c == ',') c = ' ';
      }
      std::istringstream in(t);
      std::array<int, 5> pick{};
      std::size_t k = 0;
      std::string word;
      while (in >> word) {
        if (k == 5 || !whole(word, 39, n) || word.size() > 2) return false;
        if (std::find(pick.begin(), pick.begin() + static_cast<std::ptrdiff_t>(k), n) !=
            pick.begin() + static_cast<std::ptrdiff_t>(k))
          return false;
        pick[k++] = static_cast<int>(n);
      }
      if (k != 5) return false;
      figures.pick.fixed = pick;
    }
    return true;
  };
  if (!Parse(args, program, kExportUsage, kExportHelp, {},
             {"--format", "--last", "--from", "--to", "--w", "--pick", "--seed"}, set, p, io)) {
    return p.status;
  }
  if (p.done) return kExitClean;
  const auto usage_error = [&](const std::string& message) {
    io.err << program << ": " << message << "\n" << kExportUsage << "\n";
    return kExitUsage;
  };
  if (p.operands.empty()) return usage_error("say what to export: drawings, tally CODE or a figure");
  if (last && (from || to)) return usage_error("--last and --from/--to are two windows: give one");
  if (last) {
    figures.window.kind = stats::Window::Kind::Last;
    figures.window.last = *last;
  } else if (from || to) {
    figures.window.kind = stats::Window::Kind::Dates;
    figures.window.from = from.value_or(stats::DayNumber(1900, 1, 1));
    figures.window.to = to.value_or(stats::DayNumber(2099, 12, 31));
    if (figures.window.from > figures.window.to) return usage_error("--from is after --to");
  }
  if (IsStatsCommand(p.operands[0])) {
    figures.format = o.format;
    figures.operands = p.operands;
    if (const std::string wrong = CheckStatsOperands(figures); !wrong.empty()) return usage_error(wrong);
    const auto files = Folder(p, program, io);
    if (!files) return kExitUsage;
    return RunStatsExport(*files, figures, io);
  }
  if (figures.window.kind != stats::Window::Kind::All) {
    return usage_error("a window (--last, --from, --to) is for the figures, not for " + p.operands[0]);
  }
  if (p.operands[0] == "drawings") {
    if (p.operands.size() != 1) return usage_error("unexpected " + p.operands[1]);
  } else if (p.operands[0] == "tally") {
    if (p.operands.size() != 2) return usage_error("tally needs one CODE from 1 to 124");
    const std::string& code = p.operands[1];
    const bool digits = !code.empty() && code.size() <= 3 && code.find_first_not_of("0123456789") == std::string::npos;
    o.code = digits ? std::stoi(code) : 0;
    if (o.code < 1 || o.code > 124) return usage_error("the subset code " + code + " is not between 1 and 124");
    o.tally = true;
  } else {
    return usage_error("unknown " + p.operands[0] + ": drawings, tally CODE or " + kStatsCommands);
  }
  const auto files = Folder(p, program, io);
  if (!files) return kExitUsage;
  return RunExport(*files, o, io);
}

}  // namespace korvanda::datatools
