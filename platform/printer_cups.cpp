// A job's life: the first line looks up the default destination and its
// state (a fault leaves no job behind, so the next line tries again), then
// creates a job and streams a plain-text document into it; later lines look
// at the state again at most once a second; Close finishes the document.
// Every exchange with the spooler has a timeout, so a spooler that does not
// answer becomes "printer not ready" instead of a frozen screen.
#include "platform/printer_cups.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <cups/cups.h>

namespace korvanda::platform {

// The few libcups functions the printer needs, resolved at run time.
struct CupsPrinter::Api {
  decltype(&cupsServer) server = nullptr;
  decltype(&cupsSetServer) set_server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&httpSetTimeout) set_timeout = nullptr;
  decltype(&cupsGetNamedDest) get_named_dest = nullptr;
  decltype(&cupsFreeDests) free_dests = nullptr;
  decltype(&cupsGetOption) get_option = nullptr;
  decltype(&cupsCreateJob) create_job = nullptr;
  decltype(&cupsStartDocument) start_document = nullptr;
  decltype(&cupsWriteRequestData) write_data = nullptr;
  decltype(&cupsFinishDocument) finish_document = nullptr;
  decltype(&cupsCancelJob2) cancel_job = nullptr;
  decltype(&cupsLastErrorString) last_error = nullptr;
};

struct CupsPrinter::Job {
  http_t* status_http = nullptr;  // state look-ups and cancelling
  http_t* job_http = nullptr;     // the document being streamed
  std::string dest;
  int id = 0;
  // Set once the spooler accepts the document start; EndJob cancels only while it is set.
  bool streaming = false;
  std::chrono::steady_clock::time_point checked{};
};

namespace {

// libcups calls this when an exchange times out; 0 tells it to give up instead of waiting on.
int GiveUp(http_t*, void*) { return 0; }

// F is deduced from the member it fills, so each pointer takes its type from the CUPS headers;
// false means the library lacks the name.
template <typename F>
bool Resolve(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

// Looks through a comma-separated list for an entry that begins with prefix, since reasons may
// carry a severity suffix. In "toner-low,media-empty-error" the first entry fails, ten characters
// are dropped, and "media-empty" matches the second.
bool HasReason(std::string_view reasons, std::string_view prefix) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    std::string_view token = reasons.substr(0, comma);
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    if (token.substr(0, prefix.size()) == prefix) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// The order decides which fault is told: a printer that stopped because it ran out of paper
// reports the paper, not the stop. Options that are missing arrive as empty text and match no
// fault, so such a printer counts as ready.
std::optional<ErrorClass> ClassifyDestination(bool found, std::string_view state, std::string_view reasons,
                                              std::string_view accepting) {
  if (!found) return ErrorClass::PrinterNotReady;
  if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")) return ErrorClass::OutOfPaper;
  if (HasReason(reasons, "offline")) return ErrorClass::PrinterNotReady;
  if (state == "5") return ErrorClass::PrinterNotReady;  // stopped
  if (accepting == "false") return ErrorClass::PrinterNotReady;
  return std::nullopt;
}

namespace {

// Gives the whole table, or null with the reason in why; a half-filled table is not handed out.
std::unique_ptr<CupsPrinter::Api> LoadApi(std::string& why) {
  // Never unloaded: libcups keeps per-thread state whose clean-up must
  // outlive the printer.
  void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    why = e ? e : "libcups.so.2 not found";
    return nullptr;
  }
  auto api = std::make_unique<CupsPrinter::Api>();
  const bool ok = Resolve(lib, "cupsServer", api->server) && Resolve(lib, "cupsSetServer", api->set_server) && Resolve(lib, "ippPort", api->port) &&
                  Resolve(lib, "cupsEncryption", api->encryption) && Resolve(lib, "httpConnect2", api->connect) &&
                  Resolve(lib, "httpClose", api->close) && Resolve(lib, "httpSetTimeout", api->set_timeout) &&
                  Resolve(lib, "cupsGetNamedDest", api->get_named_dest) &&
                  Resolve(lib, "cupsFreeDests", api->free_dests) && Resolve(lib, "cupsGetOption", api->get_option) &&
                  Resolve(lib, "cupsCreateJob", api->create_job) &&
                  Resolve(lib, "cupsStartDocument", api->start_document) &&
                  Resolve(lib, "cupsWriteRequestData", api->write_data) &&
                  Resolve(lib, "cupsFinishDocument", api->finish_document) &&
                  Resolve(lib, "cupsCancelJob2", api->cancel_job) &&
                  Resolve(lib, "cupsLastErrorString", api->last_error);
  if (!ok) {
    why = "libcups.so.2 lacks a needed function";
    return nullptr;
  }
  return api;
}

// One timeout serves twice: as milliseconds for connecting (2.5 gives 2500) and as seconds for
// each wait afterwards. Null when no connection was made.
http_t* Connect(const CupsPrinter::Api& api, double timeout_s) {
  const int connect_ms = static_cast<int>(timeout_s * 1000);
  http_t* http = api.connect(api.server(), api.port(), nullptr, AF_UNSPEC, api.encryption(), 1, connect_ms, nullptr);
  if (http) api.set_timeout(http, timeout_s, GiveUp, nullptr);
  return http;
}

}  // namespace

CupsPrinter::CupsPrinter(double timeout_s) : timeout_s_(timeout_s), job_(std::make_unique<Job>()) {}

// A job still streaming here is cancelled rather than finished.
CupsPrinter::~CupsPrinter() { EndJob(false); }

void CupsPrinter::Fail(ErrorClass c, const std::string& why) {
  last_error_ = why;
  throw Failure(c, "printer: " + why);
}

// Drops a job still under way. A library that will not load raises nothing here; WriteLine tries
// again and reports it.
void CupsPrinter::Open() {
  EndJob(false);
  if (!api_) api_ = LoadApi(last_error_);
  // Each job asks afresh which spooler is meant (CUPS_SERVER, client.conf).
  if (api_) api_->set_server(nullptr);
}

// Needs api_ loaded. Returns only when the destination can take a line, with its name in
// job_->dest; otherwise throws.
void CupsPrinter::Check() {
  if (!job_->status_http) job_->status_http = Connect(*api_, timeout_s_);
  if (!job_->status_http) Fail(ErrorClass::PrinterNotReady, "the print spooler does not answer");
  cups_dest_t* dest = api_->get_named_dest(job_->status_http, nullptr, nullptr);
  const bool found = dest != nullptr;
  std::optional<ErrorClass> fault;
  if (!found) {
    fault = ClassifyDestination(false, {}, {}, {});
  } else {
    auto option = [&](const char* name) -> std::string_view {
      const char* v = api_->get_option(name, dest->num_options, dest->options);
      return v ? std::string_view(v) : std::string_view();
    };
    // The option texts and the name belong to dest, so both are used before free_dests.
    fault = ClassifyDestination(true, option("printer-state"), option("printer-state-reasons"),
                                option("printer-is-accepting-jobs"));
    job_->dest = dest->name;
    api_->free_dests(1, dest);
  }
  if (fault) {
    // A fresh connection next time: the spooler may have been restarted.
    api_->close(job_->status_http);
    job_->status_http = nullptr;
    Fail(*fault, found ? "the printer " + job_->dest + " is not ready" : "there is no default printer");
  }
  job_->checked = std::chrono::steady_clock::now();
}

// Relies on Check having set job_->dest. The document gets a connection of its own, because
// look-ups cannot share one that is in the middle of a document.
void CupsPrinter::StartJob() {
  job_->job_http = Connect(*api_, timeout_s_);
  if (!job_->job_http) Fail(ErrorClass::PrinterNotReady, "the print spooler does not answer");
  job_->id = api_->create_job(job_->job_http, job_->dest.c_str(), "Korvanda", 0, nullptr);
  if (job_->id == 0) {
    // Copied before EndJob, whose own CUPS calls may replace the message.
    const std::string why = api_->last_error();
    EndJob(false);
    Fail(ErrorClass::PrinterNotReady, why);
  }
  if (api_->start_document(job_->job_http, job_->dest.c_str(), job_->id, "Korvanda", CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string why = api_->last_error();
    EndJob(false);
    Fail(ErrorClass::PrinterNotReady, why);
  }
  job_->streaming = true;
}

// Copes with any stage of a job: whatever connection exists is closed. Without finish a streaming
// document is cancelled over the status connection, opened again if Check closed it; when that
// fails the cancel is skipped.
void CupsPrinter::EndJob(bool finish) {
  if (!api_) return;
  if (job_->streaming && !finish && job_->id != 0) {
    if (!job_->status_http) job_->status_http = Connect(*api_, timeout_s_);
    if (job_->status_http) api_->cancel_job(job_->status_http, job_->dest.c_str(), job_->id, 0);
  }
  if (job_->job_http) api_->close(job_->job_http);
  if (job_->status_http) api_->close(job_->status_http);
  *job_ = Job{};
}

// Loads the library if Open could not, starts a job when none is streaming, and sends the line
// only after the checks pass.
void CupsPrinter::WriteLine(std::string_view line) {
  if (!api_) api_ = LoadApi(last_error_);
  if (!api_) Fail(ErrorClass::PrinterNotReady, last_error_);
  if (!job_->streaming) {
    Check();
    StartJob();
  } else if (std::chrono::steady_clock::now() - job_->checked >= kRecheck) {
    // A fault here throws before the line is sent and leaves the job open; checked keeps its old
    // time, so the next line looks again at once.
    Check();
  }
  std::string out;
  for (std::string_view piece : PrinterPieces(line)) {
    out.append(piece);
    out.push_back('\n');
  }
  if (api_->write_data(job_->job_http, out.data(), out.size()) != HTTP_STATUS_CONTINUE) {
    const std::string why = api_->last_error();
    // After a failed write the job is dropped, so the next line starts a new one.
    EndJob(false);
    Fail(ErrorClass::PrinterNotReady, why);
  }
}

void CupsPrinter::Close() {
  if (!api_ || !job_->streaming) {
    EndJob(false);
    return;
  }
  const ipp_status_t status = api_->finish_document(job_->job_http, job_->dest.c_str());
  const std::string why = api_->last_error();
  job_->streaming = false;  // finished or refused: nothing to cancel
  EndJob(true);
  // Raised last, after the connections are closed. Status codes from this one up are refusals;
  // those below it mean success.
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE) Fail(ErrorClass::PrinterNotReady, why);
}

}  // namespace korvanda::platform
