// Failures of the emulated PC and DOS: one exception type carrying the error
// class, raised by any layer and turned into screens by the shell's handler.
#pragma once

#include <stdexcept>
#include <string>

namespace korvanda::machine {

// The program's own numbering of failures.
enum class ErrorClass : int {
  OutOfMemory = 7,
  OutOfTextSpace = 14,
  PrinterNotReady = 25,
  OutOfPaper = 27,
  BadFileName = 52,
  FileNotFound = 53,
  TooManyFiles = 67,
  Other = 5,  // illegal function call: anything that fits no other class
};

// The kind of failure in plain words, for one raised without a reason of its own.
inline std::string ClassInWords(ErrorClass error_class) {
  switch (error_class) {
    case ErrorClass::OutOfMemory: return "out of memory";
    case ErrorClass::OutOfTextSpace: return "out of memory for texts";
    case ErrorClass::PrinterNotReady: return "printer not ready";
    case ErrorClass::OutOfPaper: return "printer out of paper";
    case ErrorClass::BadFileName: return "bad file name";
    case ErrorClass::FileNotFound: return "file not found";
    case ErrorClass::TooManyFiles: return "too many files open";
    case ErrorClass::Other: return "unexpected failure";
  }
  return "failure of class " + std::to_string(static_cast<int>(error_class));
}

// what() says what failed in plain words: the file and the system's error
// text, the data line and what was wrong with it, or the kind of failure.
class Failure : public std::runtime_error {
 public:
  explicit Failure(ErrorClass error_class, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? ClassInWords(error_class) : detail), error_class_(error_class) {}
  ErrorClass error_class() const { return error_class_; }
  int code() const { return static_cast<int>(error_class_); }

 private:
  ErrorClass error_class_ = ErrorClass::Other;
};

// Ends the program in an orderly way: unwinds to main, which restores the
// user's terminal and exits with the status.
struct ProgramExit {
  int status = 0;
};

// A help request (F1) acted on at a key wait: unwinds the waiting screen to
// the main loop, which shows the help.
struct HelpRequested {};

// The replay driver's keys are used up at a key wait.
struct InputExhausted {};

}  // namespace korvanda::machine
