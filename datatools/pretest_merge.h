// Drawing days in PreDrova.TXT's own text form (a date line, DRAWING MACHINE
// n, BALL SET: X, up to five pre-test lines), read with the same checks as
// the drawings and merged into PreDrova.TXT by date, newest first.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "datatools/table_reader.h"
#include "datatools/winning_merge.h"

namespace korvanda::datatools {

struct PretestDay {
  int line = 0;
  Date date;
  int machine = 0;    // 1-3
  char ball_set = 0;  // A-F
  // Entry k (1-5): the k-th pre-test's numbers, empty when not given.
  std::array<std::vector<int>, 6> pretests{};
  bool SameAs(const PretestDay& other) const;
};

struct PretestReading {
  std::vector<PretestDay> days;
  std::vector<Refusal> refused;
};

PretestReading ReadPretestDays(std::string_view text, const std::optional<Date>& today);

struct IncomingDay {
  std::string file;
  PretestDay day;
};

// The day's lines as PreDrova.TXT writes them, without the blank after.
std::vector<std::string> PretestLines(const PretestDay& day);

MergeResult MergePretest(std::string_view old_bytes, bool exists, const std::vector<IncomingDay>& incoming,
                         bool replace);

}  // namespace korvanda::datatools
