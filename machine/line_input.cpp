#include "machine/line_input.h"

namespace korvanda::machine {

namespace {

bool Printable(Key k) { return k.ch >= 32 && k.ch != 127; }

// Takes the last echoed character off the screen. Every character took one
// cell, so it sits in the cell just before the cursor (or under a pending
// wrap). A cell that has scrolled out of the band is no longer on the screen
// and is only dropped from the text.
void EraseLastCell(Console& console) {
  const int cols = console.display().cols();
  int row = console.row();
  int col = console.col();
  if (col > cols) {
    col = cols;  // pending wrap: the character is under the cursor
  } else if (col > 1) {
    --col;
  } else {
    --row;
    col = cols;
  }
  if (row < console.band_top()) {
    console.Locate(console.band_top(), 1);
    return;
  }
  console.Locate(row, col);
  console.Print(" ");
  console.Locate(row, col);
}

enum class EmptyEsc { Ignore, Leave };

std::optional<std::string> Read(Console& console, Keyboard& keyboard, std::string_view prompt, HelpAction action,
                                std::size_t max_length, EmptyEsc empty_esc) {
  console.Print(prompt);
  std::string text;
  for (;;) {
    const Key k = keyboard.WaitKey(action);
    if (k == keys::Enter) {
      console.NewLine();
      return text;
    }
    if (k == keys::Backspace) {
      if (!text.empty()) {
        text.pop_back();
        EraseLastCell(console);
      }
      continue;
    }
    if (k == keys::Esc) {
      if (text.empty() && empty_esc == EmptyEsc::Leave) return std::nullopt;
      while (!text.empty()) {
        text.pop_back();
        EraseLastCell(console);
      }
      continue;
    }
    if (k.extended() || !Printable(k) || text.size() >= max_length) continue;
    text.push_back(static_cast<char>(k.ch));
    console.Print(std::string_view(reinterpret_cast<const char*>(&k.ch), 1));
  }
}

}  // namespace

std::string ReadLine(Console& console, Keyboard& keyboard, std::string_view prompt, HelpAction action,
                     std::size_t max_length) {
  return *Read(console, keyboard, prompt, action, max_length, EmptyEsc::Ignore);
}

std::optional<std::string> ReadLineOrLeave(Console& console, Keyboard& keyboard, std::string_view prompt,
                                           HelpAction action, std::size_t max_length) {
  return Read(console, keyboard, prompt, action, max_length, EmptyEsc::Leave);
}

}  // namespace korvanda::machine
