/*
 * Tests one device and reports, as an outcome with a message and advice, whether jobs can reach
 * it. TestDevice builds a short-lived Tester, whose Run picks one route from the stored settings:
 * a printer of the print system, a TCP connection, a local port, a file target, or the folders and
 * program of a nesting job. The routes to ports first settle the job (ChooseJob, which asks before
 * a plot), then open a channel and hand both to SendOver. Results are built by Finish or
 * FromTrouble from a copy of the shared result_, so the port and the bytes sent must be stored
 * there before either is called.
 */
#include "manager/device_test.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "driver/comm_settings.h"
#include "platform/ports/device_links.h"
#include "check/port_health.h"
#include "platform/ports/ports.h"
#include "platform/ports/print_test.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "text/cp1252.h"

namespace outrig::manager {
namespace {

using Clock = std::chrono::steady_clock;
using platform::LinkError;
using text::EqualsNoCase;

// The size test comes first, so a string shorter than the prefix is refused at once: "com3" starts
// with "COM", "CO" does not.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const std::string_view p(prefix);
  return s.size() >= p.size() && EqualsNoCase(std::string_view(s).substr(0, p.size()), p);
}

// ---- the jobs -----------------------------------------------------------------

// HP-GL plotter units: 40 to the millimetre.
constexpr int kSquareUnits = 1200;  // 3 cm

// One row per protocol the test knows. An empty `harmless` makes TestJob return an empty job,
// which SendOver takes as "open the port, look at the handshake, send nothing".
struct ProtocolJob {
  const char* cdriver;
  const char* harmless;  // "" when the protocol has no command that moves nothing
  bool plot;             // a test plot is standard for it
};

// HPGL-LIN: "IN;" initialises the plotter (scaling, pen and line settings
// back to their defaults, the pen lifted where it is) and moves no tool; an
// aborted job's state is cleared by it too. The test plot is the square and
// the label every HP-GL device can draw.
// Gerber, Lectra and VantJet cutters take their makers' own job formats: none
// has a command we know to be harmless on every model, so the test sends
// nothing to them and only opens the port and looks at its handshake.
constexpr ProtocolJob kJobs[] = {
    {"HPGL-LIN", "IN;", true},
    {"Gerber", "", false},
    {"Lectra", "", false},
    {"VantJet", "", false},
};

// Null means that no row matches, and an empty name matches none either. Callers that want the
// default protocol must put "HPGL-LIN" in place of an empty CDriver before they ask for a job.
const ProtocolJob* JobOf(const std::string& cdriver) {
  for (const auto& j : kJobs) {
    if (EqualsNoCase(cdriver, j.cdriver)) return &j;
  }
  return nullptr;
}

// The device's name as a label can carry it: printable ASCII, no terminator.
std::string LabelText(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Seen as unsigned, a Windows-1252 letter such as 0xE4 is 228 and fails the upper bound
    // whether or not the platform's char is signed. The lower bound drops control characters,
    // among them the 0x03 that ends a label in TestJob: a name holding one would otherwise end its
    // label early and have its rest read as plotter commands.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && c != ';') out += c;
    // The limit counts the characters kept, not those read: a name of 45 characters with 5 dropped
    // ones among them still gives a full label of 40.
    if (out.size() == 40) break;
  }
  return out;
}

// ---- the texts ------------------------------------------------------------------

struct OutcomeText {
  TestOutcome outcome;
  const char* id;  // stable: scripts and the checks key on it
  // The placeholders are filled by position from the values the caller gives Finish, so the order
  // of that list and the numbers here must be changed together.
  const char* message;
  const char* fix;  // "" when there is nothing to do
};

// Every outcome's words; %1 is always the port (or the device), the other
// values as each outcome gives them.
constexpr OutcomeText kTexts[] = {
    {TestOutcome::Sent, "sent", SHOWN_TEXT("Core", "%1: the test job (%2 bytes) reached the device in %3 ms."), ""},
    {TestOutcome::Ready, "ready",
     SHOWN_TEXT("Core", "%1 is open and ready. Nothing was sent: the %2 protocol has no command that moves nothing."),
     ""},
    {TestOutcome::FileWritable, "ready",
     SHOWN_TEXT("Core", "%1: the file target %2 can be written. Nothing was written to it."), ""},
    {TestOutcome::NestingReady, "ready",
     SHOWN_TEXT("Core", "%1: the nesting job's folders exist and can be written, and its program %2 can be run."), ""},
    {TestOutcome::PrinterReady, "printer-ready",
     SHOWN_TEXT("Core", "The printer %1 is set up and takes jobs. Nothing was printed."),
     SHOWN_TEXT("Core", "Print a test page to see it print.")},
    {TestOutcome::NothingToTest, "nothing-to-test",
     SHOWN_TEXT("Core",
                "%1 has no file target: the output spooler asks for a file when a job is sent. Nothing to test."),
     ""},
    {TestOutcome::Declined, "declined", SHOWN_TEXT("Core", "%1: nothing was sent, the test plot was not confirmed."),
     ""},
    {TestOutcome::NoTestPlot, "no-test-plot",
     SHOWN_TEXT("Core", "The %2 protocol has no standard test plot: nothing was sent to %1."),
     SHOWN_TEXT("Core", "Test without the test plot: the port and its handshake are still tested.")},
    {TestOutcome::RemoteDevice, "remote-device",
     SHOWN_TEXT("Core", "%1 is a device of the computer %2; it cannot be tested from here."),
     SHOWN_TEXT("Core", "Test it on %2.")},
    {TestOutcome::NoPort, "no-port", SHOWN_TEXT("Core", "%1 is not a port this computer knows."),
     SHOWN_TEXT("Core", "Choose the device's port in its communication settings.")},
    {TestOutcome::NotADevice, "not-a-device", SHOWN_TEXT("Core", "%1: %2 is not a port's device."),
     SHOWN_TEXT("Core", "Choose the device's port again in its communication settings.")},
    {TestOutcome::SettingRefused, "setting-refused", SHOWN_TEXT("Core", "%1 does not take the setting %2."),
     SHOWN_TEXT("Core", "Choose a setting the port takes in the device's communication settings.")},
    {TestOutcome::NotReady, "not-ready", SHOWN_TEXT("Core", "%1: the device is not ready (CTS is off)."),
     SHOWN_TEXT("Core", "Check its power, the cable or the handshake setting (CTS/RTS).")},
    {TestOutcome::Blocked, "blocked",
     SHOWN_TEXT("Core", "%1: the device took %2 of %3 bytes and then no more within %4 ms."),
     SHOWN_TEXT("Core",
                "Check that it is switched on and online (not paused, paper or material loaded) and that the handshake "
                "setting (XON/XOFF, CTS/RTS) matches the cable.")},
    {TestOutcome::Refused, "refused",
     SHOWN_TEXT("Core", "%1: %2 answered, but nothing takes jobs on port %3 (connection refused)."),
     SHOWN_TEXT("Core",
                "Check the TCP/IP port in the device's settings (raw printing is usually 9100) and that the device's "
                "network printing is on.")},
    {TestOutcome::Unreachable, "unreachable", SHOWN_TEXT("Core", "%1: %2 cannot be reached (%3)."),
     SHOWN_TEXT(
         "Core",
         "Check the address in the device's settings and that this computer and the device are on the same network.")},
    {TestOutcome::Silent, "silent", SHOWN_TEXT("Core", "%1: %2 did not answer within %3 ms."),
     SHOWN_TEXT("Core",
                "Check that the device is switched on and its address is right; a firewall between them may drop the "
                "connection.")},
    {TestOutcome::FileRefused, "file-refused", SHOWN_TEXT("Core", "%1: the file target %2 cannot be written (%3)."),
     SHOWN_TEXT("Core", "Choose a file in a folder you may write to.")},
    {TestOutcome::PrinterMissing, "printer-missing", SHOWN_TEXT("Core", "The print system has no printer %1."),
     SHOWN_TEXT("Core",
                "Add it in the desktop's printer settings (or with lpadmin), or choose another printer in the device's "
                "settings.")},
    {TestOutcome::PrinterStopped, "printer-stopped", SHOWN_TEXT("Core", "The printer %1 does not take jobs now (%2)."),
     SHOWN_TEXT("Core", "Start it again: cupsenable %1; cupsaccept %1 (or in the desktop's printer settings).")},
    {TestOutcome::PrintFailed, "print-failed", SHOWN_TEXT("Core", "The test page to %1 was not printed (job %2: %3)."),
     SHOWN_TEXT("Core",
                "Look at the printer's queue in the desktop's printer settings (lpstat -p %1) for the reason.")},
    {TestOutcome::PrintSystemSilent, "print-system-silent",
     SHOWN_TEXT("Core", "The print system did not answer about the printer %1 within %2 ms."),
     SHOWN_TEXT("Core",
                "Check that the print service (cupsd) runs, or that CUPS_SERVER names the right print server.")},
    {TestOutcome::NestingInputMissing, "nesting-input-missing",
     SHOWN_TEXT("Core", "%1: the folder of the marker files %2 does not exist."),
     SHOWN_TEXT("Core", "Make the folder, or choose another in the device's nesting settings.")},
    {TestOutcome::NestingOutputMissing, "nesting-output-missing",
     SHOWN_TEXT("Core", "%1: the folder for the nested files %2 does not exist."),
     SHOWN_TEXT("Core", "Make the folder, or choose another in the device's nesting settings.")},
    {TestOutcome::NestingFolderReadOnly, "nesting-folder-read-only",
     SHOWN_TEXT("Core", "%1: the folder %2 cannot be written (%3)."),
     SHOWN_TEXT("Core", "Let this user write the folder, or choose another in the device's nesting settings.")},
    {TestOutcome::ProgramMissing, "program-missing",
     SHOWN_TEXT("Core", "%1: the nesting program %2 cannot be found or run."),
     SHOWN_TEXT("Core", "Install the program, or put the folder that holds it on the PATH.")},
    {TestOutcome::Stopped, "stopped", SHOWN_TEXT("Core", "%1: the test was stopped."), ""},
    {TestOutcome::TimedOut, "timed-out", SHOWN_TEXT("Core", "%1: no answer within %2 ms (the job was cancelled)."),
     SHOWN_TEXT("Core", "Look at the printer's queue in the desktop's printer settings (lpstat -p %1).")},
    {TestOutcome::Failed, "failed", SHOWN_TEXT("Core", "%1: the test failed: %2."), ""},
};

// The outcomes that a port's trouble decides, worded by the troubleshooter's
// port checks (check/port_health.h).
struct PortOutcome {
  TestOutcome outcome;
  check::PortTrouble trouble;
};
// Read in both directions: FromTrouble goes from a trouble to its outcome, OutcomeId from an
// outcome to the trouble's id. These outcomes have no row in kTexts, so a new one needs its row
// here or TextOf would word it as a failed test.
constexpr PortOutcome kPortOutcomes[] = {
    {TestOutcome::PortNotListed, check::PortTrouble::NotListed},
    {TestOutcome::AdapterUnplugged, check::PortTrouble::AdapterUnplugged},
    {TestOutcome::PortMissing, check::PortTrouble::NodeMissing},
    {TestOutcome::PermissionDenied, check::PortTrouble::PermissionDenied},
    {TestOutcome::PortHeld, check::PortTrouble::Held},
};

TestNote NoteOf(const check::PortNote& note) { return {note.message, note.advice}; }

const OutcomeText& TextOf(TestOutcome outcome) {
  for (const auto& t : kTexts) {
    if (t.outcome == outcome) return t;
  }
  // An outcome without a row gets the last one, which is Failed. That row has to stay at the end
  // of kTexts, so new rows go above it.
  return kTexts[std::size(kTexts) - 1];
}

// Message and fix share one list of values, so %2 means the same in both: for RemoteDevice it is
// the computer's name each time. The message copies the list before the fix moves it away; the
// other order would leave the message without values. An outcome without advice keeps an empty fix
// pattern, which EnglishText tests for.
TestNote Note(TestOutcome outcome, std::vector<std::string> values) {
  const OutcomeText& t = TextOf(outcome);
  TestNote note{{t.message, values}, {}};
  if (*t.fix != '\0') note.fix = {t.fix, std::move(values)};
  return note;
}

// Takes the result by value: what result_ holds already (port, bytes sent) travels into the
// answer, while result_ itself keeps no outcome from the call.
TestResult Finish(TestResult r, TestOutcome outcome, std::vector<std::string> values) {
  r.outcome = outcome;
  r.note = Note(outcome, std::move(values));
  return r;
}

// ---- the ports --------------------------------------------------------------------

platform::SerialLine LineOf(const CommSettings& s) {
  platform::SerialLine line;
  line.baud = s.Baud;
  // Any text other than Odd or Even, an empty one included, means no parity.
  line.parity = EqualsNoCase(s.Parity, "Odd") ? 'O' : EqualsNoCase(s.Parity, "Even") ? 'E' : 'N';
  line.dataBits = s.NormalisedDataBits();
  line.stopBits = s.NormalisedStopBits();
  line.dtr = s.Dtr;
  line.rts = s.Rts;
  line.ctsRts = s.CtsRts;
  line.xonXoff = s.XonXoff;
  return line;
}

// A question in the user's language (Windows-1252, as questions are asked),
// its values given as the file holds them.
std::string Asked(const char* pattern, std::initializer_list<std::string> values) {
  std::vector<std::string> utf8;
  for (const auto& v : values) utf8.push_back(text::Cp1252ToUtf8(v));
  // The pattern is looked up without its values and filled afterwards, in UTF-8 throughout, so
  // stored Windows-1252 bytes do not get mixed into a UTF-8 text.
  std::string shown = text::Shown(pattern, {});
  shown = text::Fill(shown, utf8);
  // When the finished text does not convert to Windows-1252, the question falls back to the
  // pattern as written here, filled with the values as stored, so the user is still asked
  // something readable.
  return text::Utf8ToCp1252(shown).value_or(text::Fill(pattern, std::vector<std::string>(values)));
}

// Whole milliseconds, cut and not rounded: 1.9 ms gives 1. The steady clock keeps the figure right
// when the system's time is set during a test.
int ElapsedMs(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Runs one test of one device. It keeps references to the device, the settings and the options, so
// these must outlive it; TestDevice uses it as a temporary for a single Run.
class Tester {
 public:
  // A timeout of zero or less still gives a deadline 1 ms after the start. The one deadline is
  // handed to each connect, send and print call, so these share a single allowance instead of
  // getting a fresh one each.
  Tester(const DeviceEntry& device, const CommSettings& settings, const TestOptions& options)
      : device_(device),
        settings_(settings),
        options_(options),
        start_(Clock::now()),
        deadline_(start_ + std::chrono::milliseconds(std::max(1, options.timeoutMs))) {}

  // The time is stamped after Dispatch returns, so refusals that opened nothing carry it as well
  // as tests that sent a job.
  TestResult Run() {
    TestResult r = Dispatch();
    r.elapsedMs = ElapsedMs(start_);
    return r;
  }

 private:
  TestResult Dispatch() {
    // Set before any return so that early refusals name a port too; TestTcp and TestPrinter
    // replace it with something more exact.
    result_.port = settings_.Line;
    // The order of the checks matters. A remote device is turned away before anything is opened
    // here, and a printer is recognised before its Line is looked at, because it is reached by its
    // CDriver and not by a port.
    if (device_.IsRemote) return Finish(result_, TestOutcome::RemoteDevice, {device_.Queue, device_.Computer});
    if (IsPrinterDevice()) return TestPrinter();
    switch (PortKindOf(settings_.Line)) {
      case PortKind::TcpIp:
      case PortKind::EthernetToParallel:
        return TestTcp();
      case PortKind::File:
        return TestFile();
      case PortKind::Scsi:
        return Finish(result_, TestOutcome::NoPort, {settings_.Line});
      case PortKind::Other:
        break;
    }
    // Local ports are told by the start of their name, whatever follows it. This comes before the
    // nesting check, so a device on a COM or LPT port is tested as a port even when it has nesting
    // folders set.
    if (StartsWithNoCase(settings_.Line, "COM") || StartsWithNoCase(settings_.Line, "LPT")) return TestLocalPort();
    if (!settings_.OUTPUT.empty() || !settings_.NESTINGOUTPUT.empty()) return TestNesting();
    // With no Line stored there is no port name to show, so the message names the device instead.
    return Finish(result_, TestOutcome::NoPort, {settings_.Line.empty() ? device_.Queue : settings_.Line});
  }

  // A LAN printer's CDriver names its print destination.
  bool IsPrinterDevice() const {
    // A CDriver that is one of the kJobs protocols is not taken for a destination: a device of
    // type Print with CDriver "HPGL-LIN" goes on to be tested by its port.
    return EqualsNoCase(device_.Type, "Print") && !settings_.CDriver.empty() && JobOf(settings_.CDriver) == nullptr;
  }

  // The job to send; false when the test ends before it (result_ says why).
  bool ChooseJob(std::string& job, TestResult& ended) {
    // On true `job` is set, and may be empty; on false `ended` holds the finished result for the
    // caller to return. An empty CDriver finds no row here and goes on as HPGL-LIN, both in the
    // message and in the job.
    const ProtocolJob* protocol = JobOf(settings_.CDriver);
    const std::string shownProtocol = settings_.CDriver.empty() ? "HPGL-LIN" : settings_.CDriver;
    if (options_.plot) {
      // Refused before the question, so that the user is not asked to confirm a plot the protocol
      // does not have.
      if (protocol != nullptr && !protocol->plot) {
        ended = Finish(result_, TestOutcome::NoTestPlot, {settings_.Line, shownProtocol});
        return false;
      }
      platform::Question q;
      q.text = Asked(
          SHOWN_TEXT(
              "Core",
              "Send the test plot to %1 on %2? Its tool will move: it draws a square of 3 cm and the device's name."),
          {device_.Queue, settings_.Line});
      q.caption = device_.Queue;
      q.buttons = platform::Buttons::YesNo;
      q.icon = platform::Icon::Question;
      q.defaultAnswer = platform::Answer::No;
      // Without a prompter nobody can agree, so it counts as No. A plot moves the tool, and needs
      // an explicit Yes.
      if (options_.prompter == nullptr || options_.prompter->Ask(q) != platform::Answer::Yes) {
        ended = Finish(result_, TestOutcome::Declined, {settings_.Line});
        return false;
      }
    }
    job = TestJob(settings_.CDriver.empty() ? "HPGL-LIN" : settings_.CDriver, options_.plot, device_.Queue);
    return true;
  }

  // Sends `job` over `channel`, or tells that the port is ready when the
  // protocol has nothing harmless to send.
  TestResult SendOver(platform::Channel& channel, const std::string& job, const std::string& shown) {
    // Asked before the empty job is handled, so that a protocol with nothing harmless to send
    // still has its handshake looked at. The line is read only when the settings use CTS/RTS, and
    // an answer other than Off lets the test go on.
    if (settings_.CtsRts && channel.ClearToSend() == platform::Signal::Off) {
      return Finish(result_, TestOutcome::NotReady, {shown});
    }
    // CDriver cannot be empty here: an empty one was taken as HPGL-LIN, whose jobs are not empty.
    // The message therefore has a protocol to name.
    if (job.empty()) return Finish(result_, TestOutcome::Ready, {shown, settings_.CDriver});
    const platform::LinkResult sent = channel.Send(job, deadline_, options_.cancel);
    // Handled apart from LinkFailure because its message needs the job's size. The link's detail
    // fills the place of the bytes taken: "took 2 of 3 bytes" has the detail as 2 and job.size()
    // as 3.
    if (sent.error == LinkError::Blocked) {
      return Finish(result_, TestOutcome::Blocked,
                    {shown, sent.detail, std::to_string(job.size()), std::to_string(ElapsedMs(start_))});
    }
    if (!sent.Ok()) return LinkFailure(sent, shown, shown);
    // Stored after the send succeeded and before Finish copies result_; set later, it would be
    // missing from the answer.
    result_.sent = job;
    return Finish(result_, TestOutcome::Sent, {shown, std::to_string(job.size()), std::to_string(ElapsedMs(start_))});
  }

  // The stored values the port refused, as the file holds them.
  std::string RefusedSetting(const std::string& which) const {
    // rfind from position 0 tests just the start of the text. Parity and data bits are shown
    // together because a refusal that begins with "parity" is about the pair; any other refusal is
    // shown as the baud rate.
    if (which.rfind("parity", 0) == 0) {
      return "Parity=" + settings_.Parity + ", DataBits=" + std::to_string(settings_.NormalisedDataBits());
    }
    return "Baud=" + std::to_string(settings_.Baud);
  }

  // Words the link errors that are told the same way for every kind of port. `shown` is the port
  // as the user knows it, `target` the address or device behind it. Blocked is dealt with in
  // SendOver, and the errors with a port trouble of their own (Missing, PermissionDenied, Busy) in
  // OpenFailure, so new errors of those kinds belong there.
  TestResult LinkFailure(const platform::LinkResult& r, const std::string& shown, const std::string& target) {
    switch (r.error) {
      case LinkError::Stopped:
        return Finish(result_, TestOutcome::Stopped, {shown});
      // A refused connection is an answer from the network, so the address and TCP port come from
      // the settings and not from `target`.
      case LinkError::Refused:
        return Finish(result_, TestOutcome::Refused,
                      {shown, settings_.TCPIPAddress, std::to_string(settings_.TCPIPPort)});
      case LinkError::Unreachable:
        return Finish(result_, TestOutcome::Unreachable, {shown, target, r.detail});
      case LinkError::Silent:
        return Finish(result_, TestOutcome::Silent, {shown, target, std::to_string(options_.timeoutMs)});
      case LinkError::NotADevice:
        return Finish(result_, TestOutcome::NotADevice, {shown, target});
      case LinkError::SettingRefused:
        return Finish(result_, TestOutcome::SettingRefused, {shown, RefusedSetting(r.detail), r.detail});
      default:
        return Finish(result_, TestOutcome::Failed, {shown, r.detail});
    }
  }

  // ---- serial and parallel ports

  TestResult TestLocalPort() {
    const std::string& shown = settings_.Line;
    const std::string root = platform::PortsRoot();
    const check::PortState state = check::InspectPort(shown, platform::ListPorts(), root);
    // What stops the port before it is opened is the outcome.
    if (state.Blocked()) return FromTrouble(state.notes.front());
    const bool serial = StartsWithNoCase(settings_.Line, "COM");

    std::string job;
    TestResult ended;
    if (!ChooseJob(job, ended)) return ended;

    std::unique_ptr<platform::Channel> channel;
    const platform::LinkResult opened = serial ? platform::Links().OpenSerial(state.node, LineOf(settings_), channel)
                                               : platform::Links().OpenParallel(state.node, channel);
    // The channel is used only after a successful open; on a failure it may hold nothing, and
    // OpenFailure works from the error and the earlier inspection.
    TestResult r = opened.Ok() ? SendOver(*channel, job, shown) : OpenFailure(opened, state);
    channel.reset();
    // What else was seen explains a port that did not take the job.
    if (!r.Ok()) {
      for (const auto& n : state.notes) {
        // A Held note is left out when the outcome is PortHeld already, since the main note tells
        // the same thing. With another outcome, such as Blocked, it is kept, because another
        // program on the port may be the reason.
        if (!(r.outcome == TestOutcome::PortHeld && n.trouble == check::PortTrouble::Held)) r.also.push_back(NoteOf(n));
      }
    }
    return r;
  }

  // Takes the outcome from kPortOutcomes but the words from the note itself, which already has its
  // values filled in by the port check.
  TestResult FromTrouble(const check::PortNote& note) {
    TestResult r = result_;
    for (const auto& p : kPortOutcomes) {
      if (p.trouble == note.trouble) r.outcome = p.outcome;
    }
    r.note = NoteOf(note);
    return r;
  }

  // The open failed: the system's answer, worded with what was seen of the port.
  TestResult OpenFailure(const platform::LinkResult& opened, const check::PortState& state) {
    const std::string& shown = settings_.Line;
    const std::string& device = state.port.device;
    if (opened.error == LinkError::Missing) {
      return FromTrouble(check::DescribePortTrouble(check::PortTrouble::NodeMissing, {shown, device}));
    }
    if (opened.error == LinkError::PermissionDenied) {
      // The values are port, device, group and user, in that order. An unknown group shows as "?",
      // and an unknown user as $USER, the shell's own variable for the login name.
      return FromTrouble(check::DescribePortTrouble(
          check::PortTrouble::PermissionDenied, {shown, device, state.health.group.empty() ? "?" : state.health.group,
                                                 state.health.user.empty() ? "$USER" : state.health.user}));
    }
    if (opened.error == LinkError::Busy) {
      const platform::NodeHolder holder =
          state.health.holders.empty() ? platform::NodeHolder{0, "?"} : state.health.holders[0];
      return FromTrouble(check::DescribePortTrouble(
          check::PortTrouble::Held,
          {shown, device, holder.program, holder.pid > 0 ? std::to_string(holder.pid) : "?"}));
    }
    return LinkFailure(opened, shown, device);
  }

  // ---- the network

  TestResult TestTcp() {
    const std::string shown = settings_.Line + " " + settings_.TCPIPAddress + ":" + std::to_string(settings_.TCPIPPort);
    // From here on the result names the address and TCP port too, not just the kind of port.
    result_.port = shown;
    // Checked before any question or connection. TCP ports run from 1 to 65535, so 0 and 65536
    // both end as NoPort.
    if (settings_.TCPIPAddress.empty() || settings_.TCPIPPort < 1 || settings_.TCPIPPort > 65535) {
      return Finish(result_, TestOutcome::NoPort, {shown});
    }
    std::string job;
    TestResult ended;
    if (!ChooseJob(job, ended)) return ended;
    std::unique_ptr<platform::Channel> channel;
    // Connecting and sending share deadline_: with a timeout of 5000 ms and a connect that takes
    // 1200, at most 3800 remain for the send.
    const platform::LinkResult connected =
        platform::Links().ConnectTcp(settings_.TCPIPAddress, settings_.TCPIPPort, deadline_, options_.cancel, channel);
    if (!connected.Ok()) return LinkFailure(connected, shown, settings_.TCPIPAddress);
    return SendOver(*channel, job, shown);
  }

  // ---- a file

  // The file target is probed, never written: it may hold a job of the user's.
  TestResult TestFile() {
    const std::string& target = settings_.TargetDescription;
    // Just an absolute path names a fixed file that can be probed; an empty target or any other
    // text ends the test without touching the disk.
    if (target.empty() || target[0] != '/') return Finish(result_, TestOutcome::NothingToTest, {settings_.Line});
    const auto path = text::Cp1252ToUtf8(target);
    // The probe gets the path in UTF-8, while the messages keep the target as stored, in
    // Windows-1252 like the other values.
    const platform::LinkResult probe = platform::ProbeFileTarget(path);
    if (!probe.Ok()) {
      // A probe that fails without giving a reason is told as "not a file", so that the brackets
      // in the message are not left empty.
      return Finish(result_, TestOutcome::FileRefused,
                    {settings_.Line, target, probe.detail.empty() ? "not a file" : probe.detail});
    }
    return Finish(result_, TestOutcome::FileWritable, {settings_.Line, target});
  }

  // ---- a printer

  TestResult TestPrinter() {
    const std::string& printer = settings_.CDriver;
    result_.port = printer;
    std::string page;
    // Without `plot` the page stays empty and no question is asked; the tester is then called for
    // the printer's state, and PrinterReady says that nothing was printed.
    if (options_.plot) {
      platform::Question q;
      q.text = Asked(SHOWN_TEXT("Core", "Print a test page on %1?"), {printer});
      q.caption = device_.Queue;
      q.buttons = platform::Buttons::YesNo;
      q.icon = platform::Icon::Question;
      q.defaultAnswer = platform::Answer::No;
      if (options_.prompter == nullptr || options_.prompter->Ask(q) != platform::Answer::Yes) {
        return Finish(result_, TestOutcome::Declined, {printer});
      }
      // The page is UTF-8, and so is the size reported for it: a name with one "ü" counts two
      // bytes for that letter.
      page = "Outrig test page\n\nDevice: " + text::Cp1252ToUtf8(device_.Queue) +
             "\nPrinter: " + text::Cp1252ToUtf8(printer) + "\n";
    }
    const platform::PrintTester tester = platform::InstalledPrintTester();
    // A build or a program without a print tester installed ends here, since a null tester cannot
    // be called.
    if (tester == nullptr) return Finish(result_, TestOutcome::Failed, {printer, "no print support"});
    const platform::PrintTest t = tester(text::Cp1252ToUtf8(printer), page, deadline_, options_.cancel);
    using State = platform::PrintTest::State;
    switch (t.state) {
      case State::Ready:
        return Finish(result_, TestOutcome::PrinterReady, {printer});
      case State::Printed:
        result_.sent = page;
        // As in SendOver, the page is put in result_ before Finish copies it.
        return Finish(result_, TestOutcome::Sent,
                      {printer, std::to_string(page.size()), std::to_string(ElapsedMs(start_))});
      case State::Missing:
        return Finish(result_, TestOutcome::PrinterMissing, {printer});
      case State::Stopped:
        return Finish(result_, TestOutcome::PrinterStopped, {printer, t.detail});
      case State::JobFailed:
        return Finish(result_, TestOutcome::PrintFailed, {printer, std::to_string(t.job), t.detail});
      case State::TimedOut:
        return Finish(result_, TestOutcome::TimedOut, {printer, std::to_string(options_.timeoutMs)});
      case State::Silent:
        return Finish(result_, TestOutcome::PrintSystemSilent, {printer, std::to_string(options_.timeoutMs)});
      case State::Cancelled:
        return Finish(result_, TestOutcome::Stopped, {printer});
      case State::NoAnswer:
      case State::Unsupported:
        break;
    }
    // Reached by NoAnswer and Unsupported, which have no wording of their own; the tester's detail
    // is the reason shown.
    return Finish(result_, TestOutcome::Failed, {printer, t.detail});
  }

  // ---- a nesting job

  TestResult TestNesting() {
    const std::string& shown = device_.Queue;
    result_.port = settings_.Line;
    struct Folder {
      const std::string& value;
      TestOutcome missing;
    };
    // Despite its name, OUTPUT is reported as the folder of the marker files, and NESTINGOUTPUT as
    // the folder for the nested files. They are checked in this order and the first trouble ends
    // the test.
    for (const Folder& f : {Folder{settings_.OUTPUT, TestOutcome::NestingInputMissing},
                            Folder{settings_.NESTINGOUTPUT, TestOutcome::NestingOutputMissing}}) {
      const std::string path = text::Cp1252ToUtf8(f.value);
      struct stat st {};
      // Dispatch comes here when either folder is set, so the other can be empty; that counts as
      // missing. stat follows links, so a link to a folder passes and a plain file does not.
      if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Finish(result_, f.missing, {shown, f.value});
      }
      // Making a file in a folder takes both the write and the search permission, so write alone
      // is not enough.
      if (::access(path.c_str(), W_OK | X_OK) != 0) {
        return Finish(result_, TestOutcome::NestingFolderReadOnly, {shown, f.value, std::strerror(errno)});
      }
    }
    const std::string program = NestingProgram();
    if (!Runnable(program)) return Finish(result_, TestOutcome::ProgramMissing, {shown, program});
    return Finish(result_, TestOutcome::NestingReady, {shown, program});
  }

  // The nesting job's server is the program that runs the module.
  std::string NestingProgram() const { return device_.CustomServer.empty() ? "outrig" : device_.CustomServer; }

  static bool Runnable(const std::string& program) {
    // A name with a slash is a path and is not searched for on the PATH, as a shell does it.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    // The bound includes the end of the string so that an empty last entry counts. "/usr/bin:" has
    // 9 characters: the first turn looks in /usr/bin, the second starts at 9, finds an empty entry
    // and looks in the current folder; then `from` is 10 and the loop ends. A PATH that is set but
    // empty gets one turn, in the current folder.
    while (from <= dirs.size()) {
      const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
      const std::string dir = dirs.substr(from, colon - from);
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
      struct stat st {};
      // A folder can carry the execute permission too, so the candidate must also be a regular
      // file.
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
        return true;
      from = colon + 1;
    }
    return false;
  }

  const DeviceEntry& device_;
  const CommSettings& settings_;
  const TestOptions& options_;
  // Must stay declared before deadline_: members are initialised in the order of declaration, and
  // the deadline is computed from the start.
  Clock::time_point start_;
  Clock::time_point deadline_;
  // Shared by the routes as the base of each answer. Just the port and the bytes sent are written
  // to it; outcomes and notes go into the copies.
  TestResult result_;
};

}  // namespace

// An empty string means there is nothing to send: the protocol is unknown, has no harmless
// command, or has no plot when one is asked for.
std::string TestJob(const std::string& cdriver, bool plot, const std::string& name) {
  const ProtocolJob* protocol = JobOf(cdriver);
  if (protocol == nullptr) return {};
  if (!plot) return protocol->harmless;
  if (!protocol->plot) return {};
  const std::string s = std::to_string(kSquareUnits);
  // The square runs PD1200,0,1200,1200,0,1200,0,0 from the origin. The label starts at 0,1400,
  // which is 200 units or 5 mm above it, in characters 0.3 by 0.4 cm. The 0x03 ends the label;
  // without it the plotter would write the closing commands as text. These lift the pen, return to
  // the origin and put the pen away.
  return "IN;SP1;PU0,0;PD" + s + ",0," + s + "," + s + ",0," + s + ",0,0;PU0," + std::to_string(kSquareUnits + 200) +
         ";SI0.3,0.4;LB" + LabelText(name) + "\x03;PU0,0;SP0;";
}

TestResult TestDevice(const DeviceEntry& device, const CommSettings& settings, const TestOptions& options) {
  return Tester(device, settings, options).Run();
}

// The port outcomes are looked up first, because TextOf would give them the id of Failed. Ids are
// not unique: Ready, FileWritable and NestingReady all give "ready".
const char* OutcomeId(TestOutcome outcome) {
  for (const auto& p : kPortOutcomes) {
    if (p.outcome == outcome) return check::DescribePortTrouble(p.trouble, {}).id;
  }
  return TextOf(outcome).id;
}

// Fills the patterns as they are written, without looking up a translation, and joins the advice
// with " - " when there is some.
std::string EnglishText(const TestNote& note) {
  std::string out = note.message.Filled();
  if (!note.fix.pattern.empty()) out += " - " + note.fix.Filled();
  return out;
}

}  // namespace outrig::manager
