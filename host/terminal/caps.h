// What the user's terminal can show: its colours and its way of showing
// pixels. Decided from the environment (with the overrides KORVANDA_COLORS
// and KORVANDA_GRAPHICS for terminals that say too little or lie), the
// terminfo colour count and the terminal's answer to a device-attributes
// query. Pure: the caller gathers the facts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvanda::host {

enum class ColourDepth { Mono, Ansi16, Xterm256, TrueColour };
enum class GraphicsProtocol { Symbols, Sixel, Kitty };

// Looks a name up in the environment; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;
EnvLookup ProcessEnvironment();

// terminfo_colours: the terminfo "colors" of $TERM, -1 when unknown.
ColourDepth DetectColourDepth(const EnvLookup& env, int terminfo_colours);

// Whether the environment alone settles the protocol (override, kitty);
// nullopt when the terminal should be asked (device attributes).
std::optional<GraphicsProtocol> GraphicsFromEnvironment(const EnvLookup& env);
// The protocol once the terminal's device-attributes answer ("?62;4;22c",
// empty when none came) is known.
GraphicsProtocol GraphicsFromAttributes(const EnvLookup& env, std::string_view device_attributes);

// What terminfo says of term: its "colors" (-1 when the terminal is not
// described) and whether it sets an underline's colour (Setulc).
struct TerminfoFacts {
  int colours = -1;
  bool underline_colour = false;
};
TerminfoFacts Terminfo(const std::string& term);

// Whether the terminal draws underlines in a colour of their own (SGR 58):
// terminfo says so, or a terminal family known to.
bool ColouredUnderlines(const EnvLookup& env, const TerminfoFacts& facts);

// The answer to a palette query ("]4;255;rgb:..."), with the entry asked
// for: whether it came.
bool AnswersPalette(std::string_view report, int index);

std::string_view Name(ColourDepth depth);
std::string_view Name(GraphicsProtocol protocol);

}  // namespace korvanda::host
