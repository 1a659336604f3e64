#include "platform/smb_path.h"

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
  for (const auto& c : cases) {
    const auto where = ParseNetworkPath(c.path);
    if (!c.url) {
      EXPECT_FALSE(where.has_value()) << "path " << c.path;
      continue;
    }
    ASSERT_TRUE(where.has_value()) << "path " << c.path;
    EXPECT_EQ(SmbUrl(*where), c.url) << "path " << c.path;
  }
}

TEST(SmbPath, PartsOfAPath) {
  const auto where = ParseNetworkPath("\\\\PC7\\ZEQ\\Queue\\Zeq.ini");
  ASSERT_TRUE(where);
  EXPECT_EQ(where->server, "PC7");
  EXPECT_EQ(where->share, "ZEQ");
  EXPECT_EQ(where->rest, "Queue\\Zeq.ini");
  EXPECT_EQ(SmbWorkgroupUrl("ZEQTEST"), "smb://ZEQTEST");
  EXPECT_EQ(SmbWorkgroupUrl("MY GROUP"), "smb://MY%20GROUP");
  EXPECT_EQ(SmbUrl(SmbLocation{}), "smb://");
}

TEST(SmbPath, EveryWindows1252ByteSurvivesTheRoundTrip) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto back = Utf8ToCp1252(Cp1252ToUtf8(byte));
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
  }
}

TEST(SmbPath, Utf8NamesFromTheNetwork) {
  struct Case {
    const char* utf8;
    const char* cp1252;  // nullptr: refused
  };
  const Case cases[] = {
      {"PC7", "PC7"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC", "\x80"},
      {"\xE2\x80\x9C" "q" "\xE2\x80\x9D", "\x93q\x94"},
      {"\xE4\xB8\xAD", nullptr},          // a CJK character: no byte for it
      {"\xF0\x9F\x98\x80", nullptr},      // outside the basic plane
      {"\xC3", nullptr},                  // cut short
      {"\xC0\xAF", nullptr},              // overlong "/"
      {"\xE0\x80\xAF", nullptr},          // overlong "/"
      {"\xA9", nullptr},                  // a continuation byte alone
  };
  for (const auto& c : cases) {
    const auto got = Utf8ToCp1252(c.utf8);
    if (!c.cp1252) {
      EXPECT_FALSE(got.has_value()) << "utf8 " << c.utf8;
    } else {
      ASSERT_TRUE(got.has_value()) << "utf8 " << c.utf8;
      EXPECT_EQ(*got, c.cp1252) << "utf8 " << c.utf8;
    }
  }
}

}  // namespace
}  // namespace outrig::platform
