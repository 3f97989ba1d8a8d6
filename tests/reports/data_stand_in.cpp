// Stands in for the drawing data's number normaliser until that library has
// it: numbers separated by dashes, blanks or commas become pieces of one or
// two characters, each followed by one blank.
#include "data/drawings.h"

namespace korvanda::data {

std::string NormaliseNumbers(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == ',') continue;
    out.push_back(c);
    if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') out.push_back(text[++i]);
    out.push_back(' ');
  }
  return out;
}

}  // namespace korvanda::data
