// A USB adapter keeps its port name across unplugging, replugging in another
// order or another socket, and restarts: a fake device tree is plugged and
// unplugged as the kernel does, and the user's port map is a file of the
// test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ports/port_map.h"
#include "platform/ports/ports.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

class StablePortNames : public ::testing::Test {
 protected:
  // "COM1:=/dev/ttyUSB0" for each port but FILE:.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& p : platform::ListPorts(ports_.root()).ports) {
      if (p.name != "FILE:") out.push_back(p.name + "=" + p.device);
    }
    return out;
  }
  static UsbIdentity Adapter(const std::string& serial, const std::string& bus) {
    UsbIdentity u;
    u.serial = serial;
    u.busPath = bus;
    return u;
  }

  TempFolder config_;
  ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path()};
  FakePorts ports_;
};

TEST_F(StablePortNames, AnAdapterKeepsItsNameWhateverTheOrderItComesBackIn) {
  const UsbIdentity a = Adapter("A5XK3RJP", "1-2"), b = Adapter("B7QZ01", "1-3");
  ports_.Plug("ttyUSB0", &a);
  ports_.Plug("ttyUSB1", &b);
  EXPECT_EQ(Names(), (std::vector<std::string>{"COM1:=/dev/ttyUSB0", "COM2:=/dev/ttyUSB1"}));

  // Both out, then back in the other order and in each other's sockets: the
  // kernel numbers them the other way round; the names follow the adapters.
  ports_.Unplug("ttyUSB0");
  ports_.Unplug("ttyUSB1");
  EXPECT_EQ(Names(), std::vector<std::string>{});
  const UsbIdentity b2 = Adapter("B7QZ01", "1-2"), a2 = Adapter("A5XK3RJP", "1-3");
  ports_.Plug("ttyUSB0", &b2);
  ports_.Plug("ttyUSB1", &a2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"COM1:=/dev/ttyUSB1", "COM2:=/dev/ttyUSB0"}));

  // A new adapter while one is out does not take the absent one's name.
  ports_.Unplug("ttyUSB1");
  const UsbIdentity c = Adapter("C0FFEE", "1-4");
  ports_.Plug("ttyUSB1", &c);
  EXPECT_EQ(Names(), (std::vector<std::string>{"COM2:=/dev/ttyUSB0", "COM3:=/dev/ttyUSB1"}));
  const platform::PortList list = platform::ListPorts(ports_.root());
  ASSERT_EQ(list.unplugged.size(), 1u);
  EXPECT_EQ(list.unplugged[0].name, "COM1:");
  EXPECT_EQ(platform::DescribeUnplugged(list.unplugged[0]).Filled(),
            "USB serial adapter FT232R USB UART, serial A5XK3RJP");

  // The map is the user's own file, one line per adapter.
  EXPECT_EQ(ReadWholeFile(config_ / "outrig/ports").substr(ReadWholeFile(config_ / "outrig/ports").find('\n') + 1),
            "COM1:\tusb:0403:6001:serial:A5XK3RJP\tFT232R USB UART\n"
            "COM2:\tusb:0403:6001:serial:B7QZ01\tFT232R USB UART\n"
            "COM3:\tusb:0403:6001:serial:C0FFEE\tFT232R USB UART\n");
}

TEST_F(StablePortNames, WithoutASerialNumberTheSocketIsTheIdentity) {
  const UsbIdentity first = Adapter("", "1-2"), second = Adapter("", "1-3");
  ports_.Plug("ttyUSB0", &first);
  ports_.Plug("ttyUSB1", &second);
  EXPECT_EQ(Names(), (std::vector<std::string>{"COM1:=/dev/ttyUSB0", "COM2:=/dev/ttyUSB1"}));
  ports_.Unplug("ttyUSB0");
  ports_.Unplug("ttyUSB1");
  // Back in the same sockets, found the other way round.
  ports_.Plug("ttyUSB0", &second);
  ports_.Plug("ttyUSB1", &first);
  EXPECT_EQ(Names(), (std::vector<std::string>{"COM1:=/dev/ttyUSB1", "COM2:=/dev/ttyUSB0"}));
  const auto ports = platform::ListPorts(ports_.root()).ports;
  EXPECT_EQ(ports[0].what.Filled(), "USB serial adapter FT232R USB UART at USB port 1-2");
}

TEST_F(StablePortNames, LegacySlotsKeepTheirNumbersAndDescriptionsSayWhatAPortIs) {
  const UsbIdentity a = Adapter("A5XK3RJP", "1-2");
  ports_.Plug("ttyS0");
  ports_.Plug("ttyUSB0", &a);
  const auto ports = platform::ListPorts(ports_.root()).ports;
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].name, "COM1:");
  EXPECT_EQ(ports[0].what.Filled(), "serial port");
  EXPECT_EQ(ports[1].name, "COM2:");
  EXPECT_EQ(ports[1].what.Filled(), "USB serial adapter FT232R USB UART, serial A5XK3RJP");
  EXPECT_EQ(ports[2].name, "FILE:");
}

// A map that cannot be written is said, and the names are still given.
TEST_F(StablePortNames, AMapThatCannotBeWrittenIsSaid) {
  WriteWholeFile(config_ / "outrig", "a file where the folder should be");
  const UsbIdentity a = Adapter("A5XK3RJP", "1-2");
  ports_.Plug("ttyUSB0", &a);
  const platform::PortList list = platform::ListPorts(ports_.root());
  EXPECT_EQ(list.ports.at(0).name, "COM1:");
  EXPECT_NE(list.mapProblem.find(config_ / "outrig/ports"), std::string::npos) << list.mapProblem;
}

TEST(PortMap, LinesThatDoNotReadAreLeftOut) {
  TempFolder dir;
  WriteWholeFile(dir / "ports",
                 "# comment\nCOM3:\tusb:1:2:serial:X\tThing\nbroken line\nCOM3:\tusb:9:9:serial:Y\tTwice\n"
                 "COM4:\tusb:1:2:serial:X\tSame adapter again\n\nLPT2:\tusb:3:4:bus:1-1\t\n");
  const platform::PortMap map = platform::PortMap::Load(dir / "ports");
  ASSERT_EQ(map.Entries().size(), 2u);
  EXPECT_EQ(map.ByName("COM3:")->product, "Thing");
  EXPECT_EQ(map.ByIdentity("usb:3:4:bus:1-1")->name, "LPT2:");
  EXPECT_EQ(map.Save(dir / "ports"), "");
  EXPECT_EQ(platform::PortMap::Load(dir / "ports").Entries().size(), 2u);
}

}  // namespace
}  // namespace outrig::test
