#pragma once
// The spooler configuration file the INI benchmarks work on: a [General]
// section and 1,000 device sections of 20 keys each, about 617 KB, with the
// keys and values a spooler's device sections hold (queue folders, drivers,
// serial and network settings), CRLF line endings.

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "config/ini/ini_document.h"

namespace outrig::bench {

inline constexpr int kSections = 1000;
inline constexpr int kKeys = 20;

inline constexpr std::array<std::string_view, kKeys> kKeyNames = {
    "Type",   "DBFolder", "DBFolderRemote", "DriverName", "MachineModel",      "Server", "CDriver",
    "Line",   "Baud",     "Parity",         "DataBits",   "StopBits",          "EXE",    "NESTINGOUTPUT",
    "CtsRts", "XonXoff",  "TCPIPAddress",   "TCPIPPort",  "TargetDescription", "OUTPUT"};

inline std::string ComputerName(int s) { return "PC" + std::to_string(s % 7); }
inline std::string QueueName(int s) {
  static constexpr std::array<std::string_view, 4> kinds = {"Cutter", "Plotter", "Printer", "Engraver"};
  return std::string(kinds[static_cast<std::size_t>(s % 4)]) + std::to_string(s);
}
inline std::string SectionName(int s) { return "\\\\" + ComputerName(s) + "\\" + QueueName(s); }
inline std::string KeyName(int k) { return std::string(kKeyNames[static_cast<std::size_t>(k)]); }

// The value of key `k` in device section `s`.
inline std::string Value(int s, int k) {
  static constexpr std::array<std::string_view, 4> types = {"Plot", "Plot", "Print", "Engrave"};
  static constexpr std::array<std::string_view, 4> drivers = {"Gerber", "Others", "Lectra", "VantJet"};
  static constexpr std::array<std::string_view, 4> models = {"DesignMaster 7250 Series II", "HP DesignJet T1700",
                                                             "Vector FX 2500 MP", "VantJet Pro 1624 Engraver"};
  static constexpr std::array<std::string_view, 4> servers = {"Ferrow.exe", "KORVAL.EXE", "Tamsin.exe", "Quell.exe"};
  const std::size_t kind = static_cast<std::size_t>(s % 4);
  const std::string queue = QueueName(s);
  const std::string folder = "/home/operator/.local/share/Vantrel/Zeq/Queue/" + queue;
  const bool serial = s % 3 != 0;
  const std::string port = serial ? "COM" + std::to_string(1 + s % 4) + ":" : "LAN:";
  switch (k) {
    case 0:
      return std::string(types[kind]);
    case 1:
      return folder;
    case 2:
      return "\\\\" + ComputerName(s) + "\\" + queue;
    case 3:
      return std::string(drivers[kind]);
    case 4:
      return std::string(models[kind]);
    case 5:
      return std::string(servers[kind]);
    case 6:
      return serial ? "Serial.cdr" : "TcpIp.cdr";
    case 7:
      return port;
    case 8:
      return s % 2 ? "9600" : "19200";
    case 9:
      return "NONE";
    case 10:
      return "8";
    case 11:
      return "1";
    case 12:
      return "/opt/vantrel/spooler/bin/" + std::string(servers[kind]);
    case 13:
      return folder + "/Nesting/last nest.plt";
    case 14:
      return "FALSE";
    case 15:
      return "TRUE";
    case 16:
      return "192.168." + std::to_string(s % 250) + "." + std::to_string(10 + s % 240);
    case 17:
      return "9100";
    case 18:
      return queue + " on " + port;
    default:
      return folder + "/Output/last job.plt";
  }
}

inline std::string SpoolerFile() {
  std::string text =
      "[General]\r\nDoneLength=10\r\nRefreshPeriod=5\r\nLaunchPeriod=10\r\nRunMinimized=0\r\n"
      "LastComputerQueue=\r\nUnitsType=0\r\nProductName=XJV\r\nLocaleLanguageAbbrev=ENU\r\n";
  text.reserve(640 * 1024);
  for (int s = 0; s < kSections; ++s) {
    text += "[" + SectionName(s) + "]\r\n";
    for (int k = 0; k < kKeys; ++k) text += KeyName(k) + "=" + Value(s, k) + "\r\n";
  }
  return text;
}

// Times a piece of work against one parse of the file made beside it in
// the same iteration, so that both see the same load of the machine: the
// ratio (counter "parses") is the work's cost in parses of the file.
class ParseRatio {
 public:
  explicit ParseRatio(std::string bytes) : bytes_(std::move(bytes)) {}
  // Call while the benchmark's timing is paused. The parse timed is the
  // second of two, as ParseFile's are: the first one's memory is reused.
  void Parse() {
    {
      ini::Document warm = ini::Document::Parse(bytes_);
      benchmark::DoNotOptimize(warm);
    }
    const auto start = std::chrono::steady_clock::now();
    {
      ini::Document doc = ini::Document::Parse(bytes_);
      benchmark::DoNotOptimize(doc);
    }
    parse_ += std::chrono::steady_clock::now() - start;
  }
  void StartWork() { workStart_ = std::chrono::steady_clock::now(); }
  void EndWork() { work_ += std::chrono::steady_clock::now() - workStart_; }
  double Parses() const { return parse_.count() > 0 ? static_cast<double>(work_.count()) / parse_.count() : 0; }

 private:
  std::string bytes_;
  std::chrono::steady_clock::duration parse_{}, work_{};
  std::chrono::steady_clock::time_point workStart_;
};

// Sets the file's time stamps to a fixed moment long past.
inline void MakeOld(const std::string& path) {
  struct timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace outrig::bench
