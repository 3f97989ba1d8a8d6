#include "data/ball_set_builder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/drawings.h"

namespace korvanda::data {

namespace {

// What each character becomes: itself, a blank, or nothing (0).
constexpr std::array<char, 256> kNumberChar = [] {
  std::array<char, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = c;
  t['.'] = '.';
  t['-'] = ' ';
  t[' '] = ' ';
  return t;
}();

int BallSetOf(char c) { return (c >= 'A' && c <= 'I') ? c - 'A' + 1 : 0; }

}  // namespace

void AppendNumberChars(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* p = out.data() + start;
  for (char c : text) {
    const char k = kNumberChar[static_cast<unsigned char>(c)];
    *p = k;
    p += k != 0;
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string KeepNumberChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendNumberChars(text, out);
  return out;
}

void BlanksForDashes(char* bytes, std::size_t size) {
  // In groups of a fixed size, which the compiler turns into vector code.
  constexpr std::size_t kGroup = 16;
  std::size_t i = 0;
  for (; i + kGroup <= size; i += kGroup) {
    for (std::size_t k = 0; k < kGroup; ++k) bytes[i + k] = bytes[i + k] == '-' ? ' ' : bytes[i + k];
  }
  for (; i < size; ++i) bytes[i] = bytes[i] == '-' ? ' ' : bytes[i];
}

void BallSetBuilder::OtherItem(std::string_view item, const Marks& m, bool emit) {
  if (m.set) {
    if (BallSetOf(item.back()) != 0) {
      key_.insert(key_.begin(), item.back());
      if (key_.size() > kKeyMax) key_ = key_.substr(0, kKeyMax - 1) + key_.back();
    }
  } else if (!m.machine && !m.pretest) {
    return;
  } else if (m.machine) {
    key_.clear();
    key_fresh_ = true;
    if (item.starts_with("DRAWING MACHINE") && item.back() >= '1' && item.back() <= '3') {
      key_.push_back(item.back());
      return;
    }
  }
  if (emit && m.pretest && m.kind != 0) {
    lines_.append(key_);
    AppendNumberChars(item, lines_);
    lines_.append("\r\n");
  }
}

void BallSetBuilder::AppendPlain(std::string_view numbers) {
  const std::size_t at = lines_.size();
  const std::size_t size = key_.size() + 2 + numbers.size() + 2;
  if (lines_.capacity() < at + size) lines_.reserve(std::max(2 * lines_.capacity(), at + size));
  lines_.resize(at + size);
  char* p = lines_.data() + at;
  // The usual key of two characters and numbers of fifteen: copies of a
  // known size, without a call.
  if (key_.size() == 2) {
    std::memcpy(p, key_.data(), 2);
  } else {
    std::copy(key_.begin(), key_.end(), p);
  }
  p += key_.size();
  *p++ = ' ';
  *p++ = ' ';
  if (numbers.size() == 15) {
    std::memcpy(p, numbers.data(), 15);
  } else {
    std::copy(numbers.begin(), numbers.end(), p);
  }
  p += numbers.size();
  *p++ = '\r';
  *p = '\n';
}

}  // namespace korvanda::data
