// A fresh home on a Czech, Russian, Greek and Chinese desktop: the Public
// folder has its localised name, the computer a name in the language. The
// file is written in the language's Windows code page, byte for byte as a
// Windows peer of that language writes it; a name that no code page of the
// files can hold is refused, naming it and the way out, before anything is
// written, and nothing is ever written into the current folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

struct Language {
  const char* lang;
  const char* publicFolder;  // UTF-8, as XDG names it
  const char* computer;      // UTF-8, as set
  const char* queue;         // UTF-8
  // The same names as the Windows peer writes them into its file.
  const char* publicBytes;
  const char* computerBytes;  // upper case
  const char* queueBytes;
};

const Language kWritable[] = {
    {"cs_CZ.UTF-8", "Veřejné", "účtárna", "Řezačka",
     "Ve\xF8"
     "ejn\xE9",
     "\xDA\xC8T\xC1RNA",
     "\xD8"
     "eza\xE8ka"},
    {"ru_RU.UTF-8", "Общедоступные", "бюро", "Плоттер", "\xCE\xE1\xF9\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xED\xFB\xE5",
     "\xC1\xDE\xD0\xCE", "\xCF\xEB\xEE\xF2\xF2\xE5\xF0"},
    {"el_GR.UTF-8", "Δημόσια", "γραφείο", "Σχεδιαστής", "\xC4\xE7\xEC\xFC\xF3\xE9\xE1", "\xC3\xD1\xC1\xD6\xC5\xBA\xCF",
     "\xD3\xF7\xE5\xE4\xE9\xE1\xF3\xF4\xDE\xF2"},
};

class LanguageHomeTest : public ::testing::Test {
 protected:
  // The sandbox's home with the Public folder of `publicFolder`, the
  // language's locale and no setting of the code page.
  void UseHome(const char* lang, const char* publicFolder, const char* computer) {
    // The last home goes first: it puts back the environment it changed.
    env_.clear();
    sandbox_.reset();
    sandbox_ = std::make_unique<ProfileSandbox>(std::string(computer));
    publicFolder_ = sandbox_->Home() + "/" + publicFolder;
    std::filesystem::create_directories(publicFolder_);
    WriteWholeFile(sandbox_->Home() + "/.config/user-dirs.dirs",
                   std::string("XDG_PUBLICSHARE_DIR=\"$HOME/") + publicFolder + "\"\n");
    for (const char* name : {"LC_ALL", "LC_CTYPE", "OUTRIG_CODEPAGE"})
      env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    env_.push_back(std::make_unique<ScopedEnv>("LANG", lang));
  }
  void TearDown() override {
    env_.clear();
    sandbox_.reset();
  }
  std::string SpoolerFile() const { return publicFolder_ + "/Vantrel/Zeq/Zeq.ini"; }

  std::unique_ptr<ProfileSandbox> sandbox_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  std::string publicFolder_;
};

// Nothing of the files appears in the folder the program was started in.
void ExpectNothingInTheCurrentFolder(const std::string& what) {
  for (const char* name : {"Zeq", "Vantrel.ini", "Zeq.ini"}) {
    EXPECT_FALSE(std::filesystem::exists(name)) << what << ": ./" << name;
  }
}

TEST_F(LanguageHomeTest, AddAndListWriteTheFileInTheLanguagesWindowsCodePage) {
  ExpectNothingInTheCurrentFolder("before");
  for (const Language& l : kWritable) {
    SCOPED_TRACE(l.lang);
    UseHome(l.lang, l.publicFolder, l.computer);
    const ProgramResult add =
        RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", l.queue, "--yes"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    ASSERT_TRUE(std::filesystem::exists(SpoolerFile())) << add.out;
    EXPECT_TRUE(std::filesystem::is_directory(publicFolder_ + "/Vantrel/Zeq/Queue/" + l.queue))
        << "the queue folder is named in UTF-8 on disk";

    const std::string bytes = ReadWholeFile(SpoolerFile());
    const std::string home = sandbox_->Home();
    const std::string section = std::string("[\\\\") + l.computerBytes + "\\" + l.queueBytes + "]\r\n";
    EXPECT_NE(bytes.find(std::string("[Computers]\r\n") + l.computerBytes + "=Local\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(section + "Type=Plot\r\nDBFolder=" + home + "/" + l.publicBytes + "/Vantrel/Zeq/Queue/" +
                         l.queueBytes + "\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find(std::string("CDriverPath=") + home + "/" + l.publicBytes + "/Vantrel/Zeq/CommDrivers\r\n"),
              std::string::npos)
        << bytes;

    const ProgramResult list = RunOutrig({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find(l.queue), std::string::npos) << list.out;
    const ProgramResult json = RunOutrig({"list", "--json"});
    EXPECT_NE(json.out.find(std::string("\"") + l.queue + "\""), std::string::npos) << json.out;
  }
  ExpectNothingInTheCurrentFolder("after");
}

// The office's Windows computers may use another code page than the
// language here: the setting wins.
TEST_F(LanguageHomeTest, TheSettingChoosesTheCodePageOfAMixedOffice) {
  UseHome("de_DE.UTF-8", "Öffentlich", "büro-pc");
  ScopedEnv codePage("OUTRIG_CODEPAGE", "1250");
  const ProgramResult add =
      RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "Plotter", "--yes"});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  const std::string bytes = ReadWholeFile(SpoolerFile());
  EXPECT_NE(bytes.find("[\\\\B\xDCRO-PC\\Plotter]\r\nType=Plot\r\nDBFolder=" + sandbox_->Home() +
                       "/\xD6"
                       "ffentlich/Vantrel/Zeq/Queue/Plotter\r\n"),
            std::string::npos)
      << bytes;

  // A code page the files cannot be in is refused with a word, and the
  // language decides.
  UseHome("el_GR.UTF-8", "Δημόσια", "γραφείο");
  ScopedEnv doubleByte("OUTRIG_CODEPAGE", "936");
  const ProgramResult greek = RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "Q", "--yes"});
  ASSERT_EQ(greek.exitCode, 0) << greek.err;
  EXPECT_NE(greek.err.find("OUTRIG_CODEPAGE=936 is refused"), std::string::npos) << greek.err;
  EXPECT_NE(greek.err.find("Windows-1253"), std::string::npos) << greek.err;
  EXPECT_NE(ReadWholeFile(SpoolerFile()).find("[\\\\\xC3\xD1\xC1\xD6\xC5\xBA\xCF\\Q]"), std::string::npos)
      << ReadWholeFile(SpoolerFile());
}

TEST_F(LanguageHomeTest, ANameNoCodePageOfTheFilesHoldsIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    const char* lang;
    const char* publicFolder;
    const char* computer;
    const char* named;   // in the message
    const char* wayOut;  // in the message
  };
  const Case cases[] = {
      {"a Chinese Public folder", "zh_CN.UTF-8", "公共", "pc1", "/公共", "xdg-user-dirs-update --set PUBLICSHARE"},
      {"a Chinese computer name", "zh_CN.UTF-8", "Public", "办公室", "办公室", "OUTRIG_COMPUTER_NAME"},
      {"a Russian computer name in a Western file", "en_US.UTF-8", "Public", "бюро", "бюро", "OUTRIG_CODEPAGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseHome(c.lang, c.publicFolder, c.computer);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", "--protocol", "standard", "--port", "FILE:", "--name", "Q", "--yes"},
          std::vector<std::string>{"list"}}) {
      const ProgramResult r = RunOutrig(args);
      EXPECT_EQ(r.exitCode, 1) << args[0];
      EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.wayOut), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(publicFolder_ + "/Vantrel")) << args[0];
    }
  }
  ExpectNothingInTheCurrentFolder("after");
}

}  // namespace
}  // namespace outrig::test
