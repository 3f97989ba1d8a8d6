/*
 * Printers that refuse, remember, append to a file or inject faults, behind one interface.
 * Recorded and file output both go through PrinterPieces, so long lines split alike. FaultyPrinter
 * counts each line before deciding whether to forward it.
 */
#include "machine/printer.h"

namespace korvanda::machine {

std::vector<std::string_view> PrinterPieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  // The test comes last so that an empty line still gives one piece; 200 characters give 80, 80
  // and 40.
  do {
    pieces.push_back(line.substr(0, kPrinterWidth));
    line.remove_prefix(pieces.back().size());
  } while (!line.empty());
  return pieces;
}

void AbsentPrinter::Open() {}
void AbsentPrinter::WriteLine(std::string_view) { throw Failure(ErrorClass::PrinterNotReady); }

void RecordingPrinter::Open() {
  ++jobs_opened_;
  open_ = true;
}

void RecordingPrinter::WriteLine(std::string_view line) {
  for (std::string_view piece : PrinterPieces(line)) lines_.emplace_back(piece);
}

void RecordingPrinter::Close() {
  if (open_) ++jobs_closed_;
  open_ = false;
}

FilePrinter::FilePrinter(std::filesystem::path path) : path_(std::move(path)) {
  std::ofstream truncate(path_, std::ios::binary | std::ios::trunc);
}

void FilePrinter::Open() {
  if (!file_.is_open()) file_.open(path_, std::ios::binary | std::ios::app);
}

void FilePrinter::WriteLine(std::string_view line) {
  Open();
  std::string out;
  for (std::string_view piece : PrinterPieces(line)) {
    out.append(piece);
    out.push_back('\n');
  }
  file_.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file_) {
    // Closing and clearing the error lets the next WriteLine reopen the file and try again.
    file_.close();
    file_.clear();
    throw Failure(ErrorClass::PrinterNotReady, "cannot write " + path_.string());
  }
}

void FilePrinter::Close() {
  if (file_.is_open()) file_.close();
  file_.clear();
}

void FaultyPrinter::Open() {
  line_ = 0;
  inner_->Open();
}

void FaultyPrinter::WriteLine(std::string_view line) {
  ++line_;
  auto it = faults_.find(line_);
  if (it != faults_.end()) throw Failure(it->second);
  inner_->WriteLine(line);
}

}  // namespace korvanda::machine
