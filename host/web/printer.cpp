/*
 * Gathers a job's lines as UTF-8 text and gives the page the whole job on Close; Open starts
 * empty, and a second Close prints nothing.
 */
#include "host/web/printer.h"

#include "machine/cp437.h"
#include "host/web/page.h"

namespace korvanda::host {

void BrowserPrinter::Open() {
  text_.clear();
  open_ = true;
}

void BrowserPrinter::WriteLine(std::string_view line) {
  for (const std::string_view piece : machine::PrinterPieces(line)) {
    text_ += machine::Cp437ToUtf8(piece);
    text_ += '\n';
  }
}

void BrowserPrinter::Close() {
  if (!open_) return;
  open_ = false;
  korvanda_page_print(text_.c_str());
  text_.clear();
}

}  // namespace korvanda::host
