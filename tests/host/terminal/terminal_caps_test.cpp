/*
 * Checks, from tables of made-up environments, what a terminal is judged able to do: its colour
 * depth, its way of showing pictures, coloured underlines, and whether a palette reply is the
 * awaited one. Env turns a map into the lookup that the detectors take, so the real environment
 * plays no part in these rows. The terminfo count or the terminal's reply is passed in beside it;
 * the Terminfo test alone asks for descriptions by name.
 */
#include "host/terminal/caps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvanda::host {
namespace {

// The lambda keeps its own copy of the map, so the lookup outlives the argument. A name that isn't
// set gives nullopt, not an empty string.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(TerminalCaps, ColourDepth) {
  struct Case {
    std::map<std::string, std::string> env;
    int terminfo_colours;
    ColourDepth want;
  };
  // A count of -1 stands for a terminal that terminfo doesn't know, 0 for a known one without
  // colours: vt100 with 0 is Mono, while rxvt-unicode with -1 still gets 16. KORVANDA_COLORS
  // outranks both, except that an unknown word is passed over and xterm's 8 decides.
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, 256, ColourDepth::TrueColour},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}, 256, ColourDepth::TrueColour},
      {{{"TERM", "xterm-256color"}}, 256, ColourDepth::Xterm256},
      {{{"TERM", "tmux-256color"}}, -1, ColourDepth::Xterm256},
      {{{"TERM", "xterm-kitty"}}, 256, ColourDepth::TrueColour},
      {{{"TERM", "xterm"}}, 8, ColourDepth::Ansi16},
      {{{"TERM", "linux"}}, 8, ColourDepth::Ansi16},
      {{{"TERM", "vt100"}}, 0, ColourDepth::Mono},  // terminfo knows it, without colours
      {{{"TERM", "rxvt-unicode"}}, -1, ColourDepth::Ansi16},
      {{{"TERM", "dumb"}}, -1, ColourDepth::Mono},
      {{}, -1, ColourDepth::Mono},
      {{{"TERM", "xterm-256color"}, {"KORVANDA_COLORS", "16"}}, 256, ColourDepth::Ansi16},
      {{{"TERM", "xterm"}, {"KORVANDA_COLORS", "TrueColor"}}, 8, ColourDepth::TrueColour},
      {{{"TERM", "xterm"}, {"KORVANDA_COLORS", "256"}}, 8, ColourDepth::Xterm256},
      {{{"TERM", "xterm-256color"}, {"KORVANDA_COLORS", "mono"}}, 256, ColourDepth::Mono},
      {{{"TERM", "xterm"}, {"KORVANDA_COLORS", "bogus"}}, 8, ColourDepth::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectColourDepth(Env(c.env), c.terminfo_colours), c.want)
        << (c.env.count("TERM") ? c.env.at("TERM") : "(no TERM)");
  }
}

TEST(TerminalCaps, GraphicsProtocol) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string attributes;
    GraphicsProtocol want;
  };
  // Reply numbers are compared whole and the first is the class: 62;4 means sixel, 4;6 and 62;14
  // don't. TMUX cancels the kitty window variable, and KORVANDA_GRAPHICS outranks both name and
  // reply.
  const Case cases[] = {
      {{{"TERM", "xterm-kitty"}}, "", GraphicsProtocol::Kitty},
      {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}}, "", GraphicsProtocol::Kitty},
      {{{"TERM", "tmux-256color"}, {"KITTY_WINDOW_ID", "1"}, {"TMUX", "/tmp/x"}}, "?1;2c", GraphicsProtocol::Symbols},
      {{{"TERM", "xterm"}}, "?63;1;2;4;6;9;15;22c", GraphicsProtocol::Sixel},
      {{{"TERM", "xterm"}}, "?62;4c", GraphicsProtocol::Sixel},
      {{{"TERM", "xterm"}}, "?4;6c", GraphicsProtocol::Symbols},  // 4 as the class is no sixel
      {{{"TERM", "xterm"}}, "?1;2c", GraphicsProtocol::Symbols},
      {{{"TERM", "xterm"}}, "?62;14c", GraphicsProtocol::Symbols},
      {{{"TERM", "xterm"}}, "", GraphicsProtocol::Symbols},
      {{{"TERM", "mlterm"}}, "", GraphicsProtocol::Sixel},
      {{{"TERM", "xterm"}, {"KORVANDA_GRAPHICS", "sixel"}}, "", GraphicsProtocol::Sixel},
      {{{"TERM", "xterm-kitty"}, {"KORVANDA_GRAPHICS", "symbols"}}, "", GraphicsProtocol::Symbols},
      {{{"TERM", "xterm"}, {"KORVANDA_GRAPHICS", "kitty"}}, "?1;2c", GraphicsProtocol::Kitty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GraphicsFromAttributes(Env(c.env), c.attributes), c.want) << c.env.at("TERM") << " " << c.attributes;
  }
  EXPECT_EQ(GraphicsFromEnvironment(Env({{"TERM", "xterm"}})), std::nullopt);  // ask the terminal
  EXPECT_EQ(GraphicsFromEnvironment(Env({{"TERM", "dumb"}})), GraphicsProtocol::Symbols);
}

TEST(TerminalCaps, Terminfo) {
  // Debian's base terminfo always describes these.
  EXPECT_EQ(Terminfo("xterm-256color").colours, 256);
  EXPECT_EQ(Terminfo("vt100").colours, 0);
  EXPECT_EQ(Terminfo("no-such-terminal-anywhere").colours, -1);
  EXPECT_FALSE(Terminfo("xterm-256color").underline_colour);
  // Either source is enough: the terminfo flag for a plain xterm, or the name tmux-256color with
  // the flag off.
  EXPECT_TRUE(ColouredUnderlines(Env({{"TERM", "xterm"}}), TerminfoFacts{256, true}));
  EXPECT_TRUE(ColouredUnderlines(Env({{"TERM", "tmux-256color"}}), TerminfoFacts{256, false}));
  EXPECT_FALSE(ColouredUnderlines(Env({{"TERM", "xterm-256color"}}), TerminfoFacts{256, false}));
}

TEST(TerminalCaps, PaletteAnswers) {
  EXPECT_TRUE(AnswersPalette("]4;255;rgb:eeee/eeee/eeee", 255));
  EXPECT_FALSE(AnswersPalette("]4;255;rgb:eeee/eeee/eeee", 1));
  // The index matches here, but no colour follows it, so this is no answer.
  EXPECT_FALSE(AnswersPalette("]4;25", 25));
  EXPECT_FALSE(AnswersPalette("]10;rgb:0000/0000/0000", 1));
}

}  // namespace
}  // namespace korvanda::host
