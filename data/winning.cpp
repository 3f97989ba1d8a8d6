// The winning-numbers file: Drova.TXT, as the user keeps it, becomes
// WINUMS.DTA at every start (date, separator, normalised numbers); the
// reports load WINUMS.DTA back into the winning list.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "data/derived_record.h"
#include "data/drawings.h"
#include "data/file_rules.h"
#include "data/line_chunks.h"
#include "data/ordered_pool.h"
#include "data/text_pieces.h"
#include "data/winning_dates.h"
#include "machine/failure.h"
#include "machine/folder_lock.h"
#include "machine/textfile.h"

namespace korvanda::data {

namespace {

// The separators "- ," as compares, not a loop over them.
struct NormaliserSeparators {
  bool operator()(char c) const { return c == '-' || c == ' ' || c == ','; }
};

// Writes the normalised numbers at p, at most twice the text's length;
// returns the end of what it wrote. A text of digits, blanks and dashes
// alone may say so: every character but a digit separates it.
template <class IsSeparator = NormaliserSeparators>
char* PutNormalisedNumbers(std::string_view text, char* p, IsSeparator is_separator = {}) {
  // A piece of one or two characters copied without a loop: every drawing
  // passes here.
  ForEachNumberPiece(text, is_separator, [&p](std::string_view piece) {
    p[0] = piece[0];
    p[1] = piece.back();
    p += piece.size();
    *p++ = ' ';
    return true;
  });
  return p;
}

// Most drawing lines list their five numbers in ascending order: some of
// one digit, then the rest of two ("7-21-29-36-39", or with blanks for the
// dashes), and CR LF or LF. Each such layout, by how many of one digit it has, as
// a pattern of sixteen bytes from the first digit; the place of each
// number, and its dashes as the bits that make them blanks.
struct SortedLayout {
  Pattern16 pattern;
  std::array<unsigned char, 16> to_blanks{};
  std::array<std::uint8_t, 5> at{};
  // Each number's value among the 32 bytes PutSortedNumbers works out: at
  // its first digit, ten times it and the next (0 to 15) or it alone (16 to 31).
  std::array<std::uint8_t, 5> value_at{};
};
constexpr std::array<SortedLayout, 6> SortedLayouts(char separator, bool crlf) {
  std::array<SortedLayout, 6> layouts{};
  for (std::size_t singles = 0; singles <= 5; ++singles) {
    SortedLayout& l = layouts[singles];
    std::array<char, 16> picture{};
    std::size_t k = 0;
    for (std::size_t n = 0; n < 5; ++n) {
      if (n > 0) {
        l.to_blanks[k] = static_cast<unsigned char>(separator ^ ' ');
        picture[k++] = separator;
      }
      l.at[n] = static_cast<std::uint8_t>(k);
      l.value_at[n] = static_cast<std::uint8_t>(n < singles ? k + 16 : k);
      picture[k++] = '#';
      if (n >= singles) picture[k++] = '#';
    }
    if (crlf) picture[k++] = '\r';
    picture[k++] = '\n';
    while (k < 16) picture[k++] = '?';
    l.pattern = MakePattern16(std::string_view(picture.data(), 16));
  }
  return layouts;
}
// By separator (dashes, blanks) and line end (CR LF, LF).
constexpr std::array<std::array<std::array<SortedLayout, 6>, 2>, 2> kSortedLayouts = {{
    {SortedLayouts('-', true), SortedLayouts('-', false)},
    {SortedLayouts(' ', true), SortedLayouts(' ', false)},
}};

// Such numbers at t, with 16 bytes there: the line written at p (the
// numbers with blanks for dashes, a blank, CR LF) and their values; the
// bytes read and written, 0 for any other text.
[[gnu::always_inline]] inline std::size_t PutSortedNumbers(const char* t, char* p, std::size_t& written,
                                                           FirstFive& numbers) {
  // The layout from where the line end lies: 14 bytes of numbers less one
  // a number of one digit. The first zero byte of w ^ the end's bytes is
  // exact.
  const auto ends = [](std::uint64_t w, std::uint64_t c) {
    const std::uint64_t x = w ^ c;
    return (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
  };
  constexpr std::uint64_t kCrs = 0x0d0d0d0d0d0d0d0du, kLfs = 0x0a0a0a0a0a0a0a0au;
  const std::uint64_t w_low = plain_line::Load8(t), w_high = plain_line::Load8(t + 8);
  const std::uint64_t low = ends(w_low, kCrs) | ends(w_low, kLfs);
  const std::uint64_t high = ends(w_high, kCrs) | ends(w_high, kLfs);
  const std::size_t cr = low != 0 ? static_cast<std::size_t>(std::countr_zero(low)) / 8
                                  : (high != 0 ? 8 + static_cast<std::size_t>(std::countr_zero(high)) / 8 : 16);
  if (cr < 9 || cr > 14) return 0;
  const std::size_t lf = t[cr] == '\n';
  // Dashes, as most are; else blanks.
  const SortedLayout* layout = &kSortedLayouts[0][lf][14 - cr];
  std::uint64_t offsets[2] = {};
  if (!Matches16(t, layout->pattern, offsets)) {
    layout = &kSortedLayouts[1][lf][14 - cr];
    if (!Matches16(t, layout->pattern, offsets)) return 0;
  }
  const SortedLayout& l = *layout;
  // Every lane's value as a first digit of two and of one (a separator or
  // the line end after a number of one digit left 0), then each number's
  // taken at its place: five loads into one word as FirstFive lies.
  Bytes16 d;
  std::memcpy(&d, offsets, 16);
  const Bytes16 next = NextLanes16(d);
  const Bytes16 twice = d + d;
  const Bytes16 lanes[2] = {twice + (twice + twice) * 2 + next, d + next};
  unsigned char value[32];
  std::memcpy(value, lanes, 32);
  std::uint64_t packed = 5;
#pragma GCC unroll 5
  for (std::size_t n = 0; n < 5; ++n) packed |= std::uint64_t{value[l.value_at[n]]} << (8 * (n + 1));
  if (FiveFrom1To39(packed)) {
    PutPackedFive(packed, numbers);
  } else {
    numbers = FirstFive{};
    for (std::size_t n = 0; n < 5; ++n) {
      const unsigned v = value[l.value_at[n]];
      if (v - 1 < 39) numbers.numbers[numbers.count++] = static_cast<std::uint8_t>(v);
    }
  }
  Bytes16 v, to_blanks;
  std::memcpy(&v, t, 16);
  std::memcpy(&to_blanks, l.to_blanks.data(), 16);
  v ^= to_blanks;
  std::memcpy(p, &v, 16);
  p[cr] = ' ';
  p[cr + 1] = '\r';
  p[cr + 2] = '\n';
  written = cr + 3;
  return cr + 2 - lf;
}

// The usual drawing line at the start of a text: a date of digits, blanks,
// numbers of one or two digits with a dash or blanks between them, blanks at most,
// and the line end. It is one item that holds no end marker, and its line
// of WINUMS.DTA is written at out here a number at a time: the date and a
// blank, each number and a blank, CR LF; numbers takes what the date index
// reads from that line. Returns the bytes of the line with its end, and
// sets written; 0 for any other line (nothing written that counts). out
// has room for kMostUsualLine bytes.
constexpr std::size_t kMostUsualLine = 128;
std::size_t PutUsualDrawing(std::string_view text, char* out, std::size_t& written, FirstFive& numbers) {
  const std::size_t size = text.size();
  const std::size_t n = std::min(size, kMostUsualLine / 2);
  if (n < 10 || !IsDigitDate(text.data()) || text[8] != ' ') return 0;
  std::memcpy(out, text.data(), 9);
  char* p = out + 9;
  std::size_t i = 9;
  while (i < n && text[i] == ' ') ++i;
  if (i + 16 <= n) {
    if (const std::size_t taken = PutSortedNumbers(text.data() + i, p, written, numbers)) {
      written += 9;
      return i + taken;
    }
  }
  numbers = FirstFive{};
  for (;;) {
    if (i >= n || !IsDigit(text[i])) return 0;
    auto value = static_cast<unsigned>(text[i] - '0');
    *p++ = text[i++];
    if (i < n && IsDigit(text[i])) {
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
      *p++ = text[i++];
    }
    *p++ = ' ';
    // The numbers the date index reads from the line written.
    if (value - 1 < 39 && numbers.count < 5) numbers.numbers[numbers.count++] = static_cast<std::uint8_t>(value);
    // The next number after a dash, or after blanks.
    if (i < n && text[i] == '-') {
      ++i;
      continue;
    }
    std::size_t after = i;
    while (after < n && text[after] == ' ') ++after;
    if (after == i || after >= n || !IsDigit(text[after])) break;
    i = after;
  }
  while (i < n && text[i] == ' ') ++i;
  std::size_t end = 0;
  if (i == size) {
    end = i;
  } else if (i < n && text[i] == '\n') {
    end = i + 1;
  } else if (i < n && text[i] == '\r') {
    end = i + 1 < size && text[i + 1] == '\n' ? i + 2 : i + 1;
  } else {
    return 0;
  }
  *p++ = '\r';
  *p++ = '\n';
  written = static_cast<std::size_t>(p - out);
  return end;
}

// The rules WINUMS.DTA's lines are made by, in the record of the Drova.TXT
// it holds the lines of: any change to the lines changes it.
constexpr std::string_view kWinumsVersion = "WINUMS.DTA lines 1";

// Where a drawing item began, as "Drova.TXT line N", from its byte offset.
using ItemPlace = std::function<std::string(std::size_t offset)>;

std::string PlaceInText(std::string_view text, std::size_t offset) {
  return "Drova.TXT line " + std::to_string(LineNumberAt(text, offset));
}

// WINUMS.DTA's bytes from Drova.TXT's items, whatever reads them (offset_of
// says where its next item begins). With a sink the bytes go to it a block
// at a time; without, all stay in out. An empty text gives no bytes. An
// index, when given, is fed each line written (AddWritten, AddLines).
// Returns whether it stopped at the payoff history.
template <class Items, class OffsetOf, class Index = WinningDateIndex>
bool ConvertItems(Items& in, OffsetOf offset_of, const ItemPlace& place, std::string& out,
                  const std::function<void(std::string_view)>& sink, Index* index = nullptr) {
  bool stopped = false;
  constexpr std::size_t kBlockBytes = 64 * 1024;
  // out is a buffer written through a pointer, its first `used` bytes the
  // lines; it grows, and so is cleared, only for a line that does not fit.
  std::size_t used = out.size();
  out.resize(std::max(out.capacity(), used + 256));
  // A block of lines to the sink, once there is one.
  const auto flush = [&] {
    if (sink && used >= kBlockBytes) {
      sink(std::string_view(out.data(), used));
      used = 0;
    }
  };
  // A drawing's line: its first nine characters, its numbers from the
  // ninth on normalised, CR LF.
  const auto put = [&](std::string_view drawing, auto is_separator) {
    const std::size_t most = 9 + 2 * (drawing.size() - 8) + 2;
    if (out.size() - used < most) out.resize(std::max(2 * out.size(), used + most));
    char* const line = out.data() + used;
    char* p = std::copy_n(drawing.begin(), std::min<std::size_t>(9, drawing.size()), line);
    p = PutNormalisedNumbers(drawing.substr(8), p, is_separator);
    *p++ = '\r';
    *p++ = '\n';
    if (index != nullptr) index->AddLines(std::string_view(line, static_cast<std::size_t>(p - line)));
    used = static_cast<std::size_t>(p - out.data());
    flush();
  };
  while (!in.AtEnd()) {
    // Most lines are a drawing in the usual layout.
    if (out.size() - used < kMostUsualLine) out.resize(std::max(2 * out.size(), used + kMostUsualLine));
    std::size_t written = 0;
    FirstFive numbers;
    if (const std::size_t n = PutUsualDrawing(in.rest(), out.data() + used, written, numbers)) {
      in.Skip(n);
      if (index != nullptr) index->AddWritten(out.data() + used, numbers);
      used += written;
      flush();
      continue;
    }
    // Other drawing lines of digits, blanks and dashes: one item each that
    // holds no end marker, read without cutting the text into items.
    std::string_view line;
    bool dashes = false;
    if (const std::size_t n = DrawingLine(in.rest(), line, dashes)) {
      in.Skip(n);
      put(line, NonDigitsSeparate{});
      continue;
    }
    const std::size_t offset = offset_of();
    const std::string_view item = in.Next();
    if (rules::Holds(item, rules::kPayoffMarker)) {
      stopped = true;
      break;
    }
    if (item.size() >= 3 && item[2] == '/') {
      const std::string_view drawing = TrimRight(item);
      if (drawing.size() < 8) {
        // Taking a negative number of characters from character 9 on.
        out.resize(used);
        throw machine::Failure(machine::ErrorClass::Other, place(offset) + ": the drawing \"" + std::string(drawing) +
                                                               "\" is shorter than its date (MM/DD/YY)");
      }
      put(drawing, NormaliserSeparators{});
    }
  }
  out.resize(used);
  return stopped;
}

// What a chunk's conversion feeds the date index, kept to feed it once the
// chunks before it have: a usual line's date code and numbers, worked out
// here beside the caller; any other line's place in the chunk's bytes.
class RecordedFeed {
 public:
  explicit RecordedFeed(const std::string& out) : out_(out) {}
  void AddWritten(const char* date, const FirstFive& numbers) { lines_.push_back({DigitDateCode(date), 0, numbers}); }
  void AddLines(std::string_view lines) { lines_.push_back({lines.data() - out_.data(), lines.size(), {}}); }
  void Clear() { lines_.clear(); }
  void FeedTo(WinningDateIndex& index) const {
    for (const Line& l : lines_) {
      if (l.size == 0) {
        index.AddCoded(static_cast<int>(l.code_or_at), l.numbers);
      } else {
        index.AddLines(std::string_view(out_.data() + l.code_or_at, l.size));
      }
    }
  }

 private:
  struct Line {
    std::ptrdiff_t code_or_at = 0;  // a usual line's date code; else where the line lies in out_
    std::size_t size = 0;           // 0: a usual line
    FirstFive numbers;
  };
  const std::string& out_;
  std::vector<Line> lines_;
};

// A chunk of Drova.TXT converted on its own: a line's conversion does not
// depend on the lines before it, only the payoff history stops it.
struct ConvertedChunk {
  ConvertedChunk() = default;
  ConvertedChunk(const ConvertedChunk&) = delete;  // feed refers to out
  ConvertedChunk& operator=(const ConvertedChunk&) = delete;

  LineChunk text;
  std::string out;
  RecordedFeed feed{out};
  bool stopped = false;
  std::exception_ptr failure;  // its conversion's, raised when its turn comes
};

// Threads convert chunks only for a file of this size or more, and only
// two: one alone beside the caller takes longer than the caller alone, as
// the caller feeds the index and joins in order meanwhile; two save a
// fifth to a third of the time (bench_data's BM_ConvertLongWinningFile).
constexpr std::size_t kSmallestShared = 8 << 20;
constexpr int kConverters = 2;

// Drova.TXT converted in chunks by the ordered pool, joined in order: the
// same bytes, index and first failure as one reading.
void ConvertInChunks(machine::InputFile& file, const ItemPlace& place, machine::DerivedFile* winums,
                     WinningDateIndex* index, std::size_t chunk_bytes, int converters) {
  const std::size_t size = file.size();
  const std::size_t count = (size + chunk_bytes - 1) / chunk_bytes;
  const ReadAt read = ReadAtOf(file);
  struct NoState {};
  const auto convert = [&](std::size_t k, ConvertedChunk& c, NoState&) {
    c.out.clear();
    c.feed.Clear();
    c.stopped = false;
    c.failure = nullptr;
    try {
      ReadLineChunk(read, size, chunk_bytes, k, c.text);
      const std::string_view text = c.text.Text();
      auto in = machine::ItemReader::WithoutCtrlZ(text);
      const std::size_t from = k * chunk_bytes + c.text.begin;
      const auto offset_of = [&] { return from + static_cast<std::size_t>(in.position() - text.data()); };
      c.stopped = ConvertItems(in, offset_of, place, c.out, {}, index != nullptr ? &c.feed : nullptr);
    } catch (...) {
      c.failure = std::current_exception();
    }
  };
  OrderedPool<ConvertedChunk, NoState> pool(count, static_cast<std::size_t>(converters), converters, convert);
  NoState state;
  for (std::size_t k = 0; k < count; ++k) {
    bool done = false;
    ConvertedChunk& c = pool.Take(k, done);
    if (!done) convert(k, c, state);
    if (c.failure) std::rethrow_exception(c.failure);
    if (winums != nullptr) winums->Append(c.out);
    if (index != nullptr) c.feed.FeedTo(*index);
    const bool last = c.stopped || c.text.ends_text;
    pool.Release(k);
    if (last) break;
  }
}

}  // namespace

std::string NormaliseNumbers(std::string_view text) {
  std::string out(2 * text.size(), '\0');
  out.resize(static_cast<std::size_t>(PutNormalisedNumbers(text, out.data()) - out.data()));
  return out;
}

std::string ConvertWinningText(std::string_view drova_text, WinningDateIndex* index) {
  machine::ItemReader in(drova_text);
  std::string out;
  out.reserve(drova_text.size());
  const auto offset_of = [&] { return static_cast<std::size_t>(in.position() - drova_text.data()); };
  ConvertItems(
      in, offset_of, [&](std::size_t at) { return PlaceInText(drova_text, at); }, out, {}, index);
  return out;
}

void ConvertWinningFile(const machine::FileSystem& files, WinningIndexKept* kept, const LoadSplit& split) {
  if (kept != nullptr) *kept = {};
  // Drova.TXT read and WINUMS.DTA written with no import in between.
  const machine::FolderLock lock(files.dir(), files.lock_wait());
  machine::InputFile file(files, "Drova.TXT");
  // While a record shows that WINUMS.DTA holds this Drova.TXT's lines, they
  // are made only to feed the index: neither compared nor written.
  std::optional<machine::DerivedFile> winums;
  std::optional<machine::FileStamp> stamp = DerivedIsCurrent(files, "WINUMS.DTA", kWinumsVersion, file.stamp());
  if (stamp) {
    if (kept == nullptr) return;
  } else {
    winums.emplace(files, "WINUMS.DTA");
    stamp = winums->old_stamp();
  }
  // The line number of a bad drawing costs a second reading, only then.
  const ItemPlace place = [&files](std::size_t at) { return PlaceInText(machine::ReadText(files, "Drova.TXT"), at); };
  // The index is fed only when it can be kept: for a file there whose
  // stamp, as opened, tells any change after it.
  std::unique_ptr<WinningDateIndex> index;
  if (kept != nullptr && stamp && files.Settled(*stamp)) {
    index = std::make_unique<WinningDateIndex>(WinningItemsOfFile(files), WinningDateIndex::Fed{});
    index->Reserve(file.size() / 24);  // a usual line takes 24 bytes or more
  }
  const std::size_t chunk_bytes = std::max<std::size_t>(split.chunk_bytes, 1);
  int converters = split.workers;
  if (converters == LoadSplit::kWorkersByMachine) {
    converters = file.size() >= kSmallestShared && ThreadsFor(file.size(), 1, split.workers, split.cores) >= kConverters
                     ? kConverters
                     : 0;
  }
  if (converters > 0 && file.size() > chunk_bytes) {
    ConvertInChunks(file, place, winums ? &*winums : nullptr, index.get(), chunk_bytes, converters);
  } else {
    machine::BlockItemReader in(file);
    std::string out;
    out.reserve(68 * 1024);  // a block and the line that passes it
    ConvertItems(
        in, [&in] { return in.offset(); }, place, out,
        [&winums](std::string_view bytes) {
          if (winums) winums->Append(bytes);
        },
        index.get());
    if (winums) winums->Append(out);
  }
  // Kept only for a file left as it was: one written now is read again by
  // the load.
  const bool left = !winums || CommitAndRecord(files, *winums, "WINUMS.DTA", kWinumsVersion, file, "Drova.TXT");
  if (left && index) *kept = {std::move(index), *stamp};
}

void LoadWinningList(const machine::FileSystem& files, WinningData& winning) {
  winning.list.clear();
  winning.count = 0;
  machine::InputFile file(files, "WINUMS.DTA");
  machine::BlockItemReader in(file);
  // An empty file is an empty history: no drawing, and the empty entry.
  while (!in.AtEnd()) {
    winning.list.emplace_back(in.Next());
    ++winning.count;
  }
  winning.list.emplace_back();
  winning.update_line = "Last UpDate of Data Files was " + winning.list[0].substr(0, 8);
}

}  // namespace korvanda::data
