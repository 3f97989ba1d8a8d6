// Results tables as lotteries publish them (CSV downloads, copied web tables,
// lines in the winning-numbers file's own form), read into checked drawings.
//
// text --lines--> header? --columns by name, else by position--> rows
//      --date and five numbers, each checked--> drawings, or refusals with
//      the reason in plain words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datatools/dates.h"

namespace korvanda::datatools {

// A checked drawing: a real date and five different numbers 1-39, in the
// order the source gives them.
struct SourceDrawing {
  int line = 0;
  Date date;
  std::vector<int> numbers;
};

struct Refusal {
  int line = 0;  // 0: the whole file
  std::string reason;
};

struct TableOptions {
  DateOrder order = DateOrder::MonthDayYear;
  std::optional<Date> today;  // later dates are refused
};

struct TableReading {
  std::vector<SourceDrawing> drawings;
  std::vector<Refusal> refused;
};

TableReading ReadTable(std::string_view text, const TableOptions& options);

// The checks every drawing passes, whatever it came from: "only 4 numbers",
// "40 is not between 1 and 39", "21 is there twice"; empty when it passes.
// texts are the numbers as written.
std::string CheckNumbers(const std::vector<std::string_view>& texts, std::vector<int>& numbers);
std::string CheckDate(const Date& date, const std::optional<Date>& today);

// The text, cut short for a message.
std::string Shortened(std::string_view text);

}  // namespace korvanda::datatools
