// The plan of a merge into a file kept by date, newest first, the same for
// both data files: each incoming record is added, already there, replaces
// the file's record of its day, or conflicts (with an earlier incoming one
// or, without replace, with the file's); then the added ones, newest first,
// go in before the first record of the file they are newer than.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "datatools/dates.h"
#include "datatools/winning_merge.h"

namespace korvanda::datatools {

// What a file's records are to the plan. In: an incoming record with .file;
// Old: one of the file's records.
template <class In, class Old>
struct MergeSides {
  Date (*date)(const In&);
  int (*line)(const In&);                                   // where it stands in its own file
  bool (*same)(const In&, const In&);                       // one day told twice alike
  bool (*same_as_old)(const Old&, const In&);               // the day as the file has it
  std::size_t (*old_line)(const Old&);                      // where the file's record begins, from 0
  std::string (*twice)(const In& here, const In& earlier);  // why a second telling conflicts
  std::string (*differs)(const Old& old, const In& here);   // why it conflicts with the file
};

template <class In>
struct MergePlan {
  MergeCounts counts;
  std::vector<Conflict> conflicts;
  std::vector<const In*> added;                // newest first
  std::map<std::size_t, const In*> replacing;  // by the old record's first line
  Date (*date)(const In&) = nullptr;
  std::size_t next = 0;  // of added, the first not yet placed

  // Calls add for each added record not yet placed that is newer than the
  // date (every one, for none), in order.
  template <class Add>
  void AddNewerThan(const Date* than, Add add) {
    while (next < added.size() && (than == nullptr || date(*added[next]) > *than)) add(added[next++]);
  }
  bool AllPlaced() const { return next >= added.size(); }
};

template <class In, class Old>
MergePlan<In> PlanMerge(const std::vector<In>& incoming, const std::map<Date, const Old*>& by_date, bool replace,
                        const MergeSides<In, Old>& sides) {
  MergePlan<In> plan;
  plan.date = sides.date;
  std::map<Date, const In*> taken;
  for (const In& in : incoming) {
    const Date date = sides.date(in);
    if (const auto t = taken.find(date); t != taken.end()) {
      if (sides.same(*t->second, in)) {
        ++plan.counts.already;
      } else {
        plan.conflicts.push_back({in.file, sides.line(in), sides.twice(in, *t->second)});
      }
      continue;
    }
    if (const auto o = by_date.find(date); o != by_date.end()) {
      if (sides.same_as_old(*o->second, in)) {
        ++plan.counts.already;
        taken.emplace(date, &in);
      } else if (replace) {
        ++plan.counts.replaced;
        taken.emplace(date, &in);
        plan.replacing.emplace(sides.old_line(*o->second), &in);
      } else {
        plan.conflicts.push_back({in.file, sides.line(in), sides.differs(*o->second, in)});
      }
      continue;
    }
    taken.emplace(date, &in);
    ++plan.counts.added;
  }
  for (const auto& [date, in] : taken) {
    if (!by_date.count(date)) plan.added.push_back(in);
  }
  std::reverse(plan.added.begin(), plan.added.end());  // newest first
  return plan;
}

}  // namespace korvanda::datatools
