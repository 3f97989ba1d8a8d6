// The 16 text colours by their PC numbers, and the pairs the screens share:
// menus and text reports yellow on brown, a number of the test pick yellow on
// cyan, the charted reports blue on light cyan with odd numbers red.
#pragma once

namespace korvanda::ui::colour {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;
inline constexpr int kGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

// Menus and text reports.
inline constexpr int kTextFg = kYellow;
inline constexpr int kTextBg = kBrown;
// A number of the user's test pick, on a text screen.
inline constexpr int kPickBg = kCyan;
// The charted reports.
inline constexpr int kChartFg = kBlue;
inline constexpr int kChartBg = kLightCyan;

// On a chart, odd numbers are red and even ones blue.
constexpr int NumberColour(int n) { return n % 2 != 0 ? kRed : kBlue; }

}  // namespace korvanda::ui::colour
