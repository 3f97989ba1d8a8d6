// A job's life: the first line looks up the default destination and its
// state (a fault leaves no job behind, so the next line tries again), then
// creates a job and streams a plain-text document into it; later lines look
// at the state again at most once a second; Close finishes the document.
// Every exchange with the spooler has a timeout, so a spooler that does not
// answer becomes "printer not ready" instead of a frozen screen.
#include "host/printer_cups.h"

#include <sys/socket.h>

#include <cups/cups.h>

#include "host/dynamic_library.h"

namespace korvanda::host {

// The few libcups functions the printer needs, resolved at run time.
struct CupsPrinter::Api {
  // Taking each type from the CUPS header with decltype keeps every call checked by the compiler
  // without linking the library. The pointers stay null until LoadApi fills them.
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

// Two connections, because job_http is in the middle of a document while streaming is true and
// cannot carry another request.
struct CupsPrinter::Job {
  http_t* status_http = nullptr;  // state look-ups and cancelling
  http_t* job_http = nullptr;     // the document being streamed
  std::string dest;
  // 0 means no job, which is also what cupsCreateJob returns on failure.
  int id = 0;
  bool streaming = false;
  std::chrono::steady_clock::time_point checked{};
};

namespace {

// Called by libcups when a connection times out; returning 0 ends the wait instead of extending
// it.
int GiveUp(http_t*, void*) { return 0; }

// Matches by prefix because a reason may carry a severity suffix: in "cover-open,offline-report"
// the first token fails, 11 characters are dropped, and "offline-report" then matches "offline".
bool HasReason(std::string_view reasons, std::string_view prefix) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    std::string_view token = reasons.substr(0, comma);
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    if (token.substr(0, prefix.size()) == prefix) return true;
    // Needed to end the loop: npos + 1 wraps to 0, so the last token would otherwise never be
    // removed.
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::optional<machine::ErrorClass> ClassifyDestination(bool found, std::string_view state, std::string_view reasons,
                                                       std::string_view accepting) {
  if (!found) return machine::ErrorClass::PrinterNotReady;
  // Paper comes before the stopped and offline tests, so a printer that stopped because its tray
  // ran empty reports OutOfPaper rather than PrinterNotReady.
  if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")) return machine::ErrorClass::OutOfPaper;
  if (HasReason(reasons, "offline")) return machine::ErrorClass::PrinterNotReady;
  if (state == "5") return machine::ErrorClass::PrinterNotReady;  // stopped
  if (accepting == "false") return machine::ErrorClass::PrinterNotReady;
  return std::nullopt;
}

namespace {

std::unique_ptr<CupsPrinter::Api> LoadApi(std::string& why) {
  DynamicLibrary lib("libcups.so.2");
  auto api = std::make_unique<CupsPrinter::Api>();
  lib.Resolve(api->server, "cupsServer");
  lib.Resolve(api->set_server, "cupsSetServer");
  lib.Resolve(api->port, "ippPort");
  lib.Resolve(api->encryption, "cupsEncryption");
  lib.Resolve(api->connect, "httpConnect2");
  lib.Resolve(api->close, "httpClose");
  lib.Resolve(api->set_timeout, "httpSetTimeout");
  lib.Resolve(api->get_named_dest, "cupsGetNamedDest");
  lib.Resolve(api->free_dests, "cupsFreeDests");
  lib.Resolve(api->get_option, "cupsGetOption");
  lib.Resolve(api->create_job, "cupsCreateJob");
  lib.Resolve(api->start_document, "cupsStartDocument");
  lib.Resolve(api->write_data, "cupsWriteRequestData");
  lib.Resolve(api->finish_document, "cupsFinishDocument");
  lib.Resolve(api->cancel_job, "cupsCancelJob2");
  lib.Resolve(api->last_error, "cupsLastErrorString");
  // One test after all the look-ups is enough; a partly filled table is never handed out, so
  // callers need to test only api_ and not single functions.
  if (!lib.ok()) {
    why = lib.why();
    return nullptr;
  }
  return api;
}

// timeout_s bounds both the connecting (10.0 becomes 10000 ms) and, through set_timeout, each
// later wait on the connection. Returns null when no connection is made.
http_t* Connect(const CupsPrinter::Api& api, double timeout_s) {
  const int connect_ms = static_cast<int>(timeout_s * 1000);
  http_t* http = api.connect(api.server(), api.port(), nullptr, AF_UNSPEC, api.encryption(), 1, connect_ms, nullptr);
  if (http) api.set_timeout(http, timeout_s, GiveUp, nullptr);
  return http;
}

}  // namespace

CupsPrinter::CupsPrinter(double timeout_s) : timeout_s_(timeout_s), job_(std::make_unique<Job>()) {}

// Cancels a job that was never closed. Defined here, where Api and Job are complete types, as
// their unique_ptr members require.
CupsPrinter::~CupsPrinter() { EndJob(false); }

// Does not return. Callers release what they hold and copy the spooler's message before calling
// it.
void CupsPrinter::Fail(machine::ErrorClass c, const std::string& why) {
  last_error_ = why;
  throw machine::Failure(c, "printer: " + why);
}

void CupsPrinter::Open() {
  // A job still streaming from an earlier Open is cancelled, not finished.
  EndJob(false);
  // A failed load is not thrown here; WriteLine tries again and reports it.
  if (!api_) api_ = LoadApi(last_error_);
  // Each job asks afresh which spooler is meant (CUPS_SERVER, client.conf).
  if (api_) api_->set_server(nullptr);
}

// Returns only when the destination can print; otherwise throws. The status connection is kept
// between successful looks and reused.
void CupsPrinter::Check() {
  if (!job_->status_http) job_->status_http = Connect(*api_, timeout_s_);
  if (!job_->status_http) Fail(machine::ErrorClass::PrinterNotReady, "the print spooler does not answer");
  cups_dest_t* dest = api_->get_named_dest(job_->status_http, nullptr, nullptr);
  const bool found = dest != nullptr;
  std::optional<machine::ErrorClass> fault;
  if (!found) {
    fault = ClassifyDestination(false, {}, {}, {});
  } else {
    // An absent option becomes an empty view, since a string_view must not be built from null. The
    // views point into dest, so classification has to finish before free_dests.
    auto option = [&](const char* name) -> std::string_view {
      const char* v = api_->get_option(name, dest->num_options, dest->options);
      return v ? std::string_view(v) : std::string_view();
    };
    fault = ClassifyDestination(true, option("printer-state"), option("printer-state-reasons"),
                                option("printer-is-accepting-jobs"));
    // Copied because dest is freed on the next line, while the name is needed for the job and the
    // error text.
    job_->dest = dest->name;
    api_->free_dests(1, dest);
  }
  if (fault) {
    // A fresh connection next time: the spooler may have been restarted.
    api_->close(job_->status_http);
    job_->status_http = nullptr;
    Fail(*fault, found ? "the printer " + job_->dest + " is not ready" : "there is no default printer");
  }
  // Reached only without a fault, so after a failed look the next line checks again at once.
  job_->checked = std::chrono::steady_clock::now();
}

// Relies on Check having just set job_->dest.
void CupsPrinter::StartJob() {
  job_->job_http = Connect(*api_, timeout_s_);
  if (!job_->job_http) Fail(machine::ErrorClass::PrinterNotReady, "the print spooler does not answer");
  job_->id = api_->create_job(job_->job_http, job_->dest.c_str(), "Korvanda", 0, nullptr);
  if (job_->id == 0) {
    // Copied before EndJob, whose own calls to libcups could replace the last error.
    const std::string why = api_->last_error();
    EndJob(false);
    Fail(machine::ErrorClass::PrinterNotReady, why);
  }
  // The final 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the spooler is
  // ready for its data.
  if (api_->start_document(job_->job_http, job_->dest.c_str(), job_->id, "Korvanda", CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string why = api_->last_error();
    EndJob(false);
    Fail(machine::ErrorClass::PrinterNotReady, why);
  }
  job_->streaming = true;
}

// Closes both connections and resets the job, cancelling first when a document is streaming and
// finish is false. It never calls Fail, so the destructor and the error paths can use it.
void CupsPrinter::EndJob(bool finish) {
  if (!api_) return;
  if (job_->streaming && !finish && job_->id != 0) {
    // Check drops this connection on a fault, so cancelling may need a new one.
    if (!job_->status_http) job_->status_http = Connect(*api_, timeout_s_);
    if (job_->status_http) api_->cancel_job(job_->status_http, job_->dest.c_str(), job_->id, 0);
  }
  if (job_->job_http) api_->close(job_->job_http);
  // Cancelling must come before this point, as it uses the connection, the destination and the id
  // that are about to go.
  if (job_->status_http) api_->close(job_->status_http);
  *job_ = Job{};
}

void CupsPrinter::WriteLine(std::string_view line) {
  if (!api_) api_ = LoadApi(last_error_);
  if (!api_) Fail(machine::ErrorClass::PrinterNotReady, last_error_);
  if (!job_->streaming) {
    Check();
    StartJob();
  } else if (std::chrono::steady_clock::now() - job_->checked >= kRecheck) {
    // If this throws in mid-job, the line is not sent but the job stays open, and the next line
    // looks again.
    Check();
  }
  std::string out;
  // Each piece becomes a printed line of its own, and all of them go out in a single write.
  for (std::string_view piece : machine::PrinterPieces(line)) {
    out.append(piece);
    out.push_back('\n');
  }
  if (api_->write_data(job_->job_http, out.data(), out.size()) != HTTP_STATUS_CONTINUE) {
    const std::string why = api_->last_error();
    EndJob(false);
    Fail(machine::ErrorClass::PrinterNotReady, why);
  }
}

void CupsPrinter::Close() {
  // Nothing was printed, or the job already failed; only connections may be left to close.
  if (!api_ || !job_->streaming) {
    EndJob(false);
    return;
  }
  const ipp_status_t status = api_->finish_document(job_->job_http, job_->dest.c_str());
  const std::string why = api_->last_error();
  job_->streaming = false;  // finished or refused: nothing to cancel
  EndJob(true);
  // IPP numbers its successes below the redirections, so anything from here up is a refusal.
  // Thrown last, when the job is already reset and Open can start afresh.
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE) Fail(machine::ErrorClass::PrinterNotReady, why);
}

}  // namespace korvanda::host
