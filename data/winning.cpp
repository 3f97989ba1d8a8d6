// The winning-numbers file: Drova.TXT, as the user keeps it, becomes
// WINUMS.DTA at every start (date, separator, normalised numbers); the
// reports load WINUMS.DTA back into the winning list.
#include "data/drawings.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string NormaliseNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == ',') {
      ++i;
      continue;
    }
    if (i + 1 < n && IsDigit(text[i + 1])) {
      out.append(text.substr(i, 2));
      i += 2;
    } else {
      out.push_back(c);
      ++i;
    }
    out.push_back(' ');
  }
  return out;
}

std::string ConvertWinningText(std::string_view drova_text) {
  platform::TextWriter out;
  out.Reserve(drova_text.size());
  platform::ItemReader in(drova_text);
  do {
    const std::string_view item = in.Next();
    if (item.find("payoff history") != std::string_view::npos) break;
    if (item.size() >= 3 && item[2] == '/') {
      const std::string_view drawing = TrimRight(item);
      if (drawing.size() < 8) {
        // Taking a negative number of characters from character 9 on.
        throw platform::Failure(platform::ErrorClass::Other, "drawing item shorter than 8 characters");
      }
      out.Append(drawing.substr(0, 9));
      out.Append(NormaliseNumbers(drawing.substr(8)));
      out.EndLine();
    }
  } while (!in.AtEnd());
  return out.bytes();
}

void ConvertWinningFile(const platform::FileSystem& files) {
  const std::string text = platform::ReadText(files, "Drova.TXT");
  platform::WriteDerived(files, "WINUMS.DTA", ConvertWinningText(text));
}

void LoadWinningList(const platform::FileSystem& files, WinningData& winning) {
  winning.list.clear();
  winning.count = 0;
  const std::string text = platform::ReadText(files, "WINUMS.DTA");
  platform::ItemReader in(text);
  do {
    winning.list.emplace_back(in.Next());
    ++winning.count;
  } while (!in.AtEnd());
  winning.list.emplace_back();
  winning.update_line = "Last UpDate of Data Files was " + winning.list[0].substr(0, 8);
}

}  // namespace korvanda::data
