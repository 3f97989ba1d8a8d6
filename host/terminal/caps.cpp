/*
 * Settles how many colours and which pixel protocol to use by trying sources in a fixed order and
 * stopping at the first that decides: the user's override, the environment, then terminfo or the
 * terminal's own answer, and last a list of known terminal names. Terminfo supplies the colour
 * count that DetectColourDepth takes. GraphicsFromEnvironment can be asked first, and
 * GraphicsFromAttributes repeats its decision before reading the terminal's answer.
 */
#include "host/terminal/caps.h"

#include <term.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace korvanda::host {
namespace {

std::string Lower(std::string s) {
  // The unsigned char matters: tolower is undefined for negative values, which a plain char may
  // hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Terminal families known to speak 24-bit colour even when COLORTERM is lost
// (over ssh or sudo, for example).
constexpr std::string_view kTrueColourTerms[] = {"xterm-kitty", "alacritty",    "foot",           "wezterm", "contour",
                                                 "iterm",       "xterm-direct", "konsole-direct", "mlterm"};
// Terminal families that draw sixels and may not be asked.
constexpr std::string_view kSixelTerms[] = {"mlterm", "yaft", "foot", "contour", "wezterm"};

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // A string_view need not end in a null character, so getenv gets a string copy.
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

ColourDepth DetectColourDepth(const EnvLookup& env, int terminfo_colours) {
  // An override with an unknown value is ignored and detection goes on.
  if (auto o = env("KORVANDA_COLORS")) {
    const std::string v = Lower(*o);
    if (v == "truecolor" || v == "24bit" || v == "direct") return ColourDepth::TrueColour;
    if (v == "256") return ColourDepth::Xterm256;
    if (v == "16" || v == "8") return ColourDepth::Ansi16;
    if (v == "mono" || v == "2" || v == "none") return ColourDepth::Mono;
  }
  const std::string term = Lower(env("TERM").value_or(""));
  if (term.empty() || term == "dumb") return ColourDepth::Mono;
  const std::string colorterm = Lower(env("COLORTERM").value_or(""));
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::TrueColour;
  for (std::string_view t : kTrueColourTerms) {
    if (StartsWith(term, t)) return ColourDepth::TrueColour;
  }
  // The name test helps where terminfo has no entry: "xterm-256color" with -1 still gets 256
  // colours.
  if (terminfo_colours >= 256 || Contains(term, "256col")) return ColourDepth::Xterm256;
  if (terminfo_colours >= 8) return ColourDepth::Ansi16;
  // From 0 to 7 terminfo has described the terminal and its word stands; only -1 goes on to the
  // names below.
  if (terminfo_colours >= 0) return ColourDepth::Mono;
  // Not described by terminfo: the colour families, else plain.
  for (std::string_view t : {"xterm", "rxvt", "screen", "tmux", "linux", "vt220", "putty", "konsole", "gnome"}) {
    if (StartsWith(term, t)) return ColourDepth::Ansi16;
  }
  return ColourDepth::Mono;
}

std::optional<GraphicsProtocol> GraphicsFromEnvironment(const EnvLookup& env) {
  if (auto o = env("KORVANDA_GRAPHICS")) {
    const std::string v = Lower(*o);
    if (v == "sixel" || v == "sixels") return GraphicsProtocol::Sixel;
    if (v == "kitty") return GraphicsProtocol::Kitty;
    if (v == "symbols" || v == "none" || v == "text") return GraphicsProtocol::Symbols;
  }
  const std::string term = Lower(env("TERM").value_or(""));
  // Inside tmux or screen the outer terminal's variables may linger but its
  // protocols do not pass; only the multiplexer's own answer counts.
  const bool multiplexed = env("TMUX").has_value() || StartsWith(term, "screen") || StartsWith(term, "tmux");
  if (!multiplexed && (term == "xterm-kitty" || env("KITTY_WINDOW_ID").has_value())) return GraphicsProtocol::Kitty;
  // Settled here so that a terminal that may not understand a query is not sent one.
  if (term.empty() || term == "dumb") return GraphicsProtocol::Symbols;
  return std::nullopt;
}

GraphicsProtocol GraphicsFromAttributes(const EnvLookup& env, std::string_view device_attributes) {
  if (auto decided = GraphicsFromEnvironment(env)) return *decided;
  // "?62;4;22c": the attribute 4 is sixel graphics.
  std::string_view a = device_attributes;
  if (!a.empty() && a.front() == '?') a.remove_prefix(1);
  if (!a.empty() && a.back() == 'c') a.remove_suffix(1);
  std::size_t start = 0;
  bool first = true;
  // "62;4;22" yields "62", which is skipped, then "4", which means sixel. Whole fields are
  // compared, so "24" does not match. The last field ends at a.size(), which puts start past the
  // end and stops the loop; an empty answer passes through once.
  while (start <= a.size()) {
    const std::size_t end = std::min(a.find(';', start), a.size());
    // The first field is the terminal class, not an attribute.
    if (!first && a.substr(start, end - start) == "4") return GraphicsProtocol::Sixel;
    first = false;
    start = end + 1;
  }
  const std::string term = Lower(env("TERM").value_or(""));
  // Also reached when the terminal answered without listing attribute 4.
  for (std::string_view t : kSixelTerms) {
    if (StartsWith(term, t)) return GraphicsProtocol::Sixel;
  }
  return GraphicsProtocol::Symbols;
}

TerminfoFacts Terminfo(const std::string& term) {
  TerminfoFacts f;
  if (term.empty()) return f;
  // With somewhere to put the error, setupterm returns a failure instead of printing a message and
  // exiting. The facts then keep their defaults, with colours at -1.
  int err = 0;
  // The terminfo library keeps its own current terminal; we only read from it.
  if (setupterm(term.c_str(), -1, &err) != 0) return f;
  const int n = tigetnum(const_cast<char*>("colors"));
  // tigetnum is negative when the entry has no colour count. That becomes 0, because -1 is kept
  // for a terminal that is not described at all.
  f.colours = n >= 0 ? n : 0;
  const char* setulc = tigetstr(const_cast<char*>("Setulc"));
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  f.underline_colour = setulc != nullptr && setulc != reinterpret_cast<char*>(-1);
  // Comes last because setulc points into the data being freed.
  del_curterm(cur_term);
  return f;
}

bool ColouredUnderlines(const EnvLookup& env, const TerminfoFacts& facts) {
  if (facts.underline_colour) return true;
  const std::string term = Lower(env("TERM").value_or(""));
  for (std::string_view t : {"xterm-kitty", "wezterm", "foot", "tmux", "contour", "alacritty"}) {
    if (StartsWith(term, t)) return true;
  }
  return false;
}

bool AnswersPalette(std::string_view report, int index) {
  // The closing semicolon keeps index 25 from accepting a report for 255. Something must follow
  // it, so a bare head does not count as an answer.
  const std::string head = "]4;" + std::to_string(index) + ";";
  return StartsWith(report, head) && report.size() > head.size();
}

// These names are also accepted as values of KORVANDA_COLORS.
std::string_view Name(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Mono: return "mono";
    case ColourDepth::Ansi16: return "16";
    case ColourDepth::Xterm256: return "256";
    case ColourDepth::TrueColour: return "truecolor";
  }
  return "mono";
}

std::string_view Name(GraphicsProtocol protocol) {
  switch (protocol) {
    case GraphicsProtocol::Symbols: return "symbols";
    case GraphicsProtocol::Sixel: return "sixel";
    case GraphicsProtocol::Kitty: return "kitty";
  }
  return "symbols";
}

}  // namespace korvanda::host
