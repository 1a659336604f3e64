#pragma once
// A sysfs-like tree of a test's own with serial ports in it, each a real
// pseudo-terminal: the port's node in the tree is a link to the terminal's
// device side, and the test holds the other side, where it reads what the
// port was sent and the terminal settings it was sent with. Adapters are
// plugged (Plug) and unplugged (Unplug) by making and removing their folders,
// as the kernel does.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace outrig::test {

struct UsbIdentity {
  std::string vendor = "0403", product = "6001", serial, busPath = "1-2", name = "FT232R USB UART";
};

class FakePorts {
 public:
  FakePorts() { std::filesystem::create_directories(root_ / "dev"); }
  ~FakePorts() {
    for (auto& [name, fd] : masters_) ::close(fd);
  }
  FakePorts(const FakePorts&) = delete;
  FakePorts& operator=(const FakePorts&) = delete;

  const std::string& root() const { return root_.path(); }

  // A serial port `tty` ("ttyUSB0", "ttyS0") backed by a new pseudo-terminal;
  // with `usb` its USB adapter's folders too. Returns the terminal's device path.
  std::string Plug(const std::string& tty, const UsbIdentity* usb = nullptr) {
    int master = -1, slave = -1;
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return {};
    // Only the port under test opens the device side: nothing of ours holds it.
    ::close(slave);
    masters_[tty] = master;
    namespace fs = std::filesystem;
    const fs::path cls = fs::path(root_.path()) / "sys/class/tty" / tty;
    fs::create_directories(cls);
    if (usb != nullptr) {
      const fs::path dev = fs::path(root_.path()) / "sys/devices/pci0000:00/usb1" / usb->busPath;
      const fs::path port = dev / (usb->busPath + ":1.0") / tty;
      fs::create_directories(port);
      WriteWholeFile(dev / "idVendor", usb->vendor + "\n");
      WriteWholeFile(dev / "idProduct", usb->product + "\n");
      if (!usb->serial.empty()) WriteWholeFile(dev / "serial", usb->serial + "\n");
      WriteWholeFile(dev / "product", usb->name + "\n");
      fs::create_symlink(port, cls / "device");
    } else {
      fs::create_directories(cls / "device");
      WriteWholeFile(cls / "type", "4\n");
    }
    fs::remove(fs::path(root_.path()) / "dev" / tty);
    fs::create_symlink(name, fs::path(root_.path()) / "dev" / tty);
    return name;
  }

  // The adapter pulled out: its folders and its node go, its terminal closes.
  void Unplug(const std::string& tty) {
    namespace fs = std::filesystem;
    const fs::path cls = fs::path(root_.path()) / "sys/class/tty" / tty;
    std::error_code ec;
    if (fs::is_symlink(cls / "device", ec)) {
      // The USB device's folder: two up from its port's.
      fs::remove_all(fs::canonical(cls / "device", ec).parent_path().parent_path(), ec);
    }
    fs::remove_all(cls);
    fs::remove(fs::path(root_.path()) / "dev" / tty);
    if (auto it = masters_.find(tty); it != masters_.end()) {
      ::close(it->second);
      masters_.erase(it);
    }
  }

  // The node a port of the tree is opened as.
  std::string Node(const std::string& tty) const { return root_ / ("dev/" + tty); }

  // The device's side of the terminal.
  int Master(const std::string& tty) const { return masters_.at(tty); }

  // The terminal settings the device side sees.
  termios SettingsSeen(const std::string& tty) const {
    termios t{};
    ::tcgetattr(Master(tty), &t);
    return t;
  }

  // What arrived, read until nothing more comes for a moment.
  std::string Arrived(const std::string& tty, int quietMs = 100) const {
    std::string out;
    const int fd = Master(tty);
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, quietMs) <= 0 || (p.revents & POLLIN) == 0) break;
      char buffer[512];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  TempFolder root_;
  std::map<std::string, int> masters_;
};

}  // namespace outrig::test
