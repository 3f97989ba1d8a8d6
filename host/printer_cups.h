// "LPT1:" on the system's print spooler: the default destination, one
// plain-text job per Open/Close with lines of at most 80 characters. libcups
// is loaded at the first Open, so runs that never print do not pay for it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "machine/failure.h"
#include "machine/printer.h"

namespace korvanda::host {

// What a destination's state means for printing: nothing (ready), 25 (none,
// stopped, offline or not accepting jobs) or 27 (reported paper shortage).
// Arguments are the destination's printer-state, printer-state-reasons and
// printer-is-accepting-jobs values as the spooler gives them.
std::optional<machine::ErrorClass> ClassifyDestination(bool found, std::string_view state, std::string_view reasons,
                                                       std::string_view accepting);

class CupsPrinter : public machine::Printer {
 public:
  // timeout_s: how long one exchange with the spooler may take before the
  // printer counts as not ready.
  explicit CupsPrinter(double timeout_s = kTimeoutS);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // The libcups functions in use and a job's connections (opaque here).
  struct Api;
  struct Job;

  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override;

  // The spooler's last words on a failure (for tests and reports).
  const std::string& last_error() const { return last_error_; }
  static constexpr double kTimeoutS = 10.0;
  // How often a running job looks at the printer's state again.
  static constexpr std::chrono::milliseconds kRecheck{1000};

 private:
  void Check();
  void StartJob();
  void EndJob(bool finish);
  [[noreturn]] void Fail(machine::ErrorClass c, const std::string& why);

  double timeout_s_ = kTimeoutS;
  std::unique_ptr<Api> api_;
  std::unique_ptr<Job> job_;
  std::string last_error_;
};

}  // namespace korvanda::host
