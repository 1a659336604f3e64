#include "wizard/nesting_page_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/wizard/fake_sheet.h"

namespace outrig::test {
namespace {

using wizard::NestingPageState;

TEST(NestingPage, DefaultsAreStoredOnNext) {
  FakeSheet sheet;
  NestingPageState page(&sheet);
  page.Initialise();
  EXPECT_EQ(page.algorithm.Items(), (std::vector<std::string>{"Tessel2", "TesselPro"}));
  EXPECT_EQ(page.markerType.Items(), (std::vector<std::string>{"*.dsp", "*.mrk"}));
  EXPECT_EQ(page.timeEdit, "5");
  page.Next();
  const CommSettings& r = *sheet.settings;
  EXPECT_EQ(r.TIME, "5");
  EXPECT_EQ(r.ALGO, "Tessel2");
  EXPECT_EQ(r.EXE, "*.mrk");
  EXPECT_EQ(r.OUTPUT, "/") << "an empty path is stored as the bare separator";
  EXPECT_EQ(r.NESTINGOUTPUT, "/");
}

TEST(NestingPage, PathsGetOneClosingSeparator) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"/srv/jobs", "/srv/jobs/"},
      {"/srv/jobs/", "/srv/jobs/"},
      {"\\\\PC7\\JOBS\\in", "\\\\PC7\\JOBS\\in\\"},
      {"\\\\PC7\\JOBS\\in\\", "\\\\PC7\\JOBS\\in\\"},
  };
  for (const Case& c : cases) {
    FakeSheet sheet;
    NestingPageState page(&sheet);
    page.Initialise();
    page.inputEdit = c.typed;
    page.outputEdit = c.typed;
    page.markerType.Select(0);
    page.algorithm.Select(1);
    page.timeEdit = "12";
    page.Next();
    // Back and Next again: still one separator.
    page.Next();
    EXPECT_EQ(sheet.settings->OUTPUT, c.stored) << c.typed;
    EXPECT_EQ(sheet.settings->NESTINGOUTPUT, c.stored) << c.typed;
    EXPECT_EQ(sheet.settings->EXE, "*.dsp") << c.typed;
    EXPECT_EQ(sheet.settings->ALGO, "TesselPro") << c.typed;
    EXPECT_EQ(sheet.settings->TIME, "12") << c.typed;
  }
}

TEST(NestingPage, TheModelsDefaultsAreReloadedBeforeTheNestingFields) {
  FakeSheet sheet;
  sheet.settings->Line = "COM1:";
  sheet.onReload = [](CommSettings& r) {
    r.Line = "TESTPC";
    r.OUTPUT = "/model/";
  };
  NestingPageState page(&sheet);
  page.Initialise();
  page.inputEdit = "/in";
  page.Next();
  EXPECT_EQ(sheet.reloads, 1);
  EXPECT_EQ(sheet.settings->Line, "TESTPC");
  EXPECT_EQ(sheet.settings->OUTPUT, "/in/");
}

TEST(NestingPage, GenericDriverOrNoRecordStoresNothing) {
  FakeSheet generic;
  generic.generic = true;
  NestingPageState a(&generic);
  a.Initialise();
  a.Next();
  EXPECT_EQ(generic.settings->TIME, "");

  FakeSheet none;
  none.settings.reset();
  NestingPageState b(&none);
  b.Initialise();
  b.inputEdit = "/x";
  b.Next();
  EXPECT_EQ(b.input, "/x") << "the page keeps its value";
}

TEST(NestingPage, NearestExistingFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "a/b");
  struct Case {
    std::string path;
    bool result;
    std::string expected;
  };
  const Case cases[] = {
      {dir / "a/b", true, dir / "a/b"},
      {dir / "a/b/", true, dir / "a/b"},
      {dir / "a/b/c/d/e", true, dir / "a/b"},
      {dir / "x/y", true, dir.path()},
      {"/no-such-folder-here/deeper", true, "/"},
      {"relative", true, "relative"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(wizard::NearestExistingFolder(path), c.result) << c.path;
    EXPECT_EQ(path, c.expected) << c.path;
  }
}

TEST(NestingPage, BrowsingStartsAtTheDeepestExistingFolderAndPushesAfterwards) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "jobs");
  FakeSheet sheet;
  NestingPageState page(&sheet);
  page.Initialise();
  page.input = dir / "jobs/2026/week1";
  EXPECT_EQ(page.BrowseStart(page.input), dir / "jobs");

  // Typed text that was never pulled is replaced by the stored values.
  page.outputEdit = "typed";
  page.BrowseDone(page.input, dir / "jobs");
  EXPECT_EQ(page.inputEdit, dir / "jobs");
  EXPECT_EQ(page.outputEdit, "");
  page.BrowseDone(page.output, "");
  EXPECT_EQ(page.output, "") << "a cancelled browser leaves the value";
}

}  // namespace
}  // namespace outrig::test
