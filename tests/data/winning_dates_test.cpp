#include "data/winning_dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/textfile.h"

namespace korvanda {
namespace {

// The numbers the index gives for a date, as "n n n", or "none".
std::string Found(const data::FirstFive* f) {
  if (f == nullptr) return "none";
  std::string out;
  for (int i = 0; i < f->count; ++i) out += (i ? " " : "") + std::to_string(f->numbers[static_cast<std::size_t>(i)]);
  return out;
}

struct Index {
  explicit Index(std::string text) : winums(std::move(text)) {}
  std::string winums;
  int readings = 0;
  data::WinningItems items = [this](const std::function<void(machine::BlockItemReader&)>& read) {
    ++readings;
    data::WinningItemsOf(winums)(read);
  };
  data::WinningDateIndex index{items};
};

TEST(WinningDateIndex, TheFirstItemThatContainsTheDateWhateverTheOrder) {
  Index i(
      "01/17/98 1 2 3 4 5 \r\n"
      "01/07/98 5 12 19 25 33 \r\n"
      "x 12/30/97 6 7 \r\n"                // the date inside the item: its first nine characters dropped all the same
      "01/07/98 9 9 9 \r\n"                // a later item of the same date is never found
      "03/01/99 40 0 x3 39 8 \r\n"         // older than the ones before it: out of order
      "07/04/50 1 \r\n"                    // 1950, the oldest year a code knows
      "07/04/49 2 \r\n"                    // 2049, the newest
      "01/0X/98 6 \r\n"                    // not a date of digits
      "01/45/98 8 \r\n"                    // digits, but no day of a month
      "03/11/98 40 00 7 21 29 36 39 1 \n"  // as the conversion writes: the first five of 1-39
      "03/12/98 123 4 \r\n"                // three digits: pieces of two and one
      "03/13/98  5  6\r"                   // not as the conversion writes: read item by item
      "03/14/98 \r\n"
      "01/07/ 3 \r\n");
  struct Case {
    std::string_view date;
    std::string_view numbers;
  };
  const Case cases[] = {
      {"01/17/98", "1 2 3 4 5"},
      {"01/07/98", "5 12 19 25 33"},
      {"12/30/97", "7 6 7"},
      {"03/01/99", "39 8"},
      {"07/04/50", "1"},
      {"07/04/49", "2"},
      {"01/08/98", "none"},
      {"13/07/98", "none"},
      // Dates only a map can tell: not of digits, or shorter than eight.
      {"01/0X/98", "6"},
      {"01/45/98", "8"},
      {"03/11/98", "7 21 29 36 39"},
      {"03/12/98", "12 3 4"},
      {"03/13/98", "5 6"},
      {"03/14/98", ""},
      {"01/07/", "5 12 19 25 33"},
      {"01/07/9", "5 12 19 25 33"},
      {"02/02/", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(i.index.Find(c.date)), c.numbers) << c.date;
}

TEST(WinningDateIndex, OnlyMapsNeedASecondReadingAndSideBySideReadersNeverMakeThem) {
  Index i("01/07/98 5 12 \r\n01/0X/98 6 \r\n");
  EXPECT_EQ(i.readings, 1);
  EXPECT_EQ(Found(*i.index.FindWithoutMaps("01/07/98")), "5 12");
  EXPECT_EQ(*i.index.FindWithoutMaps("01/08/98"), nullptr);
  EXPECT_FALSE(i.index.FindWithoutMaps("01/0X/98").has_value());
  EXPECT_FALSE(i.index.FindWithoutMaps("01/07/").has_value());
  EXPECT_EQ(i.readings, 1);
  EXPECT_EQ(Found(i.index.Find("01/0X/98")), "6");
  EXPECT_EQ(Found(i.index.Find("01/0Y/98")), "none");  // the map of that length is made once
  EXPECT_EQ(i.readings, 2);
}

TEST(WinningDateIndex, AMapNeverGivesTheNumbersOfAnItemTheFirstReadingDidNotReach) {
  Index i("01/0X/98 6 \r\n01/07/98 5 12 \r\n");
  i.winums += "01/0Z/98 7 \r\n01/0X/98 8 \r\n";  // the file grew after the index was made
  EXPECT_EQ(Found(i.index.Find("01/0Z/98")), "none");
  EXPECT_EQ(Found(i.index.Find("01/0X/98")), "6");
  EXPECT_EQ(Found(i.index.Find("01/07/")), "5 12");
}

TEST(DateCode, LaterDatesHaveLargerCodesFrom1950To2049) {
  const std::vector<std::string_view> in_order = {"01/01/50", "12/31/99", "01/01/00",
                                                  "02/01/00", "02/02/00", "12/31/49"};
  for (std::size_t k = 1; k < in_order.size(); ++k) {
    EXPECT_LT(data::DateCode(in_order[k - 1]), data::DateCode(in_order[k])) << in_order[k];
  }
  for (const std::string_view bad :
       {"00/01/98", "13/01/98", "01/32/98", "1/01/98 ", "01-01-98", "01/0X/98", "01/07/9", ""}) {
    EXPECT_EQ(data::DateCode(bad), -1) << bad;
  }
  // Every date of digits, read a word at a time, as read a digit at a time.
  for (int month = 0; month < 100; ++month) {
    for (int day = 0; day < 100; ++day) {
      for (int year = 0; year < 100; ++year) {
        char date[9];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year);
        const int want = month < 1 || month > 12 || day > 31 ? -1 : (((year + 50) % 100) * 12 + month - 1) * 32 + day;
        ASSERT_EQ(data::DateCode(std::string_view(date, 8)), want) << date;
      }
    }
  }
}

}  // namespace
}  // namespace korvanda
