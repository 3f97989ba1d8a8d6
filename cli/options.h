// The command-line grammar every program of the project speaks, as GNU
// programs have it:
//   -h, --help          the usage line and the help on standard output, exit 0
//   --version           "PROGRAM VERSION" on standard output, exit 0
//   --opt VALUE, --opt=VALUE   an option that takes a value; the value may
//                       begin with "-"
//   --flag              an option without a value
//   --                  ends the options: every later argument is an operand
//   -                   alone, an operand (standard input, for a program
//                       that reads files)
// Options and operands may come in any order; a long option may be cut to
// any prefix that names one option. Any other argument that begins with
// "-" is an unknown option. A usage error (an unknown option, a missing or
// refused value) says "PROGRAM: why" and the usage line on standard error
// and ends the program with exit status 2.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korvanda::cli {

inline constexpr int kExitUsage = 2;

// What an option does with its value (a flag's is empty): false refuses it.
using Take = std::function<bool(const std::string& value)>;

struct Option {
  std::string name;        // "--seed"
  std::string value_name;  // "N"; empty for a flag
  std::string help;        // its text in --help; "\n" goes on in the same column
  Take take;
  std::string expects;  // said after a refused value: "a whole number"
};

// A flag that sets `on`; an option whose value lands in `value`.
Option Flag(std::string name, std::string help, bool& on);
Option Text(std::string name, std::string value_name, std::string help, std::string& value);
// A whole number of decimal digits that fits; given says it was given.
Option Number(std::string name, std::string value_name, std::string help, unsigned long long& value, bool& given);

// "mdy, dmy or ymd": how a refused value of a choice is answered.
std::string Alternatives(const std::vector<std::string>& words);

// An option whose value is one of a few words, each standing for a setting.
template <class T>
Option Choice(std::string name, std::string value_name, std::string help, std::vector<std::pair<std::string, T>> words,
              T& setting) {
  std::vector<std::string> spelled;
  for (const auto& w : words) spelled.push_back(w.first);
  return Option{std::move(name), std::move(value_name), std::move(help),
                [words = std::move(words), &setting](const std::string& value) {
                  for (const auto& [word, meant] : words) {
                    if (word == value) {
                      setting = meant;
                      return true;
                    }
                  }
                  return false;
                },
                Alternatives(spelled)};
}

struct Command {
  std::string program;   // "korvanda-replay"
  std::string operands;  // after the options in the usage line: "[--] KEY..."
  std::string about;     // the help between the usage line and the options
  std::vector<Option> options;
  std::string after;                 // the help after the options
  std::function<std::string()> now;  // help worked out when shown, at the end
};

struct Parsed {
  std::optional<int> exit;  // set when the program ends here, with that status
  std::vector<std::string> operands;
};

// Reads args (without the program's name), calling each option's take in
// the order given; answers --help and --version on out, usage errors on err.
Parsed Parse(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
Parsed Parse(const Command& command, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// For a usage error the program finds itself (a wrong operand): says why
// and the usage line on err, returns kExitUsage.
int UsageError(const Command& command, const std::string& why, std::ostream& err);

// "usage: PROGRAM [--opt VALUE]... OPERANDS", broken to fit 80 columns.
std::string UsageLine(const Command& command);
std::string HelpText(const Command& command);
std::string VersionText(const std::string& program);

}  // namespace korvanda::cli
