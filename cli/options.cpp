/*
 * Turns a program's arguments into option settings and operands, and builds the help, usage and
 * version text from the same table of options. The option makers bind a caller's variable into a
 * callback by reference, and the parser calls it as it meets each option, so settings change
 * during the parse. Help and version are two constant options outside the caller's table,
 * recognised by kind or by address. Every refusal goes through the one function that prints the
 * reason and the usage line, and its status ends up in the result's exit.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#ifndef KORVANDA_VERSION
// Must be a string literal, since VersionText joins it to the blank before it at compile time.
#define KORVANDA_VERSION "unknown"
#endif

namespace korvanda::cli {

namespace {

constexpr std::size_t kColumns = 80;
// The help of an option starts in this column at most; a longer name puts
// it on the next line.
constexpr std::size_t kHelpColumnMax = 30;

enum class Builtin { None, Help, Version };

// What a name on the command line stands for: option is set only when builtin is None, and then
// points into the command's own table.
struct Found {
  const Option* option = nullptr;
  Builtin builtin = Builtin::None;
};

const Option kHelp{"--help", "", "show this text and end", nullptr, ""};
const Option kVersion{"--version", "", "show the version and end", nullptr, ""};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Breaks text at blanks into lines of at most width characters; "\n" breaks
// where it stands. A word longer than width stands alone on its line.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets an empty text give one empty line, so an option without help text still gets its
  // name printed by HelpText.
  while (start <= text.size()) {
    const std::size_t stop = std::min(text.find('\n', start), text.size());
    std::string line;
    std::size_t i = start;
    while (i < stop) {
      const std::size_t space = text.find(' ', i);
      const std::size_t end = std::min(space == std::string::npos ? stop : space, stop);
      const std::string word = text.substr(i, end - i);
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      // A run of blanks yields empty words, which are skipped, so it shrinks to one blank and
      // leading blanks vanish.
      if (!word.empty()) line += (line.empty() ? "" : " ") + word;
      i = end + 1;
    }
    lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

std::string Spelled(const Option& o) { return o.value_name.empty() ? o.name : o.name + " " + o.value_name; }

}  // namespace

// The callback holds a reference, so the variable must outlive every parse with this option; the
// same goes for Text and Number.
Option Flag(std::string name, std::string help, bool& on) {
  return Option{std::move(name), "", std::move(help),
                [&on](const std::string&) {
                  on = true;
                  return true;
                },
                ""};
}

Option Text(std::string name, std::string value_name, std::string help, std::string& value) {
  return Option{std::move(name), std::move(value_name), std::move(help),
                [&value](const std::string& v) {
                  value = v;
                  return true;
                },
                ""};
}

Option Number(std::string name, std::string value_name, std::string help, unsigned long long& value, bool& given) {
  return Option{std::move(name), std::move(value_name), std::move(help),
                [&value, &given](const std::string& v) {
                  const char* end = v.data() + v.size();
                  // from_chars takes no sign or leading blank for an unsigned type. "12x" stops at
                  // the x, short of end, and a number too large sets ec; both are refused.
                  const auto [stop, ec] = std::from_chars(v.data(), end, value);
                  given = !v.empty() && ec == std::errc() && stop == end;
                  return given;
                },
                "a whole number"};
}

std::string Alternatives(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  }
  return out;
}

std::string VersionText(const std::string& program) { return program + " " KORVANDA_VERSION; }

std::string UsageLine(const Command& command) {
  std::vector<std::string> words;
  for (const Option& o : command.options) words.push_back("[" + Spelled(o) + "]");
  // The built-in options appear in the usage line only when the command has none of its own.
  if (command.options.empty()) words = {"[--help]", "[--version]"};
  if (!command.operands.empty()) words.push_back(command.operands);
  // Each bracketed option stays whole on its line.
  const std::string lead = "usage: " + command.program + " ";
  // A lead of 24 characters leaves 56 for the words. From 40 up the width stays at 40, which keeps
  // the subtraction from wrapping, though lines may then pass 80 columns.
  const std::size_t width = lead.size() < kColumns / 2 ? kColumns - lead.size() : kColumns / 2;
  std::vector<std::string> lines(1);
  for (const std::string& w : words) {
    if (!lines.back().empty() && lines.back().size() + 1 + w.size() > width) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + w;
  }
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? lead : std::string(lead.size(), ' ')) + line + "\n";
  return out;
}

std::string HelpText(const Command& command) {
  std::vector<const Option*> all;
  for (const Option& o : command.options) all.push_back(&o);
  all.push_back(&kHelp);
  all.push_back(&kVersion);
  // Compares addresses, so the list must hold pointers to the constants themselves, not copies.
  const auto listed = [](const Option& o) { return (&o == &kHelp ? "  -h, " : "  ") + Spelled(o); };
  std::size_t column = 0;
  for (const Option* o : all) {
    const std::size_t wanted = listed(*o).size() + 2;
    // "  -h, --help" is 12 characters and wants column 14, so the column ends up between 14 and
    // 30. A name wanting more doesn't widen it and gets a line to itself below.
    if (wanted <= kHelpColumnMax) column = std::max(column, wanted);
  }
  std::string list;
  for (const Option* o : all) {
    std::string head = listed(*o);
    if (head.size() + 2 > column) {
      list += head + "\n";
      head.clear();
    }
    head.resize(column, ' ');
    for (const std::string& line : Wrap(o->help, kColumns - column)) {
      list += head + line + "\n";
      // Only the first line of an option's help carries its name; the rest are indented to the
      // column.
      head.assign(column, ' ');
    }
  }
  const auto section = [](std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // An empty section disappears entirely, without leaving a blank line behind.
    return text.empty() ? text : "\n" + text + "\n";
  };
  return UsageLine(command) + section(command.about) + "\n" + list + section(command.after) +
         (command.now ? section(command.now()) : "");
}

int UsageError(const Command& command, const std::string& why, std::ostream& err) {
  err << command.program << ": " << why << "\n" << UsageLine(command);
  return kExitUsage;
}

Parsed Parse(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed p;
  const auto refuse = [&](const std::string& why) {
    p.exit = UsageError(command, why, err);
    return p;
  };
  // The one option a long name (or a prefix of one) names.
  const auto find = [&](const std::string& name, std::string& why) -> std::optional<Found> {
    std::vector<Found> near;
    const auto look = [&](const Option& o, Builtin b) {
      // An exact name wins at once, even after prefix matches were noted: with "--in" and
      // "--input", "--in" is not ambiguous.
      if (o.name == name) return true;
      if (StartsWith(o.name, name)) near.push_back(Found{b == Builtin::None ? &o : nullptr, b});
      return false;
    };
    if (look(kHelp, Builtin::Help)) return Found{nullptr, Builtin::Help};
    if (look(kVersion, Builtin::Version)) return Found{nullptr, Builtin::Version};
    for (const Option& o : command.options) {
      if (look(o, Builtin::None)) return Found{&o, Builtin::None};
    }
    if (near.size() == 1) return near.front();
    if (near.empty()) {
      why = "unknown option " + name;
    } else {
      why = "option " + name + " is ambiguous:";
      for (const Found& f : near) {
        why += " " + (f.builtin == Builtin::Help      ? kHelp.name
                      : f.builtin == Builtin::Version ? kVersion.name
                                                      : f.option->name);
      }
    }
    return std::nullopt;
  };
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The size test sends both "-" and an empty argument to the operands.
    if (!options || a.size() < 2 || a[0] != '-') {
      p.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    // Short options can't be bundled, and an operand such as "-5" has to come after "--".
    if (!StartsWith(a, "--") && a != "-h") return refuse("unknown option " + a);
    const std::size_t eq = a.find('=');
    const std::string name = a == "-h" ? kHelp.name : a.substr(0, eq);
    // Without this, "--=x" would leave the name "--", a prefix of every long option.
    if (name.size() <= 2) return refuse("unknown option " + a);
    std::optional<std::string> value;
    // "--opt=" gives an empty value that counts as given, so the next argument is not consumed.
    if (eq != std::string::npos) value = a.substr(eq + 1);
    std::string why;
    const std::optional<Found> found = find(name, why);
    if (!found) return refuse(why);
    const Option& o = found->builtin == Builtin::Help      ? kHelp
                      : found->builtin == Builtin::Version ? kVersion
                                                           : *found->option;
    // Comes before the built-ins are answered, so "--help=x" is a usage error.
    if (o.value_name.empty() && value) return refuse(o.name + " takes no value");
    // Parsing stops here: earlier options have already taken effect, and later arguments are never
    // looked at.
    if (found->builtin == Builtin::Help) {
      out << HelpText(command);
      p.exit = 0;
      return p;
    }
    if (found->builtin == Builtin::Version) {
      out << VersionText(command.program) << "\n";
      p.exit = 0;
      return p;
    }
    if (!o.value_name.empty() && !value) {
      if (i + 1 >= args.size()) return refuse(o.name + " needs a value");
      // Takes the next argument whatever it looks like, even "--", and steps past it so it isn't
      // parsed again.
      value = args[++i];
    }
    if (o.take && !o.take(value.value_or(""))) {
      return refuse("bad value for " + o.name + ": " + value.value_or("") +
                    (o.expects.empty() ? "" : " (" + o.expects + ")"));
    }
  }
  return p;
}

Parsed Parse(const Command& command, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // With argc 0 the min keeps the range empty instead of starting past its end.
  return Parse(command, std::vector<std::string>(argv + std::min(argc, 1), argv + argc), out, err);
}

}  // namespace korvanda::cli
