#pragma once
// A WS-Discovery responder on this computer's loopback, for tests and
// benchmarks: it answers Probes and Resolves sent to its UDP port and the
// metadata Gets sent to its HTTP port, for the computers it is told of, each
// well or in one of the ways a careless or hostile responder would.
// Multicast does not work on loopback, so the finder under test sends its
// Probe to ProbeAddress() instead.

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace outrig::test {

// The prefixes a WS-Discovery envelope's elements use, as an envelope's
// opening tag declares them.
inline constexpr char kWsdNamespaces[] =
    "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
    "xmlns:wsd=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
    "xmlns:wsdp=\"http://schemas.xmlsoap.org/ws/2006/02/devprof\" "
    "xmlns:pub=\"http://schemas.microsoft.com/windows/pub/2005/07\" "
    "xmlns:wsx=\"http://schemas.xmlsoap.org/ws/2004/09/mex\"";

class WsdResponder {
 public:
  enum class Metadata {
    Good,         // "NAME/Workgroup:GROUP"
    Oversized,    // a body larger than any answer may be
    Malformed,    // not well-formed
    EntityLaden,  // a document type with nested entities
    WrongId,      // relates to another message
    Silent,       // the connection is taken and never answered
  };
  enum class Probe {
    Good,         // a ProbeMatch with its XAddrs
    NoXAddrs,     // a ProbeMatch without them: found only through a Resolve
    WrongId,      // the ProbeMatch relates to another message
    Malformed,    // the datagram is cut short
    EntityLaden,  // the datagram declares entities
    Printer,      // a device that is no computer
  };
  struct Computer {
    std::string name;
    std::string group;
    Probe probe = Probe::Good;
    Metadata metadata = Metadata::Good;
  };

  explicit WsdResponder(std::vector<Computer> computers);
  ~WsdResponder();
  WsdResponder(const WsdResponder&) = delete;
  WsdResponder& operator=(const WsdResponder&) = delete;

  bool ok() const { return udp_ >= 0 && http_ >= 0; }
  sockaddr_storage ProbeAddress() const;
  int metadataRequests() const { return requests_.load(); }

 private:
  void Loop();
  void OnDatagram(const std::string& text, const sockaddr_storage& from);
  std::string Answer(std::size_t index, const std::string& messageId) const;

  std::vector<Computer> computers_;
  std::vector<std::string> endpoints_;
  int udp_ = -1;
  int http_ = -1;
  int udpPort_ = 0;
  int httpPort_ = 0;
  int wake_[2] = {-1, -1};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace outrig::test
