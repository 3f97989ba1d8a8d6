/*
 * Merges results tables or pre-test days into one data file of the folder. RunImport turns the
 * inputs into checked rows and refusals, reads the present data file, and has a merge build an
 * edit list against those bytes. The refusals of reader and merge are joined in one sorted list,
 * which decides both the exit status and whether the write goes ahead. Unless it is a dry run, the
 * folder lock is taken before the data file is first read and is held until the return. The file
 * is compared with those first bytes again just before it is replaced.
 */
#include "datatools/importer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "datatools/pretest_merge.h"
#include "datatools/table_reader.h"
#include "datatools/winning_merge.h"
#include "machine/failure.h"
#include "stats/stats.h"

namespace korvanda::datatools {

namespace {

// Past this many refusals, a count of them by reason follows the list.
constexpr int kCountAfter = 20;

// A failure's reason without the file name it starts with.
std::string Reason(const machine::Failure& f) {
  const std::string what = f.what();
  // The last colon and space count, so "x.csv: cannot open: denied" gives "denied". Callers put
  // the name they want in front themselves.
  const std::size_t colon = what.rfind(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// What the inputs yield together, in the order given. Either drawings or days stays empty, since
// options.pretest picks one reader for the whole run.
struct Read {
  std::vector<Incoming> drawings;
  std::vector<IncomingDay> days;
  std::vector<Conflict> refused;
  std::vector<std::string> notes;        // whole lines, for standard error
  std::vector<std::string> date_orders;  // for the summary
};

// What kind of refusal a reason is, for the count: reasons that differ only
// in their figures count together.
std::string GroupOf(const Conflict& c) {
  if (!c.group.empty()) return c.group;
  const std::string& r = c.reason;
  const auto has = [&r](const char* part) { return r.find(part) != std::string::npos; };
  // The first match wins, so the order matters: the wide test for "date" comes after the narrower
  // ones for future dates and years. The tests look for fixed pieces of the messages, so rewording
  // a message where it is made means changing its test here too.
  if (has("is not between 1 and 39")) return "a number not between 1 and 39";
  if (has("is there twice")) return "a number twice in a drawing";
  if (has("is not a whole number")) return "not a whole number";
  if (r.rfind("only ", 0) == 0 || has("a drawing has 5") || r == "no numbers") return "not five numbers";
  if (has("is in the future")) return "a date in the future";
  if (has("is outside 1969-2068")) return "a year Drova.TXT cannot hold";
  if (has("is in Drova.TXT at line") || has("is in PreDrova.TXT"))
    return "a day already there with other numbers, see --replace";
  if (has("is also at")) return "a day twice with other numbers";
  if (has("date")) return "no date that can be read";
  return r;
}

std::string Label(const std::string& path) { return path == "-" ? "(standard input)" : path; }

}  // namespace

std::string ReadPath(const std::string& path) {
  const std::filesystem::path p(path);
  // A bare name such as results.csv has an empty parent path, so the current folder is named
  // outright.
  const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  return machine::FileSystem(dir).ReadAll(p.filename().string());
}

int RunImport(const machine::FileSystem& files, const ImportOptions& options, ToolIo& io) {
  const std::string name = options.pretest ? "PreDrova.TXT" : "Drova.TXT";
  const std::string backup = options.pretest ? "PreDrova.BAK" : "Drova.BAK";
  const auto fail = [&io](const std::string& message) {
    io.err << "korvanda-import: " << InFolder(message, io) << "\n";
    return kExitUsage;
  };

  Read in;
  // The inputs are read before the lock is taken, so a wait on standard input does not hold up
  // another import. An unreadable input ends the run even with skip_bad, which covers refused rows
  // and not file errors.
  for (const std::string& path : options.inputs) {
    std::string text;
    try {
      text = path == "-" ? io.read_stdin() : ReadPath(path);
    } catch (const machine::Failure& f) {
      return fail(path + ": " + Reason(f));
    }
    const std::string label = Label(path);
    std::size_t found = 0;
    if (options.pretest) {
      PretestReading r = ReadPretestDays(text, io.today);
      for (PretestDay& d : r.days) in.days.push_back({label, std::move(d)});
      for (Refusal& f : r.refused) in.refused.push_back({label, f.line, std::move(f.reason)});
      // The days were moved from, but the vectors keep their size, so the count holds. Refused
      // rows count as found, so a file of nothing but bad rows is not also called empty.
      found = r.days.size() + r.refused.size();
    } else {
      TableReading r = ReadTable(text, {options.order, io.today, options.drawing});
      for (const Note& n : r.notes) in.notes.push_back(label + ": " + n.text);
      for (const DrawHole& h : r.holes)
        in.notes.push_back(label + ":" + std::to_string(h.line) + ": " + HoleText(h, label));
      if (!r.date_order.empty())
        in.date_orders.push_back(r.date_order + (options.inputs.size() > 1 ? " in " + label : ""));
      for (SourceDrawing& d : r.drawings) in.drawings.push_back({label, std::move(d)});
      for (Refusal& f : r.refused) in.refused.push_back({label, f.line, std::move(f.reason), std::move(f.group)});
      found = r.drawings.size() + r.refused.size();
    }
    if (found == 0) in.refused.push_back({label, 0, options.pretest ? "no drawing days in it" : "no drawings in it"});
  }

  // The whole read, merge and write under the folder's lock, so that two
  // imports at once both land or one is refused. A dry run only reads.
  std::optional<machine::FolderLock> lock;
  if (!options.dry_run) {
    try {
      lock.emplace(files.dir(), files.lock_wait());
    } catch (const machine::Failure& f) {
      return fail(std::string(f.what()) + "; nothing written");
    }
  }

  std::string old;
  bool exists = false;
  try {
    exists = files.Exists(name);
    if (exists) old = files.ReadAll(name);
  } catch (const machine::Failure& f) {
    return fail(name + ": " + Reason(f));
  }

  MergeResult merged = options.pretest ? MergePretest(old, exists, in.days, options.replace)
                                       : MergeWinning(old, exists, in.drawings, {options.replace, options.sorted});
  std::vector<Conflict> refused = std::move(in.refused);
  for (Conflict& c : merged.conflicts) refused.push_back(std::move(c));
  // In the order of the files given, then of their lines, whichever step
  // refused a row.
  const auto input_index = [&options](const std::string& label) {
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
      if (Label(options.inputs[i]) == label) return i;
    }
    return options.inputs.size();
  };
  // Stable, so for one file and line the reader's refusals stay ahead of the merge's conflicts, as
  // they were pushed.
  std::stable_sort(refused.begin(), refused.end(), [&](const Conflict& a, const Conflict& b) {
    const std::size_t ia = input_index(a.file), ib = input_index(b.file);
    return ia != ib ? ia < ib : a.line < b.line;
  });
  for (const std::string& n : in.notes) io.err << Worded(n, io) << "\n";
  for (const Conflict& r : refused) {
    io.err << r.file;
    if (r.line > 0) io.err << ':' << r.line;
    io.err << ": " << Worded(r.reason, io) << "\n";
  }
  // Twenty refusals give the list alone; the twenty-first brings the counts.
  if (refused.size() > static_cast<std::size_t>(kCountAfter)) {
    std::vector<std::pair<std::string, std::size_t>> groups;  // in the order first met
    for (const Conflict& r : refused) {
      const std::string g = GroupOf(r);
      auto it = std::find_if(groups.begin(), groups.end(), [&g](const auto& p) { return p.first == g; });
      if (it == groups.end()) {
        groups.emplace_back(g, 1);
      } else {
        ++it->second;
      }
    }
    for (const auto& [group, n] : groups) {
      io.err << "korvanda-import: " << stats::Grouped(static_cast<long>(n)) << (n == 1 ? " row: " : " rows: ")
             << Worded(group, io) << "\n";
    }
  }
  const MergeCounts& c = merged.counts;
  std::string orders;
  for (const std::string& o : in.date_orders) orders += o + "; ";
  const auto summary = [&](const std::string& outcome) {
    io.out << InFolder(name, io) << ": " << c.added << " added, " << c.already << " already there, " << c.replaced
           << " replaced, " << refused.size() << " refused; " << orders << Worded(outcome, io) << "\n";
  };
  const int status = refused.empty() ? kExitClean : kExitFound;
  if (!refused.empty() && !options.skip_bad) {
    summary("nothing written (--skip-bad writes the rest)");
    return kExitFound;
  }
  // Leaving here also spares the backup, which would otherwise be overwritten with the bytes the
  // data file still has.
  if (!merged.edits.Changes()) {
    summary("nothing to change");
    return status;
  }
  // split holds views into old, so old must stay as it is until the bytes are built.
  const SplitText split = SplitLines(old);
  const std::string bytes = merged.edits.Bytes(split.tail);
  if (files.ReadOnly(name)) return fail(name + " is read-only; nothing written");
  if (options.dry_run) {
    io.out << merged.edits.Diff(name);
    summary("dry run, nothing written");
    return status;
  }
  if (io.before_write) io.before_write();
  try {
    // A program that does not take the lock may have changed the file since it was read. The new
    // bytes were merged from the old text, so writing them over a changed file would drop that
    // change.
    const bool still = files.Exists(name);
    if (exists && !still) return fail(name + " vanished during the import; nothing written");
    if (still != exists || (still && files.ReadAll(name) != old)) {
      return fail(name + " changed during the import; nothing written, run it again");
    }
  } catch (const machine::Failure& f) {
    return fail(name + ": " + Reason(f) + "; nothing written");
  }
  // Both files where they live, as they were: the backup takes the data
  // file's mode and owner, since it holds its bytes.
  const machine::WriteRules rules{.break_links = options.break_links, .replace_special = false, .like = {}};
  const machine::WriteRules backup_rules{.break_links = options.break_links, .replace_special = false, .like = name};
  // io.write, when set, takes the place of the file layer and gets no rules. A note from
  // WriteAtomic is printed but does not fail the run.
  const auto write = [&](const std::string& target, std::string_view data, const machine::WriteRules& r) {
    if (io.write) {
      io.write(target, data);
    } else if (const std::string note = files.WriteAtomic(target, data, r); !note.empty()) {
      io.err << "korvanda-import: " << note << "\n";
    }
  };
  const std::string links = options.break_links ? "" : " (--break-links writes it under this name alone)";
  // Both targets are tried before either is written, so a refusal for the data file comes while
  // the backup is still untouched. WriteTarget is called for the failure it may throw, not for its
  // result.
  for (const auto& [target, r] : {std::pair{backup, backup_rules}, std::pair{name, rules}}) {
    if (target == backup && !exists) continue;
    try {
      (void)files.WriteTarget(target, r);
    } catch (const machine::Failure& f) {
      const bool linked = Reason(f).find("hard links") != std::string::npos;
      return fail("cannot write " + target + ": " + Reason(f) + "; " + name + " not changed" + (linked ? links : ""));
    }
  }
  try {
    // The backup goes first: if it fails, the data file has not been touched yet, and once it is
    // written the old bytes exist twice while the data file is replaced.
    if (exists) write(backup, old, backup_rules);
  } catch (const machine::Failure& f) {
    return fail("cannot write " + InFolder(backup, io) + ": " + Reason(f) + "; " + name + " not changed");
  }
  try {
    write(name, bytes, rules);
  } catch (const machine::Failure& f) {
    return fail("cannot write " + InFolder(name, io) + ": " + Reason(f) + "; " + name + " not changed");
  }
  summary(exists ? "written, the old file kept as " + backup : "written");
  return status;
}

}  // namespace korvanda::datatools
