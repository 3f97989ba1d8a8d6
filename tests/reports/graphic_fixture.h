// What the grid and overdue tests share (theirs and the whole program's):
// the charted reports' colours, a winning list made from its entries, newest
// first, the shipped history read the plain way, and the expected grid page
// and overdue bars worked out from the drawings alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/drawings.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

constexpr std::uint8_t kChartBackground = 11;
constexpr std::uint8_t ChartAttr(int fg) { return static_cast<std::uint8_t>(fg | (kChartBackground << 4)); }

inline data::WinningData WinningListOf(const std::vector<std::string>& entries) {
  data::WinningData w;
  w.list = entries;
  w.list.emplace_back();
  w.count = static_cast<int>(entries.size());
  w.update_line = "Last UpDate of Data Files was " + (entries.empty() ? std::string() : entries[0].substr(0, 8));
  return w;
}

constexpr std::uint8_t kBackground = kChartBackground;
constexpr std::uint8_t Attr(int fg) { return ChartAttr(fg); }
constexpr std::uint8_t kBlueAttr = Attr(1);
constexpr std::uint8_t kRedAttr = Attr(4);

// A drawing as the list holds it, the numbers the screen must show for it,
// and the date the grid must show.
struct Drawing {
  std::string entry;
  std::vector<int> numbers;
  std::string date{};
};

inline data::WinningData ListOf(const std::vector<Drawing>& drawings) {
  std::vector<std::string> entries;
  for (const Drawing& d : drawings) entries.push_back(d.entry);
  return WinningListOf(entries);
}

// The shipped Drova.TXT read the plain way: its newest `limit` drawings (all
// when 0), newest first, each as the winning list holds it.
inline std::vector<Drawing> ShippedHistory(std::size_t limit = 0) {
  std::istringstream in(ReadFile(std::string(KORVANDA_FILES_DIR) + "/Drova.TXT"));
  std::vector<Drawing> out;
  for (std::string line; std::getline(in, line) && (limit == 0 || out.size() < limit);) {
    if (line.size() < 10 || line[2] != '/') continue;
    for (char& c : line) c = c == '-' ? ' ' : c;
    std::istringstream fields(line.substr(8));
    Drawing d;
    d.date = line.substr(0, 8);
    d.entry = d.date;
    for (int n = 0; fields >> n;) {
      d.numbers.push_back(n);
      d.entry += " " + std::to_string(n);
    }
    out.push_back(d);
  }
  return out;
}

// A pixel on the grid's rules: vertical lines at x = 151 + 8k from y 7 to 183,
// horizontal ones at y = 23 + 8k from x 40 to 462.
inline bool OnRule(int x, int y) {
  const bool vertical = x >= 151 && x <= 463 && (x - 151) % 8 == 0 && y >= 7 && y <= 183;
  const bool horizontal = y >= 23 && y <= 183 && (y - 23) % 8 == 0 && x >= 40 && x <= 462;
  return vertical || horizontal;
}

// Rows 4 to 23 against drawings first.. first + shown - 1; rows after them blank.
inline void ExpectPage(const Harness& h, const std::vector<Drawing>& drawings, int first, int shown) {
  for (int i = 0; i < 20; ++i) {
    const int row = 4 + i;
    SCOPED_TRACE("row " + std::to_string(row));
    std::vector<std::uint8_t> expected(81, ' ');
    std::string date;
    if (i < shown) {
      const Drawing& d = drawings[static_cast<std::size_t>(first + i)];
      date = d.date;
      for (int n : d.numbers) expected[static_cast<std::size_t>(n + 19)] = 219;
    }
    EXPECT_EQ(h.Text(row, 1, 13), "     " + date + std::string(8 - date.size(), ' '));
    for (int col = 1; col <= 13; ++col) EXPECT_EQ(h.At(row, col).attr, kBlueAttr) << col;
    for (int col = 14; col <= 80; ++col) {
      const machine::Cell c = h.At(row, col);
      const bool block = expected[static_cast<std::size_t>(col)] == 219;
      const std::uint8_t colour = (col - 19) % 2 ? 4 : 1;
      if (block) {
        EXPECT_EQ(c, (machine::Cell{219, Attr(colour)})) << "column " << col;
      } else {
        EXPECT_EQ(c.ch, ' ') << "column " << col;
      }
      // The pixels: a block fills its cell, and the rules cross it unless it
      // was the last thing drawn; an empty cell shows the rules on light cyan.
      for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        for (int x = 8 * (col - 1); x < 8 * col; ++x) {
          const std::uint8_t p = h.pc.display.pixel(x, y);
          if (OnRule(x, y) && block) {
            EXPECT_TRUE(p == 1 || p == colour) << x << "," << y;
          } else if (OnRule(x, y)) {
            EXPECT_EQ(p, 1) << x << "," << y;
          } else {
            EXPECT_EQ(p, block ? colour : kBackground) << x << "," << y;
          }
        }
      }
    }
  }
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
}

// Drawings since each number last came up, found the plain way; none when it never did.
inline std::array<std::optional<int>, 40> DrawingsSince(const std::vector<Drawing>& drawings) {
  std::array<std::optional<int>, 40> since{};
  for (int n = 1; n <= 39; ++n) {
    for (std::size_t j = 0; j < drawings.size() && !since[n]; ++j) {
      for (int m : drawings[j].numbers) {
        if (m == n) since[n] = static_cast<int>(j);
      }
    }
  }
  return since;
}

// Every bar column, rows 5 to 22, against the reference.
inline void ExpectBars(const Harness& h, const std::vector<Drawing>& drawings) {
  const auto since = DrawingsSince(drawings);
  for (int n = 1; n <= 39; ++n) {
    SCOPED_TRACE("number " + std::to_string(n));
    const int col = n + 19;
    const int top = since[n] ? std::max(5, 22 - *since[n]) : 23;
    EXPECT_NE(h.At(4, col).ch, 219) << "above the scale";
    for (int row = 5; row <= 22; ++row) {
      const machine::Cell c = h.At(row, col);
      const bool bar = row >= top;
      if (bar) {
        EXPECT_EQ(c, (machine::Cell{219, n % 2 ? kRedAttr : kBlueAttr})) << "row " << row;
      } else {
        EXPECT_EQ(c, (machine::Cell{' ', kBlueAttr})) << "row " << row;
      }
      // A bar cell is solid in its colour, an empty one light cyan.
      const std::uint8_t colour = bar ? (n % 2 ? 4 : 1) : kBackground;
      int wrong = 0;
      for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        for (int x = 8 * (col - 1); x < 8 * col; ++x) wrong += h.pc.display.pixel(x, y) != colour;
      }
      EXPECT_EQ(wrong, 0) << "pixels of row " << row;
    }
  }
}

}  // namespace korvanda::testing
