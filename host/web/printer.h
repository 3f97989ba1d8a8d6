// The printer of a web page: a job's lines are kept, and closing the job
// opens the browser's print dialog with them as a plain monospace page.
#pragma once

#include <string>
#include <string_view>

#include "machine/printer.h"

namespace korvanda::host {

class BrowserPrinter : public machine::Printer {
 public:
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override;

 private:
  std::string text_;  // UTF-8, a line each piece
  bool open_ = false;
};

}  // namespace korvanda::host
