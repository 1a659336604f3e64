#include "platform/print/printers.h"

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ports/print_test.h"

#include "text/shown_text.h"

namespace outrig::platform {

PrinterList ListPrintDestinations() {
  PrinterList list;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    // An instance ("queue/instance") prints on its queue: the queue is listed once.
    if (dests[i].instance != nullptr) continue;
    list.names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  // No destination and a server error: the server did not answer. A server
  // that knows no printer answers "not found".
  if (count == 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) {
    std::string server = cupsServer() ? cupsServer() : "";
    if (!server.empty() && server[0] != '/') server += ":" + std::to_string(ippPort());
    const std::string why = cupsLastErrorString() ? cupsLastErrorString() : "";
    list.problem =
        server.empty()
            ? text::Shown(SHOWN_TEXT("Core", "the print system (CUPS) at its default address did not answer (%1)"),
                          {why})
            : text::Shown(SHOWN_TEXT("Core", "the print system (CUPS) at %1 did not answer (%2)"), {server, why});
  }
  return list;
}

std::vector<std::string> ListPrinters() { return ListPrintDestinations().names; }

}  // namespace outrig::platform

namespace outrig::platform {
namespace {

constexpr int kPrinterStopped = 5;  // IPP printer-state "stopped"

std::string OptionOf(const cups_dest_t* dest, const char* name) {
  const char* v = cupsGetOption(name, dest->num_options, dest->options);
  return v != nullptr ? v : "";
}

std::string LastError() { return cupsLastErrorString() != nullptr ? cupsLastErrorString() : ""; }

// The print system asked on a thread of its own (libcups keeps its default
// connection per thread): its waits follow libcups' own time-outs, which the
// caller does not wait for.
PrintTest AskPrintSystem(const std::string& destination, const std::string& page, Deadline deadline,
                         const std::atomic<bool>& stop) {
  PrintTest out;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, destination.c_str(), nullptr);
  if (dest == nullptr) {
    out.state = cupsLastError() >= IPP_STATUS_ERROR_INTERNAL ? PrintTest::State::NoAnswer : PrintTest::State::Missing;
    out.detail = LastError();
    return out;
  }
  const std::string state = OptionOf(dest, "printer-state");
  const std::string accepting = OptionOf(dest, "printer-is-accepting-jobs");
  const std::string reasons = OptionOf(dest, "printer-state-reasons");
  cupsFreeDests(1, dest);
  if (state == std::to_string(kPrinterStopped) || accepting == "false") {
    out.state = PrintTest::State::Stopped;
    out.detail =
        reasons.empty() || reasons == "none" ? (accepting == "false" ? "not accepting jobs" : "stopped") : reasons;
    return out;
  }
  if (page.empty()) {
    out.state = PrintTest::State::Ready;
    return out;
  }

  out.job = cupsCreateJob(CUPS_HTTP_DEFAULT, destination.c_str(), "Outrig test page", 0, nullptr);
  if (out.job <= 0) {
    out.state = PrintTest::State::JobFailed;
    out.detail = LastError();
    return out;
  }
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination.c_str(), out.job, "test page", CUPS_FORMAT_TEXT, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, page.data(), page.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, destination.c_str()) != IPP_STATUS_OK) {
    out.state = PrintTest::State::JobFailed;
    out.detail = LastError();
    return out;
  }
  // Follow the job to its end.
  for (;;) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, destination.c_str(), 0, CUPS_WHICHJOBS_ALL);
    ipp_jstate_t jobState = IPP_JSTATE_PENDING;
    for (int i = 0; i < n; ++i) {
      if (jobs[i].id == out.job) jobState = jobs[i].state;
    }
    cupsFreeJobs(n, jobs);
    switch (jobState) {
      case IPP_JSTATE_COMPLETED:
        out.state = PrintTest::State::Printed;
        return out;
      case IPP_JSTATE_STOPPED:
      case IPP_JSTATE_CANCELED:
      case IPP_JSTATE_ABORTED:
        out.state = PrintTest::State::JobFailed;
        out.detail = ippEnumString("job-state", jobState);
        return out;
      default:
        break;
    }
    const bool stopped = stop.load();
    if (stopped || std::chrono::steady_clock::now() >= deadline) {
      // A test page nobody waits for any more is not left in the queue.
      (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, destination.c_str(), out.job, 0);
      out.state = stopped ? PrintTest::State::Cancelled : PrintTest::State::TimedOut;
      out.detail = ippEnumString("job-state", jobState);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

PrintTest TestPrintDestination(const std::string& destination, const std::string& page, Deadline deadline,
                               const CancelToken* cancel) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    PrintTest result;
    std::atomic<bool> stop{false};
  };
  auto shared = std::make_shared<Shared>();
  // Left to end by itself when the caller stops waiting; it owns all it uses.
  std::thread([shared, destination, page, deadline] {
    PrintTest result = AskPrintSystem(destination, page, deadline, shared->stop);
    const std::lock_guard lock(shared->mutex);
    shared->result = std::move(result);
    shared->done = true;
    shared->ended.notify_all();
  }).detach();
  std::unique_lock lock(shared->mutex);
  for (;;) {
    if (shared->done) return shared->result;
    const bool stopped = cancel != nullptr && cancel->IsCancelled();
    // A job being followed is cancelled by the asking thread at the deadline;
    // a little longer is given for that.
    if (stopped || std::chrono::steady_clock::now() >= deadline + std::chrono::milliseconds(500)) {
      shared->stop = true;
      PrintTest out;
      out.state = stopped ? PrintTest::State::Cancelled : PrintTest::State::Silent;
      return out;
    }
    shared->ended.wait_for(lock, std::chrono::milliseconds(50));
  }
}

}  // namespace outrig::platform
