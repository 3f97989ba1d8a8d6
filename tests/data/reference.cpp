/*
 * A plain second implementation of the data readers, written to be compared with the program's own
 * results. Items splits a text first, and the conversion, the ball set rows and the pre-test
 * counts all work on that list. The counts also carry machine, set and date from one item to the
 * next, so the order of the items decides where a number is counted.
 */
#include "tests/data/reference.h"

#include <memory>

namespace korvanda::reference {

namespace {

// Reported for a dated row that is too short and for a month item with no item after it; it must
// equal the code the program's failure carries.
constexpr int kOther = 5;

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool Has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }
bool Begins(const std::string& s, const char* w) { return s.rfind(w, 0) == 0; }

}  // namespace

std::vector<std::string> Items(std::string_view text) {
  std::string t(text);
  const std::size_t z = t.find('\x1a');
  if (z != std::string::npos) t.resize(z);
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = t.size();
  // Takes one separator only, with CR LF as one. In "a,", CR LF, "b" the comma ends the first item
  // and the line end then closes an empty one, giving "a", "" and "b".
  auto end_of_item = [&] {
    if (i < n && t[i] == ',') {
      ++i;
    } else if (i < n && t[i] == '\r') {
      ++i;
      if (i < n && t[i] == '\n') ++i;
    } else if (i < n && t[i] == '\n') {
      ++i;
    }
  };
  while (i < n) {
    while (i < n && t[i] == ' ') ++i;
    std::string item;
    if (i < n && t[i] == '"') {
      // Inside quotes commas and trailing blanks are kept; what follows the closing quote is
      // dropped up to the next separator. A missing closing quote ends at the line end.
      ++i;
      while (i < n && t[i] != '"' && t[i] != '\r' && t[i] != '\n') item += t[i++];
      if (i < n && t[i] == '"') {
        ++i;
        while (i < n && t[i] != ',' && t[i] != '\r' && t[i] != '\n') ++i;
      }
    } else {
      while (i < n && t[i] != ',' && t[i] != '\r' && t[i] != '\n') item += t[i++];
      item = RTrim(item);
    }
    end_of_item();
    items.push_back(item);
  }
  return items;
}

std::string Normalise(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == ',') continue;
    std::string piece(1, c);
    // A piece is one character plus a digit right after it: "5-12" gives "5 12 " and "123" gives
    // "12 3 ".
    if (i + 1 < text.size() && Digit(text[i + 1])) {
      piece += text[i + 1];
      ++i;
    }
    out += piece + " ";
  }
  return out;
}

Outcome Convert(std::string_view drova) {
  const std::vector<std::string> items = Items(drova);
  // No item at all is an empty history, not a fault.
  Outcome o;
  for (const std::string& raw : items) {
    if (Has(raw, "payoff history")) break;
    if (raw.size() >= 3 && raw[2] == '/') {
      const std::string d = RTrim(raw);
      const int take = static_cast<int>(d.size()) - 8;
      // One short row discards the rows gathered before it.
      if (take < 0) return {{}, kOther};
      // For "01/07/98 5-12", 13 characters long, take is 5: the first 9 characters stay, and "
      // 5-12" becomes "5 12 ".
      o.bytes += d.substr(0, 9) + Normalise(d.substr(8, static_cast<std::size_t>(take))) + "\r\n";
    }
  }
  return o;
}

Outcome BallSet(std::string_view pretest) {
  Outcome o;
  std::string key;
  for (std::string item : Items(pretest)) {
    item = Upper(item);
    if (item.empty()) continue;
    if (Has(item, "SET:")) {
      const char last = item.back();
      if (last >= 'A' && last <= 'I') {
        // Newest letter first: machine 2, then sets C and D, gives "DC2".
        key = std::string(1, last) + key;
        // At 81 characters the second to last one is dropped, which keeps the machine's digit at
        // the end.
        if (key.size() > 80) key = key.substr(0, 79) + key.back();
      }
    } else if (!Has(item, "DRAWING MACHINE") && !Has(item, "PRE-TEST")) {
      continue;
    } else if (Has(item, "DRAWING MACHINE")) {
      // The key is cleared even when no machine from 1 to 3 follows, so later rows then start
      // without a digit.
      key.clear();
      const char last = item.back();
      if (Begins(item, "DRAWING MACHINE") && last >= '1' && last <= '3') {
        key = std::string(1, last);
        continue;
      }
    }
    if (Has(item, "PRE-TEST") && (Begins(item, "FIR") || Begins(item, "SEC") || Begins(item, "THI") ||
                                  Begins(item, "FOU") || Begins(item, "FIF"))) {
      std::string numbers;
      for (char c : item) {
        if (Digit(c) || c == '.') numbers += c;
        if (c == '-' || c == ' ') numbers += ' ';
      }
      // With key "C2", "FIRST PRE-TEST: 01-02" gives "C2   01 02"; the three blanks come from the
      // blanks and the hyphen in the heading.
      o.bytes += key + numbers + "\r\n";
    }
  }
  return o;
}

namespace {

void CountText(const std::string& text, int machine, int set, int kind, Counts& counts) {
  int position = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string piece(1, text[i]);
    if (i + 1 < text.size() && Digit(text[i + 1])) piece += text[i + 1];
    i += piece.size();
    int value = 0;
    for (char c : piece) {
      if (!Digit(c)) break;
      value = value * 10 + (c - '0');
    }
    // A piece out of range takes no position: in "5 40 12" the 12 is second. Pieces starting with
    // a letter have value 0.
    if (value >= 1 && value <= 39 && position < 5) {
      ++position;
      ++counts[static_cast<std::size_t>(machine)][static_cast<std::size_t>(set)][static_cast<std::size_t>(kind)]
              [static_cast<std::size_t>(position)][static_cast<std::size_t>(value)];
    }
  }
}

}  // namespace

std::unique_ptr<CountOutcome> PretestCounts(std::string_view pretest, std::string_view winums) {
  static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  auto out = std::make_unique<CountOutcome>();
  const std::vector<std::string> items = Items(pretest);
  const std::vector<std::string> winning = Items(winums);
  // Machine 1 and set G hold until the text names others.
  int machine = 1;
  int set = 7;
  std::string date;
  for (std::size_t k = 0; k < items.size(); ++k) {
    std::string item = Upper(RTrim(items[k]));
    for (int m = 0; m < 12; ++m) {
      if (!Has(item, kMonths[m])) continue;
      const std::string month = (m + 1 < 10 ? "0" : "") + std::to_string(m + 1);
      const std::string last2 = item.substr(item.size() - 2);
      const int value = (Digit(last2[0]) && Digit(last2[1])) ? (last2[0] - '0') * 10 + (last2[1] - '0') : 0;
      // "JANUARY 7" ends in " 7", which is no two-digit number, so the day becomes "07"; "JANUARY
      // 17" keeps "17".
      const std::string day = value >= 10 ? last2 : "0" + item.substr(item.size() - 1);
      if (k + 1 >= items.size()) {
        out->failure = kOther;
        return out;
      }
      const std::string year_item = Upper(RTrim(items[++k]));
      // "1998" gives "98". A shorter year gives nothing, and a date such as "01/07/" then matches
      // that day in any year.
      const std::string year = year_item.size() > 2 ? year_item.substr(2, 2) : "";
      date = month + "/" + day + "/" + year;
      item = year_item;
      break;
    }
    if (item.substr(0, 15) == "DRAWING MACHINE") {
      // The highest digit found wins, wherever it stands: "DRAWING MACHINE 2 AND 1" selects 2,
      // whereas BallSet goes by the last character.
      for (char d : {'1', '2', '3'}) {
        const std::size_t at = item.find(d);
        if (at != std::string::npos && at + 1 >= 11) machine = d - '0';
      }
    }
    if (Has(item, "SET:")) {
      const char last = item.back();
      if (last >= 'A' && last <= 'I') set = last - 'A' + 1;
      if (!date.empty()) {
        // From the first item on, every time.
        for (const std::string& w : winning) {
          if (w.find(date) == std::string::npos) continue;
          const std::string t = RTrim(w);
          // The numbers start at index 9, after the date and one blank. Only the first row with
          // the date is counted.
          CountText(t.size() > 9 ? t.substr(9) : "", machine, set, 0, out->counts);
          break;
        }
      }
    } else if (Has(item, "PRE-TEST") && !date.empty()) {
      int kind = 0;
      const char* const prefixes[] = {"FIR", "SEC", "THI", "FOU", "FIF"};
      for (int p = 0; p < 5 && kind == 0; ++p) {
        if (Begins(item, prefixes[p])) kind = p + 1;
      }
      if (kind == 0) continue;
      const std::size_t colon = item.find(':');
      // Without a colon the heading's letters go along, but they count as 0 and take no position.
      const std::string numbers = colon == std::string::npos ? item : item.substr(colon + 1);
      CountText(Normalise(numbers), machine, set, kind, out->counts);
    }
  }
  return out;
}

}  // namespace korvanda::reference
