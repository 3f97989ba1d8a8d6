#include "data/winning_dates.h"

#include <algorithm>
#include <cstring>

namespace korvanda::data {

WinningItems WinningItemsOf(std::string_view text) {
  return [text](const std::function<void(machine::BlockItemReader&)>& read) {
    machine::BlockItemReader in(text);
    read(in);
  };
}

WinningItems WinningItemsOfFile(const machine::FileSystem& files) {
  return [&files](const std::function<void(machine::BlockItemReader&)>& read) {
    machine::InputFile file(files, "WINUMS.DTA");
    machine::BlockItemReader in(file);
    read(in);
  };
}

namespace {

// A line as the start-up conversion writes it, at the start of a text: a
// date of digits, a blank, each number of one or two digits with one blank
// after it, and the line end. Such a line is one item with one date, and
// its numbers are read a number at a time, not a character at a time.
// Returns the bytes of the line with its end (0 for any other line).
std::size_t WrittenLine(std::string_view text, FirstFive& f) {
  const std::size_t n = text.size();
  if (n < 9 || !IsDigitDate(text.data()) || text[8] != ' ') return 0;
  f = FirstFive{};
  std::size_t i = 9;
  while (i < n && IsDigit(text[i])) {
    unsigned value = static_cast<unsigned>(text[i] - '0');
    if (i + 1 < n && IsDigit(text[i + 1])) {
      value = value * 10 + static_cast<unsigned>(text[i + 1] - '0');
      ++i;
    }
    if (i + 1 >= n || text[i + 1] != ' ') return 0;
    i += 2;
    if (value - 1 < 39 && f.count < 5) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
  }
  if (i == n) return n;
  if (text[i] == '\n') return i + 1;
  if (text[i] != '\r') return 0;
  return i + 1 < n && text[i + 1] == '\n' ? i + 2 : i + 1;
}

}  // namespace

WinningDateIndex::WinningDateIndex(const WinningItems& items) : WinningDateIndex(items, Fed{}) {
  items_of_([this](machine::BlockItemReader& in) { ReadItems(in); });
}

WinningDateIndex::WinningDateIndex(const WinningItems& items, Fed)
    : items_of_(items), first_item_(static_cast<std::size_t>(kDateCodes), 0) {}

void WinningDateIndex::AddLines(std::string_view lines) {
  if (ended_) return;
  if (const char* z = machine::FindCtrlZ(lines.data(), lines.size())) {
    lines = lines.substr(0, static_cast<std::size_t>(z - lines.data()));
    ended_ = true;
  }
  auto in = machine::ItemReader::WithoutCtrlZ(lines);
  ReadItems(in);
}

template <class Reader>
void WinningDateIndex::ReadItems(Reader& in) {
  while (!in.AtEnd()) {
    // Most lines are a date and numbers, one item each, read here without
    // cutting the text into items.
    FirstFive f;
    if (const std::size_t n = WrittenLine(in.rest(), f)) {
      in.Skip(n);
      AddWritten(in.rest().data() - n, f);
      continue;
    }
    std::string_view item;
    bool dashes = false;
    if (const std::size_t n = DrawingLine(in.rest(), item, dashes); n != 0 && !dashes) {
      in.Skip(n);
      AddUsual(item);
    } else {
      Add(in.Next());
    }
  }
}

FirstFive WinumsItemNumbers(std::string_view item) {
  const std::string_view t = TrimRight(item);
  return BlankSeparatedFirstFive(t.size() > 9 ? t.substr(9) : std::string_view{});
}

void WinningDateIndex::Add(std::string_view s) {
  const FirstFive numbers = WinumsItemNumbers(s);
  every_.Add(numbers);
  std::uint32_t kept = 0;  // its numbers' place, once a date of it is new
  // A date is found by its first slash: an item holds one or two, and
  // memchr passes the bytes between them.
  if (s.size() >= 8) {
    const char* const last = s.data() + s.size() - 6;  // the last place of a date's first slash
    for (const char* q = s.data() + 2; q <= last; ++q) {
      q = static_cast<const char*>(std::memchr(q, '/', static_cast<std::size_t>(last - q) + 1));
      if (q == nullptr) break;
      if (q[3] != '/') continue;
      const int code = DateCode(std::string_view(q - 2, 8));
      if (code >= 0 && first_item_[static_cast<std::size_t>(code)] == 0) {
        if (kept == 0) kept = Keep(numbers);
        first_item_[static_cast<std::size_t>(code)] = kept;
      }
    }
  }
  ++items_;
}

void WinningDateIndex::AddUsual(std::string_view s) {
  // Its one date is its first eight characters; then digits and blanks:
  // every character but a digit separates.
  const FirstFive numbers = FirstFiveOf(s.substr(std::min<std::size_t>(9, s.size())), NonDigitsSeparate{});
  if (const int code = DateCode(s.substr(0, 8)); code >= 0 && first_item_[static_cast<std::size_t>(code)] == 0) {
    first_item_[static_cast<std::size_t>(code)] = Keep(numbers);
  }
  every_.Add(numbers);
  ++items_;
}

std::optional<int> WinningDateIndex::NumbersWithoutMaps(std::string_view date) const {
  const int code = DateCode(date);
  if (code >= 0) return static_cast<int>(first_item_[static_cast<std::size_t>(code)]) - 1;
  if (date.size() < 6 || date.size() > 8) return -1;
  return std::nullopt;
}

std::optional<const FirstFive*> WinningDateIndex::FindWithoutMaps(std::string_view date) const {
  const std::optional<int> kept = NumbersWithoutMaps(date);
  if (!kept) return std::nullopt;
  return *kept < 0 ? nullptr : &numbers_[static_cast<std::size_t>(*kept)];
}

const FirstFive* WinningDateIndex::FindInMaps(std::string_view date) {
  if (const std::optional<int> kept = NumbersWithoutMaps(date)) {
    return *kept < 0 ? nullptr : &numbers_[static_cast<std::size_t>(*kept)];
  }
  auto& map = other_[date.size() - 6];
  if (!map) {
    map.emplace();
    std::uint32_t k = 0;
    items_of_([&](machine::BlockItemReader& in) {
      while (!in.AtEnd()) {
        const std::string_view s = in.Next();
        for (std::size_t j = 0; j + date.size() <= s.size(); ++j) {
          if (s[j + 2] != '/' || s[j + 5] != '/') continue;
          const auto [it, added] = map->try_emplace(std::string(s.substr(j, date.size())));
          // An item the second reading found beyond the first one's has no
          // numbers.
          if (added && k < items_) it->second = WinumsItemNumbers(s);
        }
        ++k;
      }
    });
  }
  const auto it = map->find(std::string(date));
  return it == map->end() || !it->second ? nullptr : &*it->second;
}

}  // namespace korvanda::data
