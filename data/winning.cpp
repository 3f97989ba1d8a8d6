// The winning-numbers file: Drova.TXT, as the user keeps it, becomes
// WINUMS.DTA at every start (date, separator, normalised numbers); the
// reports load WINUMS.DTA back into the winning list.
#include <algorithm>

#include "data/drawings.h"
#include "data/text_pieces.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

// Writes the normalised numbers at p, at most twice the text's length;
// returns the end of what it wrote.
char* PutNormalisedNumbers(std::string_view text, char* p) {
  ForEachNumberPiece(text, SeparatedBy{"- ,"}, [&p](std::string_view piece) {
    for (const char c : piece) *p++ = c;
    *p++ = ' ';
    return true;
  });
  return p;
}

// WINUMS.DTA's bytes from Drova.TXT's items, whatever reads them. With a
// sink the bytes go to it a block at a time; without, all stay in out.
template <class Items>
void ConvertItems(Items& in, std::string& out, const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kBlockBytes = 64 * 1024;
  // out is a buffer written through a pointer, its first `used` bytes the
  // lines; it grows, and so is cleared, only for a line that does not fit.
  std::size_t used = out.size();
  out.resize(std::max(out.capacity(), used + 256));
  do {
    const std::string_view item = in.Next();
    if (item.find("payoff history") != std::string_view::npos) break;
    if (item.size() >= 3 && item[2] == '/') {
      const std::string_view drawing = TrimRight(item);
      if (drawing.size() < 8) {
        // Taking a negative number of characters from character 9 on.
        out.resize(used);
        throw platform::Failure(platform::ErrorClass::Other, "drawing item shorter than 8 characters");
      }
      const std::string_view head = drawing.substr(0, 9);
      const std::string_view numbers = drawing.substr(8);
      const std::size_t most = head.size() + 2 * numbers.size() + 2;
      if (out.size() - used < most) out.resize(std::max(2 * out.size(), used + most));
      char* p = std::copy(head.begin(), head.end(), out.data() + used);
      p = PutNormalisedNumbers(numbers, p);
      *p++ = '\r';
      *p++ = '\n';
      used = static_cast<std::size_t>(p - out.data());
      if (sink && used >= kBlockBytes) {
        sink(std::string_view(out.data(), used));
        used = 0;
      }
    }
  } while (!in.AtEnd());
  out.resize(used);
}

}  // namespace

std::string NormaliseNumbers(std::string_view text) {
  std::string out(2 * text.size(), '\0');
  out.resize(static_cast<std::size_t>(PutNormalisedNumbers(text, out.data()) - out.data()));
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
  out.reserve(68 * 1024);  // a block and the line that passes it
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
