// The printer device "LPT1:". Faults raise Failure with class 25 (not ready)
// or 27 (out of paper). A line wider than the paper is printed in pieces of
// kPrinterWidth characters.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/failure.h"

namespace korvanda::machine {

constexpr std::size_t kPrinterWidth = 80;

class Printer {
 public:
  virtual ~Printer() = default;
  // Starts a job.
  virtual void Open() = 0;
  // One printed line (without its line end).
  virtual void WriteLine(std::string_view line) = 0;
  // Finishes the job.
  virtual void Close() = 0;
};

// The pieces a line prints as: kPrinterWidth characters each, the last one
// shorter; an empty line is one empty piece.
std::vector<std::string_view> PrinterPieces(std::string_view line);

// A printer that is never ready: where no printing service exists.
class AbsentPrinter : public Printer {
 public:
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override {}
};

// Keeps what reached the paper in memory, one entry per printed piece.
class RecordingPrinter : public Printer {
 public:
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override;
  const std::vector<std::string>& lines() const { return lines_; }
  int jobs_opened() const { return jobs_opened_; }
  int jobs_closed() const { return jobs_closed_; }
  bool open() const { return open_; }

 private:
  std::vector<std::string> lines_;
  int jobs_opened_ = 0;
  int jobs_closed_ = 0;
  bool open_ = false;
};

// Appends each job's pieces to a file, one line each (LF ends). The file is
// emptied when the printer is made. A file that cannot be written counts as
// a printer that is not ready.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path path);
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override;

 private:
  std::filesystem::path path_;
  std::ofstream file_;
};

// Passes every line on to another printer, except at chosen lines of each
// job (counted from 1 at Open), where it raises the chosen fault instead.
class FaultyPrinter : public Printer {
 public:
  explicit FaultyPrinter(Printer& inner) : inner_(&inner) {}
  void AddFault(int line, ErrorClass fault) { faults_[line] = fault; }
  void ClearFaults() { faults_.clear(); }
  void Open() override;
  void WriteLine(std::string_view line) override;
  void Close() override { inner_->Close(); }
  int lines_tried() const { return line_; }

 private:
  Printer* inner_ = nullptr;
  std::map<int, ErrorClass> faults_;
  int line_ = 0;
};

}  // namespace korvanda::machine
