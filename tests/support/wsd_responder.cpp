#include "tests/support/wsd_responder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <map>

namespace outrig::test {
namespace {

// Gives the text between the first `open` and the next `close` after it, or nothing if either is
// missing. This is a plain search, not XML parsing, so a client must spell its prefixes as the
// tags searched for do.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const auto a = text.find(open);
  if (a == std::string::npos) return "";
  const auto b = text.find(close, a + open.size());
  if (b == std::string::npos) return "";
  return text.substr(a + open.size(), b - a - open.size());
}

// `prolog` goes between the XML declaration and the root element, where a document type has to
// stand.
std::string Envelope(const std::string& action, const std::string& relatesTo, const std::string& body,
                     const std::string& prolog = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + prolog + "<soap:Envelope " + kWsdNamespaces +
         "><soap:Header><wsa:Action>" + action +
         "</wsa:Action><wsa:MessageID>urn:uuid:answer</wsa:MessageID>"
         "<wsa:RelatesTo>" +
         relatesTo + "</wsa:RelatesTo></soap:Header><soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// Each of b, c and d is ten of the one before, so a single &d; expands to 1000 times the text of
// a.
constexpr char kLaughs[] =
    "<!DOCTYPE soap:Envelope [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>";

// The state of one accepted TCP connection. `in` collects the request until it is whole; then
// `answered` turns the connection from reading to writing `out`, of which `sent` bytes are gone.
// `silent` keeps it open without an answer.
struct Connection {
  std::string in;
  std::string out;
  std::size_t sent = 0;
  bool answered = false;
  bool silent = false;
};

}  // namespace

WsdResponder::WsdResponder(std::vector<Computer> computers) : computers_(std::move(computers)) {
  for (std::size_t i = 0; i < computers_.size(); ++i) {
    char id[64];
    // The index becomes twelve hex digits: computer 10 ends in 00000000000a. The 45 characters fit
    // the array.
    std::snprintf(id, sizeof id, "urn:uuid:00000000-0000-4000-8000-%012zx", i);
    endpoints_.push_back(id);
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  http_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // Port 0 in `a` lets the system pick free ports, so several responders can run at once;
  // getsockname then tells which they are.
  if (udp_ < 0 || http_ < 0 || ::bind(udp_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::bind(http_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(http_, 1024) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    if (udp_ >= 0) ::close(udp_);
    if (http_ >= 0) ::close(http_);
    // Makes ok() false. The thread is not started, so the destructor has nothing to join.
    udp_ = http_ = -1;
    return;
  }
  ::getsockname(udp_, reinterpret_cast<sockaddr*>(&a), &len);
  udpPort_ = ntohs(a.sin_port);
  len = sizeof a;
  ::getsockname(http_, reinterpret_cast<sockaddr*>(&a), &len);
  httpPort_ = ntohs(a.sin_port);
  // One Probe sets off a burst of datagrams, one for each computer. This asks for room to queue
  // them; the system may grant less.
  const int big = 4 << 20;
  ::setsockopt(udp_, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  // Started last, since Loop uses the sockets, ports and endpoints set up above.
  thread_ = std::thread([this] { Loop(); });
}

WsdResponder::~WsdResponder() {
  if (thread_.joinable()) {
    const char x = 'q';
    // The byte makes poll return at once instead of at its time-out.
    [[maybe_unused]] const auto n = ::write(wake_[1], &x, 1);
    thread_.join();
  }
  // Closed after the join, because Loop uses these descriptors until it returns.
  for (int fd : {udp_, http_, wake_[0], wake_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

sockaddr_storage WsdResponder::ProbeAddress() const {
  sockaddr_storage s{};
  auto& a = reinterpret_cast<sockaddr_in&>(s);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(udpPort_));
  return s;
}

// Sends one match for each computer, or for a Resolve only that of the computer whose endpoint
// address it names. A datagram that is not a Resolve is taken for a Probe.
void WsdResponder::OnDatagram(const std::string& text, const sockaddr_storage& from) {
  const std::string id = Between(text, "<wsa:MessageID>", "</wsa:MessageID>");
  const bool resolve = text.find("/discovery/Resolve<") != std::string::npos;
  const std::string wanted = resolve ? Between(text, "<wsa:Address>", "</wsa:Address>") : "";
  const std::string xaddrBase = "http://127.0.0.1:" + std::to_string(httpPort_) + "/";
  for (std::size_t i = 0; i < computers_.size(); ++i) {
    const Computer& c = computers_[i];
    if (resolve && endpoints_[i] != wanted) continue;
    const bool withXAddrs = resolve || c.probe != Probe::NoXAddrs;
    const std::string types = c.probe == Probe::Printer ? "wsdp:Device" : "wsdp:Device pub:Computer";
    const std::string item = resolve ? "ResolveMatch" : "ProbeMatch";
    std::string match = "<wsd:" + item + "><wsa:EndpointReference><wsa:Address>" + endpoints_[i] +
                        "</wsa:Address></wsa:EndpointReference><wsd:Types>" + types + "</wsd:Types>";
    if (withXAddrs) match += "<wsd:XAddrs>" + xaddrBase + std::to_string(i) + "</wsd:XAddrs>";
    match += "<wsd:MetadataVersion>1</wsd:MetadataVersion></wsd:" + item + ">";
    const std::string action =
        std::string("http://schemas.xmlsoap.org/ws/2005/04/discovery/") + (resolve ? "ResolveMatches" : "ProbeMatches");
    // WrongId here, and EntityLaden and Malformed below, spoil the answer to a Resolve as well as
    // to a Probe.
    const std::string relatesTo = c.probe == Probe::WrongId ? "urn:uuid:not-yours" : id;
    std::string datagram = Envelope(action, relatesTo, "<wsd:" + item + "es>" + match + "</wsd:" + item + "es>",
                                    c.probe == Probe::EntityLaden ? kLaughs : "");
    // Half the length loses the closing tags, so the XML cannot be well-formed.
    if (c.probe == Probe::Malformed) datagram.resize(datagram.size() / 2);
    ::sendto(udp_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof(sockaddr_in));
  }
}

std::string WsdResponder::Answer(std::size_t index, const std::string& messageId) const {
  const Computer& c = computers_[index];
  const std::string action = "http://schemas.xmlsoap.org/ws/2004/09/transfer/GetResponse";
  auto metadata = [&](const std::string& computerText) {
    return "<wsx:Metadata><wsx:MetadataSection><wsdp:Relationship><wsdp:Host><pub:Computer>" + computerText +
           "</pub:Computer></wsdp:Host></wsdp:Relationship></wsx:MetadataSection></wsx:Metadata>";
  };
  // Name PC1 with group HOME gives "PC1/Workgroup:HOME"; without a group it is "PC1" alone.
  const std::string text = c.name + (c.group.empty() ? "" : "/Workgroup:" + c.group);
  std::string body;
  switch (c.metadata) {
    case Metadata::Good:
      body = Envelope(action, messageId, metadata(text));
      break;
    case Metadata::Oversized:
      // Well-formed and with the right message id, so its size, over 262,144 bytes, is the only
      // defect.
      body = Envelope(action, messageId, metadata(text) + "<x>" + std::string(256 * 1024, 'x') + "</x>");
      break;
    case Metadata::Malformed:
      // The <x> is not closed, so the end tag of soap:Body does not match.
      body = Envelope(action, messageId, metadata(text) + "<x>");
      break;
    case Metadata::EntityLaden:
      body = Envelope(action, messageId, metadata(text + "&d;&d;&d;&d;&d;&d;&d;&d;"), kLaughs);
      break;
    case Metadata::WrongId:
      body = Envelope(action, "urn:uuid:not-yours", metadata(text));
      break;
    // Loop does not ask for an answer in this case; it is here to complete the switch.
    case Metadata::Silent:
      break;
  }
  // The length is that of the body as built, so a spoiled body still arrives as a complete HTTP
  // response.
  return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

void WsdResponder::Loop() {
  std::map<int, Connection> connections;
  // Larger than any UDP datagram can be (under 65,536 bytes), so none is cut on receipt.
  std::string buffer(70000, '\0');
  for (;;) {
    // Rebuilt each round: entries 0 to 2 are fixed, and the connections follow from 3 on.
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {udp_, POLLIN, 0}, {http_, POLLIN, 0}};
    for (auto& [fd, c] : connections) {
      short events = c.answered ? POLLOUT : POLLIN;
      if (c.silent) events = POLLIN;
      fds.push_back({fd, events, 0});
    }
    if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      sockaddr_storage from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(udp_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n > 0) OnDatagram(buffer.substr(0, static_cast<std::size_t>(n)), from);
    }
    if (fds[2].revents & POLLIN) {
      for (;;) {
        // The listener does not block, so accept4 fails once no connection is waiting and ends the
        // inner loop. New connections are polled from the next round on.
        const int fd = ::accept4(http_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        connections[fd] = Connection{};
      }
    }
    for (std::size_t k = 3; k < fds.size(); ++k) {
      const int fd = fds[k].fd;
      auto it = connections.find(fd);
      if (it == connections.end() || !fds[k].revents) continue;
      Connection& c = it->second;
      bool done = false;
      if (!c.answered) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // Zero means the client has closed its side, which is also how a silent connection ends
        // while the loop runs.
        if (n <= 0) {
          done = true;
        } else if (!c.silent) {
          c.in.append(buffer.data(), static_cast<std::size_t>(n));
          const auto head = c.in.find("\r\n\r\n");
          const std::string length = Between(c.in, "Content-Length: ", "\r\n");
          // A request may come in pieces. With the blank line at offset 200 and a Content-Length
          // of 500, it is whole at 704 bytes.
          if (head != std::string::npos && !length.empty() &&
              c.in.size() >= head + 4 + static_cast<std::size_t>(std::stoul(length))) {
            // Counted before the path is looked at, so requests for silent or unknown computers
            // count too.
            ++requests_;
            const std::string path = Between(c.in, "POST /", " HTTP");
            // A missing path becomes an index past the end, which closes the connection without an
            // answer.
            const std::size_t index = path.empty() ? computers_.size() : std::stoul(path);
            if (index >= computers_.size()) {
              done = true;
            } else if (computers_[index].metadata == Metadata::Silent) {
              c.silent = true;
            } else {
              c.out = Answer(index, Between(c.in, "<wsa:MessageID>", "</wsa:MessageID>"));
              c.answered = true;
            }
          }
        }
      } else {
        // A write may take only part of a large answer; the rest goes out when poll next reports
        // room.
        const ssize_t n = ::write(fd, c.out.data() + c.sent, c.out.size() - c.sent);
        if (n <= 0) {
          done = true;
        } else {
          c.sent += static_cast<std::size_t>(n);
          done = c.sent >= c.out.size();
        }
      }
      if (done) {
        ::close(fd);
        // The loop runs over fds, not the map, so erasing here does not disturb it; `c` must not
        // be used afterwards.
        connections.erase(it);
      }
    }
  }
  for (auto& [fd, c] : connections) ::close(fd);
}

}  // namespace outrig::test
