/*
 * Writes the winning drawings, or a tally of the numbers 1 to 39, as CSV or JSON. Drova.TXT is
 * read and converted first in either case; the drawing list is then parsed from the converted
 * text, while the tally also needs PreDrova.TXT. Output is built whole before it goes to io.out,
 * so a run that fails on a file writes no partial table. Messages go to io.err, apart from the
 * data.
 */
#include "datatools/exporter.h"

#include <vector>

#include "data/drawings.h"
#include "data/tally.h"
#include "data/text_pieces.h"
#include "datatools/dates.h"
#include "machine/failure.h"
#include "machine/textfile.h"

namespace korvanda::datatools {

namespace {

// Drawings fills this only with a real date and exactly five numbers from 1 to 39.
struct Exported {
  Date date;
  std::vector<int> numbers;
};

// The winning list as the reports load it: WINUMS.DTA's lines, read as items.
// Lines the program would read as something other than a drawing of five
// numbers 1-39 on a real date are left out, and counted.
std::vector<Exported> Drawings(const std::string& winums, int& left_out) {
  std::vector<Exported> out;
  left_out = 0;
  // The loop below takes an item before it asks whether the text has ended, so empty text has to
  // leave here.
  if (winums.empty()) return out;
  machine::ItemReader items(winums);
  do {
    const std::string_view entry = items.Next();
    const std::optional<Date> date = ReadShortDate(entry);
    std::vector<int> numbers;
    bool good = date.has_value();
    // The numbers start after the eight characters of the date and one more. A shorter entry gives
    // an empty view, no numbers, and is counted as left out.
    data::ForEachNumberPiece(entry.size() > 9 ? entry.substr(9) : std::string_view{}, data::SeparatedBy{" "},
                             [&](std::string_view p) {
                               const std::optional<int> v = data::NumberOf(p);
                               // Once false, good stays false, so a later valid number can't
                               // rescue the line. The 0 stored for an unreadable piece never
                               // leaves this function.
                               good = good && v && *v >= 1 && *v <= 39;
                               numbers.push_back(v.value_or(0));
                               return true;
                             });
    if (!good || numbers.size() != 5) {
      ++left_out;
      // In a do loop this goes on to the AtEnd test, so a bad last line still ends the loop.
      continue;
    }
    out.push_back({*date, std::move(numbers)});
  } while (!items.AtEnd());
  return out;
}

}  // namespace

int RunExport(const machine::FileSystem& files, const ExportOptions& options, ToolIo& io) {
  const bool json = options.format == ExportFormat::Json;
  std::string drova;
  try {
    drova = machine::ReadText(files, "Drova.TXT");
  } catch (const machine::Failure& f) {
    io.err << "korvanda-export: " << InFolder(f.what(), io) << "\n";
    return kExitUsage;
  }
  std::string winums;
  try {
    winums = data::ConvertWinningText(drova);
  } catch (const machine::Failure& f) {
    io.err << "korvanda-export: " << InFolder("Drova.TXT", io) << ": the program cannot read it (" << f.what()
           << "); korvanda-check shows where\n";
    return kExitUsage;
  }
  // The plain list returns from inside this block, so PreDrova.TXT may be absent for it.
  if (!options.tally) {
    int left_out = 0;
    const std::vector<Exported> drawings = Drawings(winums, left_out);
    std::string out = json ? "[\n" : "date,n1,n2,n3,n4,n5\n";
    for (std::size_t i = 0; i < drawings.size(); ++i) {
      const Exported& d = drawings[i];
      if (json) {
        out += "  {\"date\": \"" + IsoDate(d.date) + "\", \"numbers\": [";
        for (std::size_t k = 0; k < d.numbers.size(); ++k) {
          if (k) out += ", ";
          out += std::to_string(d.numbers[k]);
        }
        // JSON allows no comma after the last entry. With no drawings the result is an empty list,
        // and in CSV the header alone.
        out += i + 1 < drawings.size() ? "]},\n" : "]}\n";
      } else {
        out += IsoDate(d.date);
        for (int n : d.numbers) {
          out += ',';
          out += std::to_string(n);
        }
        out += "\n";
      }
    }
    if (json) out += "]\n";
    // The good drawings are written even when others were left out; the exit status and the
    // message tell of those.
    io.out << out;
    if (left_out > 0) {
      io.err << "korvanda-export: " << left_out << (left_out == 1 ? " line of Drova.TXT is" : " lines of Drova.TXT are")
             << " no drawing of five numbers 1-39 and were left out; korvanda-check shows which\n";
      return kExitFound;
    }
    return kExitClean;
  }
  std::string pretest;
  try {
    pretest = machine::ReadText(files, "PreDrova.TXT");
  } catch (const machine::Failure& f) {
    io.err << "korvanda-export: " << InFolder(f.what(), io) << "\n";
    return kExitUsage;
  }
  // Changes the text in place, so it must stay ahead of the counting.
  data::ToCapitals(pretest);
  data::DrawingCountTable counts;
  data::NumberTally tally{};
  try {
    // Hands over the winning text converted above, the same one the drawings are counted from
    // below.
    data::CountPretestText(
        pretest, [&winums] { return winums; }, counts);
    tally = data::Tally(counts, data::CountEveryWinning(data::WinningItemsOf(winums)),
                        data::SubsetTable()[static_cast<std::size_t>(options.code)]);
  } catch (const machine::Failure& f) {
    io.err << "korvanda-export: " << InFolder("PreDrova.TXT", io) << ": the program cannot read it (" << f.what()
           << "); korvanda-check shows where\n";
    return kExitUsage;
  }
  std::string out = json ? "{\"code\": " + std::to_string(options.code) + ", \"counts\": [\n" : "number,count\n";
  // The number itself is the index into the tally. A number with a count of 0 still gets its row,
  // so the table has 39 rows.
  for (int n = 1; n <= 39; ++n) {
    const std::string count = std::to_string(tally[static_cast<std::size_t>(n)]);
    out += json ? "  {\"number\": " + std::to_string(n) + ", \"count\": " + count + (n < 39 ? "},\n" : "}\n")
                : std::to_string(n) + "," + count + "\n";
  }
  if (json) out += "]}\n";
  io.out << out;
  return kExitClean;
}

}  // namespace korvanda::datatools
