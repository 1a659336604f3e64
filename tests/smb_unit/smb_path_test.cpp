#include "platform/network/smb_path.h"

#include <gtest/gtest.h>

namespace outrig::platform {
namespace {

struct UrlCase {
  const char* path;
  const char* url;  // nullptr: not a usable network path
};

TEST(SmbPath, NetworkPathsBecomeEncodedUrls) {
  const UrlCase cases[] = {
      {"\\\\PC7\\ZEQ\\Zeq.ini", "smb://PC7/ZEQ/Zeq.ini"},
      {"\\\\PC7\\ZEQ", "smb://PC7/ZEQ"},
      {"\\\\PC7\\ZEQ\\", "smb://PC7/ZEQ"},
      {"\\\\PC7", "smb://PC7"},
      {"\\\\PC7\\ZEQ\\Queue\\Plot 1\\job.plt", "smb://PC7/ZEQ/Queue/Plot%201/job.plt"},
      {"\\\\PC7/ZEQ/Zeq.ini", "smb://PC7/ZEQ/Zeq.ini"},
      // Characters that libsmbclient would read as URL syntax stay names.
      {"\\\\user:pw@PC7\\ZEQ\\a.ini", "smb://user%3Apw%40PC7/ZEQ/a.ini"},
      {"\\\\PC7\\Z%41Q\\a;b#c?.ini", "smb://PC7/Z%2541Q/a%3Bb%23c%3F.ini"},
      // Windows-1252 bytes go out as UTF-8: e-acute, the euro sign.
      {"\\\\PC7\\ZEQ\\caf\xE9\x80.ini", "smb://PC7/ZEQ/caf%C3%A9%E2%82%AC.ini"},
      {"\\\\", nullptr},
      {"\\\\\\ZEQ", nullptr},
      {"\\\\PC7\\\\Zeq.ini", nullptr},
      {"\\\\PC7\\ZEQ\\..\\etc", nullptr},
      {"\\\\PC7\\.\\Zeq.ini", nullptr},
      {"\\\\PC7\\ZEQ\\a\nb", nullptr},
      {"/home/user/Zeq.ini", nullptr},
      {"\\PC7\\ZEQ", nullptr},
  };
  // Encoding must not be mistaken for decoding: the share Z%41Q becomes Z%2541Q, since its percent
  // sign is itself encoded as %25. Left as it was, it would decode to ZAQ, another share.
  for (const auto& c : cases) {
    const auto where = ParseNetworkPath(c.path);
    if (!c.url) {
      EXPECT_FALSE(where.has_value()) << "path " << c.path;
      continue;
    }
    // ASSERT leaves the test here, because the next line dereferences the optional and must not do
    // so when it is empty.
    ASSERT_TRUE(where.has_value()) << "path " << c.path;
    EXPECT_EQ(SmbUrl(*where), c.url) << "path " << c.path;
  }
}

TEST(SmbPath, PartsOfAPath) {
  const auto where = ParseNetworkPath("\\\\PC7\\ZEQ\\Queue\\Zeq.ini");
  ASSERT_TRUE(where);
  EXPECT_EQ(where->server, "PC7");
  EXPECT_EQ(where->share, "ZEQ");
  // The rest keeps its backslashes; they turn into slashes only when SmbUrl builds the URL.
  EXPECT_EQ(where->rest, "Queue\\Zeq.ini");
  EXPECT_EQ(SmbWorkgroupUrl("ZEQTEST"), "smb://ZEQTEST");
  EXPECT_EQ(SmbWorkgroupUrl("MY GROUP"), "smb://MY%20GROUP");
  EXPECT_EQ(SmbUrl(SmbLocation{}), "smb://");
}

}  // namespace
}  // namespace outrig::platform
