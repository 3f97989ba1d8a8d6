/*
 * Runs small made-up commands through cli::Parse and checks what comes back: an exit status or
 * none, the operands, the values the options took, and the text on the two streams. The grammar is
 * one table of argument lists, each parsed with a fresh recording command. Shorter tests then
 * cover the argc/argv form and the Choice and Number options, which write into the test's own
 * variables. The last test parses nothing and compares the laid-out usage and help text character
 * by character.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace korvanda::testing {
namespace {

// A program with a flag, a free value, a checked value and operands; the
// takes are recorded in the order they ran.
struct Rig {
  // One "name=value" for each accepted option; a flag has an empty value, so --dry-run leaves
  // "dry-run=".
  std::vector<std::string> taken;
  // The takes hold this Rig's address, so a Rig must not be copied or moved: the copy's options
  // would still record into the first one.
  cli::Command command{
      "prog",
      "[--] NAME...",
      "Does things.",
      {{"--dry-run", "", "write nothing", [this](const std::string& v) { return Record("dry-run", v); }, ""},
       {"--dir", "DIR", "the folder", [this](const std::string& v) { return Record("dir", v); }, ""},
       {"--date-order", "ORDER", "mdy, dmy or ymd",
        [this](const std::string& v) { return v == "dmy" && Record("date-order", v); }, "dmy only"}},
      "Exit status: 0.",
      nullptr};
  // Returns true so that it can be the take's own answer. --date-order tests the value before it
  // calls this, so a refused "ydm" leaves nothing in taken.
  bool Record(const std::string& name, const std::string& value) {
    taken.push_back(name + "=" + value);
    return true;
  }
};

// One row of the grammar table. The operands are compared only when the parse gives no exit
// status.
struct Case {
  std::vector<std::string> args;
  // No value when the program is to go on, 0 after help or version, 2 after a usage error.
  std::optional<int> exit;
  std::vector<std::string> taken;
  std::vector<std::string> operands;
  std::string err_first;  // the first line on err ("" for none)
  std::string out_first;  // the first line on out
};

// Text without a newline comes back whole, since find gives npos then; empty text gives "".
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A unique prefix stands for its option: --di can only be --dir, while --d fits all three and is
// refused. A separate value is taken even when it starts with a dash, and an attached one starts
// after the first "=", so --dir=a=b gives "a=b". Arguments are handled left to right: --help
// before --bad shows the help, --bad before --help is an error.
TEST(Options, Grammar) {
  // At 69 characters this stays on one line, which the comparisons by first line rely on.
  const std::string usage = "usage: prog [--dry-run] [--dir DIR] [--date-order ORDER] [--] NAME...";
  const Case cases[] = {
      {{}, std::nullopt, {}, {}, "", ""},
      {{"a", "--dry-run", "b"}, std::nullopt, {"dry-run="}, {"a", "b"}, "", ""},
      {{"--dir", "x"}, std::nullopt, {"dir=x"}, {}, "", ""},
      {{"--dir=x"}, std::nullopt, {"dir=x"}, {}, "", ""},
      {{"--dir="}, std::nullopt, {"dir="}, {}, "", ""},
      {{"--dir", "-x"}, std::nullopt, {"dir=-x"}, {}, "", ""},
      {{"--dir=a=b"}, std::nullopt, {"dir=a=b"}, {}, "", ""},
      {{"--dir", "1", "--dir", "2"}, std::nullopt, {"dir=1", "dir=2"}, {}, "", ""},
      {{"--dry"}, std::nullopt, {"dry-run="}, {}, "", ""},
      {{"--di", "x"}, std::nullopt, {"dir=x"}, {}, "", ""},
      {{"--", "--dir", "-h", "-"}, std::nullopt, {}, {"--dir", "-h", "-"}, "", ""},
      {{"-", ""}, std::nullopt, {}, {"-", ""}, "", ""},
      {{"--date-order", "dmy"}, std::nullopt, {"date-order=dmy"}, {}, "", ""},
      {{"-h"}, 0, {}, {}, "", usage},
      {{"--help"}, 0, {}, {}, "", usage},
      {{"--h"}, 0, {}, {}, "", usage},
      {{"--version"}, 0, {}, {}, "", "prog " KORVANDA_VERSION_TEXT},
      {{"--dir", "x", "--help", "--bad"}, 0, {"dir=x"}, {}, "", usage},
      {{"--bad"}, 2, {}, {}, "prog: unknown option --bad", ""},
      {{"--bad=1"}, 2, {}, {}, "prog: unknown option --bad", ""},
      {{"-x"}, 2, {}, {}, "prog: unknown option -x", ""},
      {{"-hx"}, 2, {}, {}, "prog: unknown option -hx", ""},
      {{"---"}, 2, {}, {}, "prog: unknown option ---", ""},
      {{"--=x"}, 2, {}, {}, "prog: unknown option --=x", ""},
      {{"--d"}, 2, {}, {}, "prog: option --d is ambiguous: --dry-run --dir --date-order", ""},
      {{"a", "--dir"}, 2, {}, {"a"}, "prog: --dir needs a value", ""},
      {{"--dry-run=yes"}, 2, {}, {}, "prog: --dry-run takes no value", ""},
      {{"--help=1"}, 2, {}, {}, "prog: --help takes no value", ""},
      {{"--date-order", "ydm"}, 2, {}, {}, "prog: bad value for --date-order: ydm (dmy only)", ""},
      {{"--bad", "--help"}, 2, {}, {}, "prog: unknown option --bad", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible in the trace: "-" and "" show as [-][].
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    Rig rig;
    std::ostringstream out, err;
    const cli::Parsed p = cli::Parse(rig.command, c.args, out, err);
    EXPECT_EQ(p.exit, c.exit);
    EXPECT_EQ(rig.taken, c.taken);
    // Asks whether there is a status, not whether it is zero: a row that expects 0 skips the
    // operands too.
    if (!c.exit) {
      EXPECT_EQ(p.operands, c.operands);
    }
    EXPECT_EQ(FirstLine(err.str()), c.err_first);
    EXPECT_EQ(FirstLine(out.str()), c.out_first);
    // A usage error ends with the usage line, and says nothing on out.
    if (c.exit == 2) {
      EXPECT_EQ(err.str(), c.err_first + "\n" + usage + "\n");
      EXPECT_EQ(out.str(), "");
    }
  }
}

// The count of 3 includes the program name. This argv has no null pointer after its last entry, so
// only the count bounds it.
TEST(Options, ArgvSkipsTheProgramName) {
  Rig rig;
  const char* argv[] = {"prog", "--dir=x", "a"};
  std::ostringstream out, err;
  const cli::Parsed p = cli::Parse(rig.command, 3, argv, out, err);
  EXPECT_EQ(p.exit, std::nullopt);
  EXPECT_EQ(rig.taken, std::vector<std::string>{"dir=x"});
  EXPECT_EQ(p.operands, std::vector<std::string>{"a"});
}

// The order starts as Mdy and no accepted row expects Mdy, so a value that was taken shows as a
// change and a refused one as none. "DMY" is refused because case counts.
TEST(Options, ChoiceTakesOneOfItsWords) {
  enum class Order { Mdy, Dmy, Ymd };
  for (const auto& [value, status, order] :
       {std::tuple{"dmy", std::optional<int>(), Order::Dmy}, std::tuple{"ymd", std::optional<int>(), Order::Ymd},
        std::tuple{"DMY", std::optional<int>(2), Order::Mdy}, std::tuple{"", std::optional<int>(2), Order::Mdy}}) {
    SCOPED_TRACE(value);
    Order o = Order::Mdy;
    const cli::Command c{
        "prog",
        "",
        "",
        {cli::Choice("--order", "ORDER", "", {{"mdy", Order::Mdy}, {"dmy", Order::Dmy}, {"ymd", Order::Ymd}}, o)},
        "",
        nullptr};
    std::ostringstream out, err;
    // Attached with "=", the empty value still reaches the option as a value.
    EXPECT_EQ(cli::Parse(c, {std::string("--order=") + value}, out, err).exit, status);
    EXPECT_EQ(o, order);
    if (status) {
      EXPECT_EQ(FirstLine(err.str()), std::string("prog: bad value for --order: ") + value + " (mdy, dmy or ymd)");
    }
  }
}

// The largest value taken is 2^64 - 1; one more no longer fits and is refused, not wrapped round.
// Signs, spaces and trailing letters are refused as well.
TEST(Options, NumberTakesDecimalDigitsThatFit) {
  const struct {
    const char* value;
    std::optional<unsigned long long> taken;
  } cases[] = {{"7", 7},   {"0", 0},   {"18446744073709551615", 18446744073709551615ull},
               {"", {}},   {"-1", {}}, {"+7", {}},
               {"7x", {}}, {" 7", {}}, {"18446744073709551616", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    unsigned long long n = 0;
    // Tells a given 0 from no number at all, as n starts at 0 too.
    bool given = false;
    const cli::Command command{"prog", "", "", {cli::Number("--seed", "N", "", n, given)}, "", nullptr};
    std::ostringstream out, err;
    const cli::Parsed p = cli::Parse(command, {"--seed", c.value}, out, err);
    EXPECT_EQ(given, c.taken.has_value());
    EXPECT_EQ(p.exit, c.taken ? std::nullopt : std::optional<int>(2));
    if (c.taken) {
      EXPECT_EQ(n, *c.taken);
    } else {
      EXPECT_EQ(FirstLine(err.str()), std::string("prog: bad value for --seed: ") + c.value + " (a whole number)");
    }
  }
}

// Long usage lines break between options, under the first; long option
// help wraps in its column; every line fits 80 columns.
TEST(Options, HelpLayout) {
  // Shared by all the options, which is harmless here because nothing is parsed.
  std::string sink;
  cli::Command c{"korvanda-long-name", "FILE...", "About.", {}, "After.", [] { return std::string("Now."); }};
  c.options.push_back(cli::Text("--alpha", "VALUE", "short", sink));
  c.options.push_back(
      cli::Text("--bravo", "VALUE", "a help text that is long enough to wrap once it is put in its column", sink));
  c.options.push_back(cli::Text("--charlie", "VALUE", "two\nlines", sink));
  c.options.push_back(cli::Text("--delta", "VALUE", "d", sink));
  c.options.push_back(cli::Text("--echo", "VALUE", "e", sink));
  c.options.push_back(cli::Text("--foxtrot", "VALUE", "f", sink));
  c.options.push_back(cli::Text("--a-very-long-option-name", "LONG-VALUE", "on its own line", sink));
  // Later lines are indented by 26, the width of "usage: korvanda-long-name ". The first line ends
  // at 75 columns; " [--delta VALUE]" would make it 91.
  EXPECT_EQ(cli::UsageLine(c),
            "usage: korvanda-long-name [--alpha VALUE] [--bravo VALUE] [--charlie VALUE]\n"
            "                          [--delta VALUE] [--echo VALUE] [--foxtrot VALUE]\n"
            "                          [--a-very-long-option-name LONG-VALUE] FILE...\n");
  // The help column starts after 19 characters: two spaces, the 15 of "--charlie VALUE", two more.
  // The first line of --bravo's text is 61 long and so fills exactly 80. The 36 characters of the
  // longest option don't widen the column; its help moves to the next line.
  const std::string help = cli::HelpText(c);
  // The usage part has single newlines only, so the first blank line is where the description
  // begins.
  EXPECT_EQ(help.substr(help.find("\n\n")),
            "\n\nAbout.\n\n"
            "  --alpha VALUE    short\n"
            "  --bravo VALUE    a help text that is long enough to wrap once it is put in its\n"
            "                   column\n"
            "  --charlie VALUE  two\n"
            "                   lines\n"
            "  --delta VALUE    d\n"
            "  --echo VALUE     e\n"
            "  --foxtrot VALUE  f\n"
            "  --a-very-long-option-name LONG-VALUE\n"
            "                   on its own line\n"
            "  -h, --help       show this text and end\n"
            "  --version        show the version and end\n"
            "\nAfter.\n\nNow.\n");
  // The built-in options are named in the usage line only when the command has none of its own.
  const cli::Command bare{"korvanda", "", "", {}, "", nullptr};
  EXPECT_EQ(cli::UsageLine(bare), "usage: korvanda [--help] [--version]\n");
}

}  // namespace
}  // namespace korvanda::testing
