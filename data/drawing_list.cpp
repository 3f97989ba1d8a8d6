/*
 * Runs the pre-test counter over a whole text for the sake of its listener, which passes each
 * drawing on to the caller while the counts are dropped.
 */
#include "data/drawing_list.h"

#include <memory>

#include "data/count_table.h"
#include "data/pretest_counter.h"
#include "data/usual_day.h"
#include "machine/textfile.h"

namespace korvanda::data {

void ListPretestDrawings(std::string_view pretest_text, const WinningItems& winums,
                         const std::function<void(const ListedDrawing&)>& each) {
  // The counts themselves are not wanted; the counter needs somewhere to put them.
  auto counts = std::make_unique<DrawingCountTable>();
  // Built at the first date looked up and kept for the later ones; without a lookup winums is not
  // read for it.
  std::unique_ptr<WinningDateIndex> index;
  PretestCounter counter(*counts, DateLookup([&]() -> WinningDateIndex& {
    if (!index) index = std::make_unique<WinningDateIndex>(winums);
    return *index;
  }));
  counter.Listen([&each](const PretestCounter::Carried& c, int kind, const FirstFive& f) {
    each(ListedDrawing{c.Date(), c.machine, c.set, kind, f});
  });
  auto in = machine::ItemReader(pretest_text);
  ItemScanner scan;
  UsualDay day;
  while (!in.AtEnd()) {
    // A whole day is taken at once only while the counter allows it; a result of 0 consumes
    // nothing, and the same text goes on item by item.
    if (counter.TakesPlain()) {
      if (const std::size_t n = ReadUsualDay(in.rest(), day)) {
        in.Skip(n);
        counter.TakeDay(day);
        continue;
      }
    }
    const std::string_view item = in.Next();
    counter.Item(item, scan.Scan(item));
  }
  counter.Finish();
}

}  // namespace korvanda::data
