// Czech, Russian and Greek desktops for real: a queue named in the language
// is added and shared here (this computer plays PC7, whose smbd serves the
// sandbox's user shares) and read through the share; a Windows peer's file
// in the language's code page is listed and connected. Every file holds the
// bytes a Windows peer of that language writes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net/usershare.h"
#include "platform/files/file_system.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_file_system.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;

struct Language {
  const char* lang;
  int codePage;
  const char* publicFolder;  // UTF-8
  const char* queue;         // UTF-8
  const char* model;         // UTF-8
  // The same names in the language's Windows code page.
  const char* publicBytes;
  const char* queueBytes;
  const char* modelBytes;
};

const Language kLanguages[] = {
    {"cs_CZ.UTF-8", 1250, "Veřejné", "Řezačka", "Žlutý 40/48",
     "Ve\xF8"
     "ejn\xE9",
     "\xD8"
     "eza\xE8ka",
     "\x8Elut\xFD 40/48"},
    {"ru_RU.UTF-8", 1251, "Общедоступные", "Плоттер", "Резак 40/48",
     "\xCE\xE1\xF9\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xED\xFB\xE5", "\xCF\xEB\xEE\xF2\xF2\xE5\xF0",
     "\xD0\xE5\xE7\xE0\xEA 40/48"},
    {"el_GR.UTF-8", 1253, "Δημόσια", "Σχεδιαστής", "Κόφτης 40/48", "\xC4\xE7\xEC\xFC\xF3\xE9\xE1",
     "\xD3\xF7\xE5\xE4\xE9\xE1\xF3\xF4\xDE\xF2", "\xCA\xFC\xF6\xF4\xE7\xF2 40/48"},
};

class LanguagePeerTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    UseSmbFiles();
    base_ = sandbox().root() + "/language-share";
    for (const char* name : {"LC_ALL", "LC_CTYPE", "OUTRIG_CODEPAGE"}) {
      env_.push_back(std::make_unique<test::ScopedEnv>(name, std::nullopt));
    }
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (const Language& l : kLanguages) platform::ProcessRunner().Run(usershare::DeleteCommand(l.queue), 10s);
      sandbox().RemoveZeqFile("Zeq.ini");
      std::filesystem::remove_all(base_);
    }
    env_.clear();
    text::UseCodePageOfEnvironment();
    test::SmbTest::TearDown();
  }
  platform::CommandResult Outrig(std::vector<std::string> args) {
    args.insert(args.begin(), OUTRIG_PROGRAM);
    return platform::ProcessRunner().Run(args, 60s);
  }

  std::string base_;
  std::vector<std::unique_ptr<test::ScopedEnv>> env_;
};

TEST_F(LanguagePeerTest, AddShareListAndConnectInTheLanguagesCodePage) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.lang);
    test::ScopedEnv lang("LANG", l.lang);
    ASSERT_TRUE(text::UseFileCodePage(l.codePage));
    // A fresh Public folder with the language's name; the queue folder,
    // which smbd must reach as the share account, in a folder of that name.
    const std::string home = std::getenv("HOME");
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home + "/" + l.publicFolder);
    std::filesystem::create_directories(home + "/" + l.publicFolder);
    test::WriteWholeFile(configHome + "/user-dirs.dirs",
                         std::string("XDG_PUBLICSHARE_DIR=\"$HOME/") + l.publicFolder + "\"\n");
    const std::string queues = base_ + "/" + l.publicFolder;
    std::filesystem::create_directories(queues);
    ::chmod(base_.c_str(), 0755);
    ::chmod(queues.c_str(), 0755);

    // Added and shared here, as PC7.
    {
      test::ScopedEnv name("OUTRIG_COMPUTER_NAME", "PC7");
      const auto add = Outrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", l.queue, "--queue-folder",
                               queues, "--share", "--yes"});
      ASSERT_EQ(add.exitCode, 0) << add.err;
      const std::string file = test::ReadWholeFile(home + "/" + l.publicFolder + "/Vantrel/Zeq/Zeq.ini");
      EXPECT_NE(file.find(std::string("[\\\\PC7\\") + l.queueBytes + "]\r\nType=Plot\r\nDBFolder=" + base_ + "/" +
                          l.publicBytes + "/" + l.queueBytes + "\r\nDBFolderRemote=\\\\PC7\\" + l.queueBytes + "\r\n"),
                std::string::npos)
          << file;
      const std::string onDisk = queues + "/" + l.queue;
      test::WriteWholeFile(onDisk + "/waiting.plt", "PU0,0;");
      ::chmod((onDisk + "/waiting.plt").c_str(), 0644);
      std::string bytes;
      EXPECT_EQ(platform::Files().ReadFile(std::string("\\\\PC7\\") + l.queueBytes + "\\waiting.plt", bytes, nullptr),
                platform::FileError::None)
          << "another computer reads the job through the share named in the code page";
      EXPECT_EQ(bytes, "PU0,0;");
      const auto list = Outrig({"list"});
      EXPECT_EQ(list.exitCode, 0) << list.err;
      EXPECT_NE(list.out.find(l.queue), std::string::npos) << list.out;
    }

    // A Windows peer of the language, PC7, shares its plotter; this computer
    // lists and connects it.
    const std::string peer = std::string("[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n") + l.queueBytes +
                             "=Plot\r\n[\\\\PC7\\" + l.queueBytes + "]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\" +
                             l.queueBytes + "\r\nDBFolderRemote=\\\\PC7\\" + l.queueBytes +
                             "\r\nDriverName=Gerber\r\nMachineModel=" + l.modelBytes + "\r\nServer=Ferrow.exe\r\n";
    sandbox().PutZeqFile("Zeq.ini", peer);
    test::ScopedEnv name("OUTRIG_COMPUTER_NAME", "TESTPC");
    const std::string config = home + "/connect.ini";
    test::WriteWholeFile(config, "[Computers]\r\nTESTPC=Local\r\n");
    const auto remote = Outrig({"remote", "PC7"});
    EXPECT_EQ(remote.exitCode, 0) << remote.err;
    EXPECT_EQ(remote.out, std::string(l.queue) + "\n");
    const auto connect = Outrig({"connect", "PC7", l.queue, "--config", config});
    ASSERT_EQ(connect.exitCode, 0) << connect.err;
    const std::string connected = test::ReadWholeFile(config);
    EXPECT_NE(connected.find(std::string("[\\\\PC7\\") + l.queueBytes +
                             "]\r\nType=Plot\r\nDriverName=Gerber\r\n"
                             "MachineModel=" +
                             l.modelBytes + "\r\nServer=Ferrow.exe\r\n"),
              std::string::npos)
        << connected;
    const auto list = Outrig({"list", "--config", config, "--json"});
    EXPECT_NE(list.out.find(std::string("\"model\":\"") + l.model + "\""), std::string::npos) << list.out;
    sandbox().RemoveZeqFile("Zeq.ini");
  }
}

}  // namespace
}  // namespace outrig
