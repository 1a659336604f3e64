/*
 * Checks the state behind the nesting page, and at the end the network target rule of the
 * communication page. Initialise fills the lists and the default time, CheckNext judges the edit
 * texts, and Next pulls them into the page and stores them in the sheet's CommSettings. The page
 * holds a folder twice, as edit text (inputEdit) and as pulled value (input), and the browsing
 * tests turn on the difference. NearestExistingFolder and BrowseStartFolder run against real
 * temporary folders.
 */
#include "wizard/nesting_page_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ports/ports.h"
#include "resources/string_table.h"
#include "wizard/comm_page_state.h"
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
  // Next stores without judging: the empty folders go through here, though CheckNext would refuse
  // them.
  page.Next();
  const CommSettings& r = *sheet.settings;
  EXPECT_EQ(r.TIME, "5");
  EXPECT_EQ(r.ALGO, "Tessel2");
  // The preselected marker type is the second item of its list, whereas the preselected algorithm
  // is the first.
  EXPECT_EQ(r.EXE, "*.mrk");
  EXPECT_EQ(r.OUTPUT, "/") << "an empty path is stored as the bare separator";
  EXPECT_EQ(r.NESTINGOUTPUT, "/");
}

TEST(NestingPage, PathsGetOneClosingSeparator) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // The separator follows the style of the path: slash paths close with a slash, backslash paths
  // with a backslash, and a path that already has one gets no second.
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
    // Neither choice is the default one, so the stored values must come from the selection.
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

// The communication page stored the computer's name as the Line; a reload
// of the model's driver file here would put the file's port back.
TEST(NestingPage, NextKeepsWhatTheCommunicationPageStored) {
  FakeSheet sheet;
  sheet.settings->Line = "TESTPC";
  sheet.settings->CDriver = "HPGL-LIN";
  // FakeSheet runs this only from ReloadModelCommSettings, so a reload would show both in the
  // counter and in the overwritten Line and CDriver.
  sheet.onReload = [](CommSettings& r) {
    r.Line = "COM1:";
    r.CDriver = "Gerber";
  };
  NestingPageState page(&sheet);
  page.Initialise();
  page.inputEdit = "/in";
  page.Next();
  EXPECT_EQ(sheet.reloads, 0);
  EXPECT_EQ(sheet.settings->Line, "TESTPC");
  EXPECT_EQ(sheet.settings->CDriver, "HPGL-LIN");
  // The input folder is stored in the field named OUTPUT.
  EXPECT_EQ(sheet.settings->OUTPUT, "/in/");
}

TEST(NestingPage, GenericDriverOrNoRecordStoresNothing) {
  FakeSheet generic;
  generic.generic = true;
  NestingPageState a(&generic);
  a.Initialise();
  a.Next();
  // The record exists but stays untouched; with a driver that is not generic the default 5 would
  // be stored here.
  EXPECT_EQ(generic.settings->TIME, "");

  FakeSheet none;
  none.settings.reset();
  NestingPageState b(&none);
  b.Initialise();
  // Settings() returns null for this sheet. Next still has to pull the edit into input, and the
  // value stays as typed, without a closing separator.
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
  // The search climbs until a folder exists: a/b/c/d/e ends at a/b, and x/y at the temporary
  // folder itself. A closing slash is dropped, and a bare relative name comes back unchanged,
  // still with true.
  const Case cases[] = {
      {dir / "a/b", true, dir / "a/b"},           {dir / "a/b/", true, dir / "a/b"},
      {dir / "a/b/c/d/e", true, dir / "a/b"},     {dir / "x/y", true, dir.path()},
      {"/no-such-folder-here/deeper", true, "/"}, {"relative", true, "relative"},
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
  // BrowseDone puts the choice into the given value and then refreshes both edits from the pulled
  // values. The output value is still empty, so the text typed over it is lost.
  page.BrowseDone(page.input, dir / "jobs");
  EXPECT_EQ(page.inputEdit, dir / "jobs");
  EXPECT_EQ(page.outputEdit, "");
  page.BrowseDone(page.output, "");
  EXPECT_EQ(page.output, "") << "a cancelled browser leaves the value";
}

TEST(NestingPage, NextNeedsBothFoldersAndAWholeNumberOfTime) {
  using Field = NestingPageState::Field;
  // Each refused row breaks one rule only, so the expected field does not depend on the order of
  // the checks. 9999 and 10000 sit on either side of the upper limit, and a folder of blanks
  // counts as none.
  const struct {
    const char* name;
    const char* input;
    const char* output;
    const char* time;
    Field field;
    const char* text;
  } cases[] = {
      {"all given", "/in", "/out", "5", Field::None, ""},
      {"the largest time", "/in", "/out", "9999", Field::None, ""},
      {"no input folder", "", "/out", "5", Field::Input, "Please choose the folder of the marker files to nest."},
      {"blanks for an input folder", "  ", "/out", "5", Field::Input,
       "Please choose the folder of the marker files to nest."},
      {"no output folder", "/in", "", "5", Field::Output, "Please choose the folder for the nested files."},
      {"no time", "/in", "/out", "", Field::Time, "The nesting time must be a whole number from 1 to 9999."},
      {"a word for a time", "/in", "/out", "soon", Field::Time,
       "The nesting time must be a whole number from 1 to 9999."},
      {"a fraction", "/in", "/out", "2.5", Field::Time, "The nesting time must be a whole number from 1 to 9999."},
      {"zero", "/in", "/out", "0", Field::Time, "The nesting time must be a whole number from 1 to 9999."},
      {"too large", "/in", "/out", "10000", Field::Time, "The nesting time must be a whole number from 1 to 9999."},
      {"a sign", "/in", "/out", "-5", Field::Time, "The nesting time must be a whole number from 1 to 9999."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSheet sheet;
    NestingPageState page(&sheet);
    page.Initialise();
    page.inputEdit = c.input;
    page.outputEdit = c.output;
    page.timeEdit = c.time;
    const NestingPageState::Refusal refusal = page.CheckNext();
    EXPECT_EQ(refusal.field, c.field);
    // The text is looked up only for a refusal; an accepted row does not rely on textId.
    EXPECT_STREQ(refusal.field == Field::None ? "" : LoadText(refusal.textId), c.text);
  }
}

// A folder browser opens at the nearest folder that exists, and at the
// fallback where the path gives none: never in the working folder.
TEST(NestingPage, BrowsersOpenAtTheNearestExistingFolderOrTheFallback) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "a/b");
  std::filesystem::create_directories(dir / "home");
  const std::string fallback = dir / "home";
  const struct {
    std::string path;
    std::string start;
  } cases[] = {
      {dir / "a/b", dir / "a/b"},
      {dir / "a/b/missing/deeper", dir / "a/b"},
      {"", fallback},
      {"relative-and-missing", fallback},
  };
  // NearestExistingFolder hands a bare relative name back as it is; here such a name, and an empty
  // path, give the fallback instead.
  for (const auto& c : cases) EXPECT_EQ(wizard::BrowseStartFolder(c.path, fallback), c.start) << c.path;
}

}  // namespace
}  // namespace outrig::test

namespace outrig::test {
namespace {

// The pages refuse the values `add`, `settings`, the import and the check
// refuse (the command-line side of the table is in the devices_cli tests):
// the nesting page its folders and time, the communication page a network
// target's address and port.
TEST(PageRules, ThePagesRefuseWhatTheOtherEntriesRefuse) {
  // The root folder is refused as an input although it is a full path. Next stores an empty folder
  // as the bare separator too, so the two would look alike in the record.
  struct Nesting {
    const char* what;
    std::string input, output, time;
    NestingPageState::Field refused;
  } const nestings[] = {
      {"time abc", "/i", "/o", "abc", NestingPageState::Field::Time},
      {"time 0", "/i", "/o", "0", NestingPageState::Field::Time},
      {"time -5", "/i", "/o", "-5", NestingPageState::Field::Time},
      {"input the root folder", "/", "/o", "5", NestingPageState::Field::Input},
      {"no output", "/i", "", "5", NestingPageState::Field::Output},
      {"all good", "/i", "/o", "9999", NestingPageState::Field::None},
  };
  for (const Nesting& c : nestings) {
    FakeSheet sheet;
    NestingPageState page(&sheet);
    page.Initialise();
    page.inputEdit = c.input;
    page.outputEdit = c.output;
    page.timeEdit = c.time;
    EXPECT_EQ(page.CheckNext().field, c.refused) << c.what;
  }

  struct Target {
    const char* what;
    std::string address, port;
    bool refused;
  } const targets[] = {
      {"port 0", "10.0.0.1", "0", true},
      {"address with a blank", "plot room", "9100", true},
      {"both good", "plotter4.example.org", "9100", false},
  };
  for (const Target& c : targets) {
    FakeSheet sheet;
    wizard::CommPageState page(wizard::PageMode::Add, &sheet);
    platform::PortList ports;
    ports.ports.push_back({"COM1:", ""});
    page.Initialise(ports, {}, &sheet.prompter);
    page.controls.port.SelectPrefix("TCP/IP");
    page.ApplyPortRule();
    // Address and port are set after the port rule has run, so whatever the rule does to the
    // fields cannot replace the row's values.
    page.controls.tcpipAddress = c.address;
    page.controls.tcpipPort = c.port;
    // Here field is compared as a number, unlike the nesting page's enum; zero means that nothing
    // is refused.
    EXPECT_EQ(page.RefusedNetworkTarget().field != 0, c.refused) << c.what;
  }
}

}  // namespace
}  // namespace outrig::test
