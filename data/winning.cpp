// The winning-numbers file: Drova.TXT, as the user keeps it, becomes
// WINUMS.DTA at every start (date, separator, normalised numbers); the
// reports load WINUMS.DTA back into the winning list.
#include "data/drawings.h"
#include "data/text_pieces.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

void AppendNormalisedNumbers(std::string_view text, std::string& out) {
  // Each character gives at most itself and a blank.
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  char* p = out.data() + start;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == ',') {
      ++i;
      continue;
    }
    *p++ = c;
    if (i + 1 < n && IsDigit(text[i + 1])) {
      *p++ = text[i + 1];
      i += 2;
    } else {
      ++i;
    }
    *p++ = ' ';
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

// WINUMS.DTA's bytes from Drova.TXT's items, whatever reads them. With a
// sink the bytes go to it a block at a time; without, all stay in out.
template <class Items>
void ConvertItems(Items& in, std::string& out, const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kBlockBytes = 64 * 1024;
  do {
    const std::string_view item = in.Next();
    if (item.find("payoff history") != std::string_view::npos) break;
    if (item.size() >= 3 && item[2] == '/') {
      const std::string_view drawing = TrimRight(item);
      if (drawing.size() < 8) {
        // Taking a negative number of characters from character 9 on.
        throw platform::Failure(platform::ErrorClass::Other, "drawing item shorter than 8 characters");
      }
      out.append(drawing.substr(0, 9));
      AppendNormalisedNumbers(drawing.substr(8), out);
      out.append("\r\n");
      if (sink && out.size() >= kBlockBytes) {
        sink(out);
        out.clear();
      }
    }
  } while (!in.AtEnd());
}

}  // namespace

std::string NormaliseNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendNormalisedNumbers(text, out);
  return out;
}

std::string ConvertWinningText(std::string_view drova_text) {
  platform::ItemReader in(drova_text);
  std::string out;
  out.reserve(drova_text.size());
  ConvertItems(in, out, {});
  return out;
}

void ConvertWinningFile(const platform::FileSystem& files) {
  platform::InputFile file(files, "Drova.TXT");
  platform::BlockItemReader in(file);
  platform::DerivedFile winums(files, "WINUMS.DTA");
  std::string out;
  out.reserve(128 * 1024);
  ConvertItems(in, out, [&winums](std::string_view bytes) { winums.Append(bytes); });
  winums.Append(out);
  winums.Commit();
}

void LoadWinningList(const platform::FileSystem& files, WinningData& winning) {
  winning.list.clear();
  winning.count = 0;
  platform::InputFile file(files, "WINUMS.DTA");
  platform::BlockItemReader in(file);
  do {
    winning.list.emplace_back(in.Next());
    ++winning.count;
  } while (!in.AtEnd());
  winning.list.emplace_back();
  winning.update_line = "Last UpDate of Data Files was " + winning.list[0].substr(0, 8);
}

}  // namespace korvanda::data
