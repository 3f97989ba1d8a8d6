/*
 * Turns the command lines of three tools into option structs and hands them to RunImport, RunCheck
 * or RunAgainst, RunStatsExport and RunExport. Each command fills its local variables through the
 * options given to cli::Parse, checks how operands and options go together, and then calls Folder,
 * since opening the data folder can copy files into it; a usage error thus leaves the folder
 * alone. Folder returns an empty optional when it fails, having written the reason to io.err, and
 * the commands answer with kExitUsage. The list of subsets needs no folder.
 */
#include "datatools/commands.h"

#include <filesystem>
#include <system_error>
#include <optional>

#include "cli/options.h"
#include "datatools/against.h"
#include "datatools/checker.h"
#include "datatools/data_folder.h"
#include "datatools/exporter.h"
#include "datatools/importer.h"
#include "datatools/stats_export.h"
#include "datatools/subset_names.h"
#include "machine/failure.h"

namespace korvanda::datatools {

namespace {

// A raw string keeps its line breaks and blanks, so the text is wrapped by hand. It states rules
// the import applies to a table; a change to those needs the same change here.
constexpr const char* kImportAbout = R"(Adds drawings from results tables to Drova.TXT in the data folder.

FILE is a table of drawings ("-" reads standard input): comma-, semicolon-,
tab- or blank-separated, with or without a header row, fields in double
quotes, or lines in Drova.TXT's own form. A title, headings and rules above
the first drawing and notes below the last are skipped. The date and the
five numbers are found by the header's names (date, draw date, n1..n5,
ball 1..5, a single "winning numbers" field) or else by position; a draw
number column is kept to name missing draws; bonus, extra and multiplier
columns are left out. Dates: 2023-06-15, 06/15/2023, 6/15/23, 15.06.2023,
June 15, 2023, Thu, Jun 15, 2023, THURSDAY, JUNE 15, 2023. All-number dates
take one order per file, from its rows: a row that fits only one order
decides it, dotted dates are day first, else month first. Each row needs a
real date, not in the future, and five different whole numbers from 1 to
39; a refused row is shown as FILE:LINE: reason. When any row is refused
nothing is written.)";

constexpr const char* kImportAfter = R"(The old file is kept as Drova.BAK (PreDrova.BAK). Exit status: 0 the file is
current, 1 rows were refused, 2 a usage or file error.)";

constexpr const char* kCheckAbout =
    R"(Reports every line of Drova.TXT and PreDrova.TXT that the program will skip
or read otherwise than it looks, and each run of drawing days Drova.TXT
lacks (learned from the weekdays the game drew on around it; holidays left
out), as FILE:LINE: message, then a summary line. With --against FILE it
compares Drova.TXT with a results table read as korvanda-import reads it
instead: the table's days missing from Drova.TXT, Drova.TXT's days missing
from the table within its dates, and days with other numbers.)";

constexpr const char* kCheckAfter =
    "Exit status: 0 clean (or they agree), 1 something found, 2 a file could not\nbe read.";

// The code range 1 to 124 stands here in words and again in ExportCommand's message for a bare
// tally; the two have to change together.
constexpr const char* kExportAbout = R"(Writes the drawings of Drova.TXT, or the 39 counts of a subset code, to
standard output.

  drawings      each drawing as the program reads it: the date (YYYY-MM-DD)
                and the five numbers in the file's order, newest first
  tally CODE    how often each number 1-39 came up in the subset of the
                charts' menu code CODE (1 to 124), or of the subset whose
                name holds NAME (any case; a whole name wins)
  subsets       every subset code with its name and the menu rows that
                choose it

The figures against chance, as the screens of COMPARE THE DRAWINGS WITH
CHANCE. show them, each beside what a fair draw gives, with its test:
  fairness CODE           each number's count, expected count and band of two
                          standard deviations in subset CODE
  compare sets|machines [winning|test|both]
                          the ball sets A-F (machines 1-3) against each other
  subsets-at-once         every subset of the menus, its p and Holm's p
  gaps                    drawings since each number came up, its longest
                          absence, its mean gap and the chance of so long a one
  pairs [N-N], triples [N-N-N]
                          the 10 most and least frequent, and any one asked
  shapes                  sums, odd and even, low and high, neighbours
  backtest most-frequent|least-frequent|overdue|fixed|quick
                          a way of picking tried on each past drawing from
                          the (W+1)-th on, with only the drawings before it
The window (--last, or --from and --to) holds for the figures only.)";

constexpr const char* kExportAfter = "Exit status: 0 done, 1 lines were left out, 2 a usage or file error.";

// The option every tool has: the data folder.
cli::Option DirOption(std::optional<std::string>& dir) {
  // The callback writes through a reference, so dir must outlive the option and the Command
  // holding it. dir stays empty when --dir is not given, which Folder tells apart from a folder
  // named on the command line.
  return cli::Option{"--dir", "DIR", "the data folder (default: the program's data folder)",
                     [&dir](const std::string& value) {
                       dir = value;
                       return true;
                     },
                     ""};
}

// The options that say how a results table is read, for the import and
// for --against.
cli::Option OrderOption(std::optional<DateOrder>& order) {
  return cli::Choice<std::optional<DateOrder>>(
      "--date-order", "ORDER", "read all-number dates as mdy, dmy or ymd, whatever the rows say",
      {{"mdy", DateOrder::MonthDayYear}, {"dmy", DateOrder::DayMonthYear}, {"ymd", DateOrder::YearMonthDay}}, order);
}

cli::Option DrawingOption(std::string& word) {
  return cli::Option{"--drawing", "WORD", "of several drawings a day, the one whose heading holds WORD",
                     [&word](const std::string& value) {
                       word = value;
                       // An empty word is refused, because CheckCommand takes an empty drawing to
                       // mean that --drawing was not given.
                       return !value.empty();
                     },
                     "a word of a drawing's heading"};
}

std::optional<machine::FileSystem> Folder(const std::optional<std::string>& dir, const std::string& program, ToolIo& io,
                                          Prepare prepare) {
  // Works on a copy, so the notice added below does not stay in io. A notice the caller set is
  // kept. The new one takes program by value and io by reference, and goes on to the returned
  // FileSystem, so io must outlive that.
  machine::LockWait wait = io.lock_wait;
  if (!wait.notice)
    wait.notice = [&io, program](const std::string& line) { io.err << program << ": " << line << "\n"; };
  try {
    const ToolFolder folder = DataFolder(dir, prepare, io, wait);
    // Away from the current directory, say where the files are.
    std::error_code ec;
    // With an error_code these calls report failure instead of throwing, and equivalent then
    // returns false: when the two folders cannot be compared, the data folder is named rather than
    // passed over.
    if (!dir && !std::filesystem::equivalent(folder.dir, std::filesystem::current_path(ec), ec)) {
      io.err << program << ": the data folder is " << folder.dir.string() << "\n";
    }
    if (folder.filled) {
      io.err << program << ": " << folder.dir.string() << " held no Drova.TXT: the shipped files it lacked"
             << (dir && prepare == Prepare::BesideDrova ? ", but the history," : "") << " were copied in first\n";
    }
    machine::FileSystem files(folder.dir);
    files.set_lock_wait(wait);
    // Messages name a file with the folder --dir gave, unless that is here.
    if (dir && io.folder_in_names && !std::filesystem::equivalent(folder.dir, std::filesystem::current_path(ec), ec)) {
      // Appending an empty path adds a separator where one is lacking: data becomes data/, so that
      // a file name can follow directly. The folder is shown as it was typed, not in the form
      // DataFolder returned.
      io.shown_dir = (std::filesystem::path(*dir) / "").string();
    }
    return files;
  } catch (const machine::Failure& f) {
    io.err << program << ": " << f.what() << "\n";
  } catch (const std::exception& e) {
    // Errors of the standard library, such as a filesystem_error, end the same way, so callers
    // have one failure to test: the empty optional.
    io.err << program << ": " << e.what() << "\n";
  }
  return std::nullopt;
}

}  // namespace

int ImportCommand(const std::vector<std::string>& args, ToolIo& io) {
  ImportOptions o;
  std::optional<std::string> dir;
  const cli::Command command{
      "korvanda-import",
      "FILE...",
      kImportAbout,
      {DirOption(dir), OrderOption(o.order), DrawingOption(o.drawing),
       cli::Flag("--replace", "a day already there with other numbers takes the new ones", o.replace),
       cli::Flag("--sorted", "write the numbers ascending, not in the order given", o.sorted),
       cli::Flag("--skip-bad", "write the good rows even when some are refused", o.skip_bad),
       cli::Flag("--dry-run", "write nothing; show the change as a unified diff", o.dry_run),
       cli::Flag("--pretest", "import drawing days (PreDrova.TXT's form) into PreDrova.TXT", o.pretest),
       cli::Flag("--break-links", "write a data file of several names (hard links) under its own name alone",
                 o.break_links)},
      kImportAfter,
      nullptr};
  const cli::Parsed p = cli::Parse(command, args, io.out, io.err);
  if (p.exit) return *p.exit;
  if (p.operands.empty()) return cli::UsageError(command, "no FILE given", io.err);
  // A dry run promises to write nothing, so below it asks for Prepare::None where a real import
  // asks for Prepare::BesideDrova.
  o.inputs = p.operands;
  // A first import, before the program ever ran, starts from the shipped
  // files, as the program's first start would; a new folder --dir names,
  // from the other shipped files and the tables alone.
  const auto files = Folder(dir, command.program, io, o.dry_run ? Prepare::None : Prepare::BesideDrova);
  if (!files) return kExitUsage;
  return RunImport(*files, o, io);
}

int CheckCommand(const std::vector<std::string>& args, ToolIo& io) {
  std::optional<std::string> dir;
  AgainstOptions against;
  const cli::Command command{
      "korvanda-check",
      "",
      kCheckAbout,
      {DirOption(dir), cli::Text("--against", "FILE", "compare Drova.TXT with the results table FILE", against.table),
       OrderOption(against.order), DrawingOption(against.drawing)},
      kCheckAfter,
      nullptr};
  const cli::Parsed p = cli::Parse(command, args, io.out, io.err);
  if (p.exit) return *p.exit;
  if (!p.operands.empty()) return cli::UsageError(command, "unexpected " + p.operands.front(), io.err);
  // An empty table means no --against. Without a table these two options would have no effect, so
  // they are refused instead of being silently ignored.
  if (against.table.empty() && (against.order || !against.drawing.empty())) {
    return cli::UsageError(command, "--date-order and --drawing read the table of --against FILE", io.err);
  }
  const auto files = Folder(dir, command.program, io, Prepare::All);
  if (!files) return kExitUsage;
  return against.table.empty() ? RunCheck(*files, io) : RunAgainst(*files, against, io);
}

namespace {

// The subset codes with their names and menu rows: lines to read by
// default, else CSV or JSON.
int ListSubsets(const std::optional<ExportFormat>& format, ToolIo& io) {
  // format keeps three cases apart: empty gives lines to read, otherwise CSV or JSON. An empty
  // optional equals neither value, so such a list starts with no header.
  std::string out = format == ExportFormat::Csv ? "code,name,menu\n" : format == ExportFormat::Json ? "[\n" : "";
  // Puts quotes round the text as it stands, so names and menu paths must hold no quote or
  // backslash of their own.
  const auto quoted = [](const std::string& t) { return "\"" + t + "\""; };
  for (const SubsetName& s : SubsetNames()) {
    if (!format) {
      out += SubsetLine(s) + "\n";
      continue;
    }
    std::vector<std::string> ways;
    for (const auto& path : s.paths) ways.push_back(PathText(path));
    if (*format == ExportFormat::Csv) {
      std::string menus;
      // CSV has one field for the menus, so several ways are joined with " or "; JSON below lists
      // them as an array.
      for (const std::string& w : ways) menus += (menus.empty() ? "" : " or ") + w;
      out += std::to_string(s.code) + "," + quoted(s.name) + "," + quoted(menus) + "\n";
    } else {
      out += "  {\"code\": " + std::to_string(s.code) + ", \"name\": " + quoted(s.name) + ", \"menus\": [";
      for (std::size_t i = 0; i < ways.size(); ++i) out += (i ? ", " : "") + quoted(ways[i]);
      // JSON allows no comma after the last entry. The last is found by its code, so codes must
      // run from 1 to the list's size in order: of 124, code 123 gets the comma and 124 does not.
      out += s.code < static_cast<int>(SubsetNames().size()) ? "]},\n" : "]}\n";
    }
  }
  if (format == ExportFormat::Json) out += "]\n";
  io.out << out;
  return kExitClean;
}

}  // namespace

int ExportCommand(const std::vector<std::string>& args, ToolIo& io) {
  ExportOptions o;
  StatsOptions figures;
  WindowWords window;
  std::optional<std::string> dir;
  std::optional<ExportFormat> format;
  std::vector<cli::Option> options = {
      DirOption(dir),
      cli::Choice<std::optional<ExportFormat>>("--format", "csv|json", "csv (the default) or json",
                                               {{"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}}, format)};
  // FigureOptions is given figures and window to fill, which is why both are declared above and
  // must outlive the command.
  for (cli::Option& option : FigureOptions(figures, window)) options.push_back(std::move(option));
  const cli::Command command{"korvanda-export", "drawings | tally CODE|NAME | subsets | FIGURE",
                             kExportAbout,      std::move(options),
                             kExportAfter,      nullptr};
  const cli::Parsed p = cli::Parse(command, args, io.out, io.err);
  if (p.exit) return *p.exit;
  // format itself stays as parsed, because ListSubsets treats no format differently from csv; the
  // other exports fall back to CSV here.
  o.format = format.value_or(ExportFormat::Csv);
  const auto usage_error = [&](const std::string& message) { return cli::UsageError(command, message, io.err); };
  if (p.operands.empty()) return usage_error("say what to export: drawings, tally CODE, subsets or a figure");
  // Fills figures.window from the words given, before the command word is looked at: the check for
  // a stray window further down relies on it.
  if (const std::string wrong = SetWindow(window, figures.window); !wrong.empty()) return usage_error(wrong);
  if (IsStatsCommand(p.operands[0])) {
    figures.format = o.format;
    figures.operands = p.operands;
    if (const std::string wrong = CheckStatsOperands(figures); !wrong.empty()) return usage_error(wrong);
    const auto files = Folder(dir, command.program, io, Prepare::All);
    if (!files) return kExitUsage;
    return RunStatsExport(*files, figures, io);
  }
  // Anything but a figure gets here, and a window would have no effect on it. It is refused rather
  // than ignored, as the output would otherwise cover more than was asked.
  if (figures.window.kind != stats::Window::Kind::All) {
    return usage_error("a window (--last, --from, --to) is for the figures, not for " + p.operands[0]);
  }
  if (p.operands[0] == "drawings" || p.operands[0] == "subsets") {
    if (p.operands.size() != 1) return usage_error("unexpected " + p.operands[1]);
    // Returns before Folder: the list comes from SubsetNames alone, so it works without a data
    // folder.
    if (p.operands[0] == "subsets") return ListSubsets(format, io);
  } else if (p.operands[0] == "tally") {
    if (p.operands.size() < 2) return usage_error("tally needs a subset: its CODE (1 to 124) or a part of its name");
    // A name may come in several words, unquoted.
    std::string wanted = p.operands[1];
    for (std::size_t i = 2; i < p.operands.size(); ++i) wanted += " " + p.operands[i];
    const SubsetChoice choice = FindSubset(wanted);
    // Code 0 is FindSubset's answer when nothing was chosen; real codes start at 1.
    if (choice.code == 0) return usage_error(choice.error);
    o.code = choice.code;
    // Left false for drawings, so this flag tells RunExport which of the two to write.
    o.tally = true;
  } else {
    return usage_error("unknown " + p.operands[0] + ": drawings, tally CODE, subsets or a figure (see --help)");
  }
  const auto files = Folder(dir, command.program, io, Prepare::All);
  if (!files) return kExitUsage;
  return RunExport(*files, o, io);
}

}  // namespace korvanda::datatools
