// Results tables as lotteries publish them (CSV downloads, copied web tables,
// lines in the winning-numbers file's own form), read into checked drawings.
//
// text --lines--> title, headings and notes set aside --> header?
//      --columns by name, else by position--> rows
//      --the date column's order, decided from all its rows-->
//      date and five numbers, each checked --> drawings, or refusals with
//      the reason in plain words --> draw numbers twice refused, their
//      holes named.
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
  int draw = 0;  // the publisher's draw number; 0 when the table has none
};

struct Refusal {
  int line = 0;  // 0: the whole file
  std::string reason;
  std::string group = {};  // how refusals of this kind are counted; empty: by their reason
};

struct TableOptions {
  std::optional<DateOrder> order;  // none: decided from the rows
  std::optional<Date> today;       // later dates are refused
  std::string drawing = {};        // a word of the heading of one of several drawings a day
};

// Lines set aside that are no drawings: "lines 1-4: a title and column
// headings, skipped".
struct Note {
  int line = 0;
  std::string text;
};

// A run of draw numbers the table lacks, with the days around it.
struct DrawHole {
  int line = 0;  // of the drawing after it
  int first = 0;
  int last = 0;
  Date after;   // the drawing before the hole
  Date before;  // the drawing after it
};

struct TableReading {
  std::vector<SourceDrawing> drawings;
  std::vector<Refusal> refused;
  std::vector<Note> notes;
  std::vector<DrawHole> holes;
  // "dates read day first: 08.01.2024 is 8 January 2024"; empty when no
  // date depended on the order.
  std::string date_order;
};

TableReading ReadTable(std::string_view text, const TableOptions& options);

// The checks every drawing passes, whatever it came from: "only 4 numbers",
// "40 is not between 1 and 39", "21 is there twice"; empty when it passes.
// texts are the numbers as written.
std::string CheckNumbers(const std::vector<std::string_view>& texts, std::vector<int>& numbers);
std::string CheckDate(const Date& date, const std::optional<Date>& today);

// "draws 9434-9537, 09/05/19 to 12/17/19, are not in results.txt".
std::string HoleText(const DrawHole& hole, const std::string& file);

// The text, cut short for a message.
std::string Shortened(std::string_view text);

}  // namespace korvanda::datatools
