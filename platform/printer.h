// The printer device "LPT1:". Faults raise Failure with class 25 (not ready)
// or 27 (out of paper).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanda::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void Open() = 0;
  // One printed line (without its line end).
  virtual void WriteLine(std::string_view line) = 0;
  // Finishes the job.
  virtual void Close() = 0;
};

// A printer that is never ready: where no printing service exists yet.
class AbsentPrinter : public Printer {
 public:
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override {}
};

}  // namespace korvanda::platform
