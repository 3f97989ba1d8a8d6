#include "machine/textfile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvanda::machine {

namespace {

[[noreturn]] void ThrowPastEnd() { throw Failure(kReadPastEnd, "input past end of file"); }

}  // namespace

const char* FindCtrlZ(const char* p, std::size_t n) {
#if defined(__wasm_simd128__) && defined(__SSE2__)
  // The browser's C library looks at a word at a time; every byte of the
  // data files passes here, sixteen at a time.
  const __m128i z = _mm_set1_epi8(kCtrlZ);
  for (; n >= 16; p += 16, n -= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, z)));
    if (m != 0) return p + std::countr_zero(m);
  }
#endif
  return n == 0 ? nullptr : static_cast<const char*>(std::memchr(p, kCtrlZ, n));
}

std::string_view TextBeforeCtrlZ(std::string_view bytes) {
  const char* z = FindCtrlZ(bytes.data(), bytes.size());
  if (z == nullptr) return bytes;
  return bytes.substr(0, static_cast<std::size_t>(z - bytes.data()));
}

namespace {

// The whole file, read in one piece into a buffer of its size.
std::string ReadBytes(const FileSystem& files, std::string_view name) {
  InputFile file(files, name);
  std::string bytes;
  bytes.resize(file.size() + 1);  // one more: a file that grew shows as not at its end
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t n = file.Read(bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    have += n;
  }
  bytes.resize(have);
  return bytes;
}

}  // namespace

std::string ReadText(const FileSystem& files, std::string_view name) {
  std::string bytes = ReadBytes(files, name);
  bytes.resize(TextBeforeCtrlZ(bytes).size());
  return bytes;
}

ItemReader::ItemReader(std::string_view text) {
  const std::string_view t = TextBeforeCtrlZ(text);
  pos_ = t.data();
  end_ = t.data() + t.size();
}

ItemReader ItemReader::WithoutCtrlZ(std::string_view text) {
  ItemReader r{std::string_view{}};
  r.pos_ = text.data();
  r.end_ = text.data() + text.size();
  return r;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of each byte of x that equals c. Bytes above the first such
// byte may be marked wrongly; the lowest mark is always right.
constexpr std::uint64_t BytesEqual(std::uint64_t x, char c) {
  const std::uint64_t y = x ^ (kOnes * static_cast<unsigned char>(c));
  return (y - kOnes) & ~y & kHighs;
}

// The first comma, CR or LF in [p, end), or end: sixteen or eight bytes at
// a time.
const char* FindTerminator(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, comma), _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, lf));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (m != 0) return p + std::countr_zero(m);
  }
#endif
  for (; end - p >= 8; p += 8) {
    std::uint64_t x = 0;
    std::memcpy(&x, p, 8);
    const std::uint64_t m = BytesEqual(x, ',') | BytesEqual(x, '\r') | BytesEqual(x, '\n');
    if (m != 0) return p + (std::countr_zero(m) >> 3);
  }
  while (p < end && *p != ',' && *p != '\r' && *p != '\n') ++p;
  return p;
}

const char* FindLineEnd(const char* p, const char* end) {
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

}  // namespace

std::string_view ItemReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  while (pos_ < end_ && *pos_ == ' ') ++pos_;
  if (pos_ == end_) return {};
  std::string_view item;
  if (*pos_ == '"') {
    const char* const start = pos_ + 1;
    const char* const line_end = FindLineEnd(start, end_);
    const void* q = std::memchr(start, '"', static_cast<std::size_t>(line_end - start));
    const char* const close = q == nullptr ? line_end : static_cast<const char*>(q);
    item = std::string_view(start, static_cast<std::size_t>(close - start));
    // What follows the closing quote up to the terminator is dropped.
    pos_ = close == line_end ? line_end : FindTerminator(close + 1, line_end);
  } else {
    const char* const stop = FindTerminator(pos_, end_);
    const char* end = stop;
    while (end > pos_ && end[-1] == ' ') --end;
    item = std::string_view(pos_, static_cast<std::size_t>(end - pos_));
    pos_ = stop;
  }
  // The terminator: a comma, LF, CR or CR LF.
  if (pos_ < end_) {
    if (*pos_ == '\r' && pos_ + 1 < end_ && pos_[1] == '\n') ++pos_;
    ++pos_;
  }
  return item;
}

BlockItemReader::BlockItemReader(Source source, Prepare prepare, std::size_t block_bytes)
    : source_(std::move(source)),
      prepare_(std::move(prepare)),
      capacity_(std::max<std::size_t>(block_bytes, 1)),
      buf_(new char[capacity_]) {}

BlockItemReader::BlockItemReader(InputFile& file, Prepare prepare, std::size_t block_bytes)
    : BlockItemReader([&file](char* buf, std::size_t max) { return file.Read(buf, max); }, std::move(prepare),
                      block_bytes) {}

BlockItemReader::BlockItemReader(std::string_view text, Prepare prepare, std::size_t block_bytes)
    : BlockItemReader(
          [text](char* buf, std::size_t max) mutable {
            const std::size_t n = std::min(max, text.size());
            if (n > 0) std::memcpy(buf, text.data(), n);
            text.remove_prefix(n);
            return n;
          },
          std::move(prepare), block_bytes) {}

std::string_view BlockItemReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  return items_.Next();
}

bool BlockItemReader::Refill() {
  while (!ended_) {
    // The start of a line not yet whole moves to the front.
    std::memmove(buf_.get(), buf_.get() + cut_, held_ - cut_);
    front_ += cut_;
    held_ -= cut_;
    cut_ = 0;
    if (held_ == capacity_) {
      // A line longer than the buffer.
      std::unique_ptr<char[]> bigger(new char[capacity_ * 2]);
      std::memcpy(bigger.get(), buf_.get(), held_);
      buf_ = std::move(bigger);
      capacity_ *= 2;
    }
    char* fresh = buf_.get() + held_;
    std::size_t n = source_(fresh, capacity_ - held_);
    if (n == 0) ended_ = true;
    if (const char* z = FindCtrlZ(fresh, n)) {
      n = static_cast<std::size_t>(z - fresh);
      ended_ = true;
    }
    if (prepare_ && n > 0) prepare_(fresh, n);
    const std::size_t old_held = held_;
    held_ += n;
    if (ended_) {
      cut_ = held_;
    } else {
      // After the last line end, but not after a CR that may be the first
      // half of a CR LF. Only the new bytes, and a CR just before them, can
      // hold it: the part line kept had none.
      const std::size_t from = old_held > 0 ? old_held - 1 : 0;
      for (std::size_t i = held_; i > from; --i) {
        const char c = buf_[i - 1];
        if (c == '\n' || (c == '\r' && i < held_)) {
          cut_ = i;
          break;
        }
      }
    }
    if (cut_ > 0) {
      items_ = ItemReader::WithoutCtrlZ(std::string_view(buf_.get(), cut_));
      return true;
    }
  }
  return false;
}

std::string_view LineReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  const std::size_t n = text_.size();
  const std::size_t start = pos_;
  while (pos_ < n && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  if (pos_ < n) {
    if (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }
  return line;
}

void WriteDerived(const FileSystem& files, std::string_view name, std::string_view bytes) {
  DerivedFile file(files, name);
  file.Append(bytes);
  file.Commit();
}

std::vector<std::string> ReadLines(const FileSystem& files, std::string_view name) {
  const std::string text = ReadText(files, name);
  std::vector<std::string> lines;
  LineReader reader(text);
  while (!reader.AtEnd()) lines.emplace_back(reader.Next());
  return lines;
}

}  // namespace korvanda::machine
