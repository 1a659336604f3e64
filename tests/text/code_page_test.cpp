// The files' code page follows the user's language, or OUTRIG_CODEPAGE; its
// bytes, conversions and case rules are those a Windows peer of that
// language uses.
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"
#include "text/cp1252.h"

namespace outrig::text {
namespace {

// Uses `number` for one test and the environment's choice again after it.
class CodePageScope {
 public:
  explicit CodePageScope(int number) { ok_ = UseFileCodePage(number); }
  ~CodePageScope() { UseCodePageOfEnvironment(); }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

TEST(CodePage, LanguageOfTheLocaleChoosesItsWindowsCodePage) {
  struct Case {
    const char* locale;
    int codePage;
  };
  const Case cases[] = {
      {"cs_CZ.UTF-8", 1250}, {"pl_PL", 1250},       {"hu_HU.UTF-8", 1250}, {"sr_RS@latin", 1250}, {"ru_RU.UTF-8", 1251},
      {"uk_UA.UTF-8", 1251}, {"sr_RS.UTF-8", 1251}, {"bg_BG", 1251},       {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254},
      {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256}, {"lt_LT.UTF-8", 1257}, {"vi_VN", 1258},       {"th_TH.UTF-8", 874},
      {"de_DE@euro", 1252},  {"en_US.UTF-8", 1252}, {"C", 1252},           {"POSIX", 1252},       {"C.UTF-8", 1252},
      {"zh_CN.UTF-8", 0},    {"ja_JP.UTF-8", 0},    {"ko_KR.UTF-8", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageOfLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePage, TheSettingComesBeforeTheLanguageAndAnUnusableOneIsRefused) {
  test::ScopedEnv all("LC_ALL", std::nullopt);
  test::ScopedEnv ctype("LC_CTYPE", "el_GR.UTF-8");
  test::ScopedEnv lang("LANG", "ru_RU.UTF-8");
  struct Case {
    const char* setting;  // OUTRIG_CODEPAGE; null: unset
    int codePage;
    const char* refused;
  };
  const Case cases[] = {
      {nullptr, 1253, ""},        {"1250", 1250, ""},         {"CP1251", 1251, ""},
      {"windows-1257", 1257, ""}, {"WINDOWS-874", 874, ""},   {"936", 1253, "936"},
      {"65001", 1253, "65001"},   {"latin1", 1253, "latin1"}, {"1250x", 1253, "1250x"},
  };
  for (const Case& c : cases) {
    test::ScopedEnv setting(kCodePageVariable, c.setting ? std::optional<std::string>(c.setting) : std::nullopt);
    std::string refused = "?";
    EXPECT_EQ(CodePageOfEnvironment(&refused), c.codePage) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(refused, c.refused) << (c.setting ? c.setting : "unset");
  }
  test::ScopedEnv noCtype("LC_CTYPE", std::nullopt);
  EXPECT_EQ(CodePageOfEnvironment(), 1251) << "LANG when LC_ALL and LC_CTYPE are unset";
  test::ScopedEnv allSet("LC_ALL", "cs_CZ.UTF-8");
  EXPECT_EQ(CodePageOfEnvironment(), 1250) << "LC_ALL first";
}

// Bytes, code points and case as the code page has them: the letters of the
// localised Public folders and of a computer name.
TEST(CodePage, BytesCodePointsAndCaseOfEachCodePage) {
  struct Case {
    int codePage;
    const char* utf8;       // a word
    const char* bytes;      // the same word in the code page
    const char* upperUtf8;  // its upper case as Windows gives it
  };
  const Case cases[] = {
      {1252, "büro-pc", "b\xFCro-pc", "BÜRO-PC"},
      {1252, "œuvre ÿ ß µ", "\x9Cuvre \xFF \xDF \xB5", "ŒUVRE Ÿ ß µ"},
      {1250, "Veřejné",
       "Ve\xF8"
       "ejn\xE9",
       "VEŘEJNÉ"},
      {1250, "żółć šť", "\xBF\xF3\xB3\xE6 \x9A\x9D", "ŻÓŁĆ ŠŤ"},
      {1251, "Общедоступные", "\xCE\xE1\xF9\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xED\xFB\xE5", "ОБЩЕДОСТУПНЫЕ"},
      {1251, "ёґї", "\xB8\xB4\xBF", "ЁҐЇ"},
      {1253, "Δημόσια", "\xC4\xE7\xEC\xFC\xF3\xE9\xE1", "ΔΗΜΌΣΙΑ"},
      {1253, "ς ά ΐ", "\xF2 \xDC \xC0", "Σ Ά ΐ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + c.utf8);
    CodePageScope scope(c.codePage);
    ASSERT_TRUE(scope.ok());
    EXPECT_EQ(FileCodePage(), c.codePage);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), std::optional<std::string>(c.bytes));
    EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
    const std::string upper = ToUpper(c.bytes);
    EXPECT_EQ(Cp1252ToUtf8(upper), c.upperUtf8);
    EXPECT_TRUE(EqualsNoCase(c.bytes, upper));
  }
}

TEST(CodePage, EveryByteOfEachCodePageSurvivesTheRoundTripAndWhatItCannotHoldIsRefused) {
  for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    SCOPED_TRACE(codePage);
    CodePageScope scope(codePage);
    ASSERT_TRUE(scope.ok());
    for (int b = 1; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), std::optional<std::string>(byte)) << "byte " << b;
      EXPECT_EQ(Utf16LeToCp1252(Cp1252ToUtf16Le(byte)), byte) << "byte " << b;
      // Case is a pairing: a byte's upper case lowers back to a byte of the
      // same upper case.
      EXPECT_EQ(UpperByte(LowerByte(UpperByte(static_cast<unsigned char>(b)))),
                UpperByte(static_cast<unsigned char>(b)));
    }
    EXPECT_EQ(Utf8ToCp1252("公共"), std::nullopt) << "no single-byte code page holds Chinese";
  }
  CodePageScope western(1252);
  EXPECT_EQ(Utf8ToCp1252("Общедоступные"), std::nullopt);
  EXPECT_FALSE(UseFileCodePage(936)) << "a double-byte code page is not one the files can be in";
  EXPECT_FALSE(UseFileCodePage(1249));
  EXPECT_EQ(FileCodePage(), 1252);
}

}  // namespace
}  // namespace outrig::text
