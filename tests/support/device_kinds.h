#pragma once
// One local device of every kind as the spooler file stores it, for the tests
// that open a device and leave it unchanged: a serial line, a parallel port,
// FILE:, TCP/IP, Ethernet to Parallel, SCSI, a nesting job and a LAN printer.

#include <string>
#include <vector>

namespace outrig::test {

struct DeviceOfKind {
  const char* what;
  const char* kind;      // the registry kind that lists it
  std::string line;      // its Line
  std::string section;   // the whole device section, Line included
  bool nesting = false;  // a nesting job
  int protocol = 0;      // the protocol the page shows for it
  bool printer = false;  // needs the print server's queue "Office"

  // A spooler file of TESTPC holding this device as "D" and a foreign
  // section that no operation knows.
  std::string File() const {
    return "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nD=D on " + line + "\r\n[Foreign]\r\nKept=yes\r\n" + section;
  }
};

inline std::vector<DeviceOfKind> DevicesOfEveryKind() {
  const std::string serial =
      "Baud=19200\r\nParity=Even\r\nDataBits=7\r\nStopBits=2\r\nDtr=TRUE\r\nRts=FALSE\r\nCtsRts=TRUE\r\nXonXoff="
      "FALSE\r\n";
  const std::string noNesting = "OUTPUT=\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=\r\nTIME=\r\n";
  const std::string nesting =
      "OUTPUT=/jobs/in/\r\nNESTINGOUTPUT=/jobs/out/\r\nEXE=*.mrk\r\nALGO=TesselPro\r\nTIME=5\r\n";
  auto device = [](const std::string& type, const std::string& model, const std::string& server,
                   const std::string& line, const std::string& rest) {
    return "[\\\\TESTPC\\D]\r\nType=" + type + "\r\nDBFolder=/q/D\r\nDriverName=" + model +
           "\r\nMachineModel=" + (model == "Others" ? std::string("Plotters") : model) + "\r\nServer=" + server +
           "\r\nLine=" + line + "\r\n" + rest;
  };
  const std::string plain = "CDriver=HPGL-LIN\r\n" + noNesting;
  return {
      {"serial", "Plot", "COM2:", device("Plot", "Others", "KORVAL.EXE", "COM2:", plain + serial)},
      {"serial gerber", "Plot",
       "COM1:", device("Plot", "Gerber", "Ferrow.exe", "COM1:", "CDriver=Gerber\r\n" + noNesting + serial), false, 1},
      {"parallel vantjet", "Plot",
       "LPT1:", device("Plot", "VantJet", "KORVAL.EXE", "LPT1:", "CDriver=VantJet\r\n" + noNesting + serial), false, 3},
      {"file", "Plot", "FILE:",
       device("Plot", "Others", "KORVAL.EXE", "FILE:", plain + "TargetDescription=/out/plot.plt\r\n" + serial)},
      {"tcp/ip", "Plot", "TCP/IP",
       device("Plot", "Others", "KORVAL.EXE", "TCP/IP",
              plain + "TCPIPAddress=10.1.2.3\r\nTCPIPPort=9100\r\nXonXoff=TRUE\r\n")},
      {"ethernet to parallel", "Plot", "Ethernet to Parallel",
       device("Plot", "Others", "KORVAL.EXE", "Ethernet to Parallel",
              plain + "TCPIPAddress=10.1.2.4\r\nTCPIPPort=515\r\n")},
      {"scsi", "Plot", "SCSI",
       device("Plot", "Others", "KORVAL.EXE", "SCSI",
              plain + "SCSIAutoScan=TRUE\r\nSCSIAdapterNum=1\r\nSCSIPrinterID=4\r\n")},
      {"nesting job", "Plot", "TESTPC",
       device("Plot", "Others", "outrig", "TESTPC", "CDriver=HPGL-LIN\r\n" + nesting + serial), true},
      {"lan printer", "Print", "COM1:",
       device("Print", "LAN Printer", "KORVAL.EXE", "COM1:", "CDriver=Office\r\n" + noNesting), false, 4, true},
  };
}

}  // namespace outrig::test
