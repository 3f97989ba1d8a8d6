// Key presses of a web page: the browser names each key (KeyboardEvent.key),
// and the page hands the name on with the modifiers held.
#pragma once

#include <optional>
#include <string_view>

#include "machine/keys.h"

namespace korvanda::host {

struct BrowserModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The PC key for a browser key name: a named key ("Enter", "ArrowUp",
// "F1", ...) or one typed character as UTF-8. Nothing for keys of no PC
// meaning and for combinations with Ctrl, Alt or Meta, which stay the
// browser's own.
std::optional<machine::Key> KeyFromBrowser(std::string_view name, BrowserModifiers mods);

}  // namespace korvanda::host
