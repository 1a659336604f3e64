#include "config/spooler_file.h"

#include <array>

#include "config/folders.h"
#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/machine/prompter.h"
#include "text/shown_text.h"

namespace outrig {
namespace {

constexpr int kValueSize = 260;
constexpr char kReadOnlyQuestion[] =
    SHOWN_TEXT("Core",
               "ZEQ.INI is a read only file. In order to perform the requested operation it must become writable. "
               "Do you wish to continue?");
constexpr char kOpenFailed[] = SHOWN_TEXT("Core", "Failed to open ZEQ.INI file.");
constexpr char kErrorCaption[] = SHOWN_TEXT("Core", "Error");

// A text of the guard in the user's language.
std::string Shown(const char* text) { return text::ShownInCp1252({text, {}}); }
// This computer's name when the machine cannot tell it.
constexpr char kFallbackComputerName[] = "MyComputer";

// The sibling products whose program folder names the spooler folder, in the
// order they are asked.
constexpr std::array<const char*, 4> kExecKeys = {"Layplan9", "Drafter9", "VantLay", "VantSize"};

// The folder of the spooler configuration file to initialize: beside the
// first sibling product's program, else the folder rules' spooler folder (a
// machine may hold Outrig alone). A value that is not an absolute local path
// names no folder here.
std::string InitialSpoolerFolder() {
  for (const char* key : kExecKeys) {
    std::string program = ReadProfileText("Exec", key, "", kValueSize, kFirstProfile);
    if (program.empty()) continue;
    std::size_t cut = program.rfind('/');
    if (program[0] != '/' || cut == std::string::npos) break;
    return program.substr(0, cut + 1) + "Zeq";
  }
  return SpoolerFolder();
}

}  // namespace

std::string LocalSpoolerFilePath() {
  const std::string folder = SpoolerFolder();
  return folder.empty() ? folder : folder + "/" + kSpoolerFileName;
}

namespace {

// The spooler's first settings into `file` of `folder`, in one replace.
bool WriteFirstSettings(const std::string& folder, const std::string& file) {
  static constexpr std::array<std::array<const char*, 2>, 7> kGeneral = {{
      {"RefreshPeriod", "5"},
      {"LaunchPeriod", "10"},
      {"RunMinimized", "0"},
      {"LastComputerQueue", ""},
      {"UnitsType", "0"},
      {"ProductName", "XJV"},
      {"LocaleLanguageAbbrev", "ENU"},
  }};
  std::string computer = platform::ThisMachine().ComputerName();
  // A host name the file cannot hold as a key would spoil the whole file.
  if (computer.empty() || !ini::IsStorableKeyName(computer)) computer = kFallbackComputerName;

  const ProfileFile spooler(file);
  // The new file appears whole or not at all.
  ProfileUpdate update(spooler);
  spooler.Write("General", "DoneLength", "10");
  for (const auto& [key, value] : kGeneral) spooler.Write("General", key, value);
  spooler.Write("Management", "CDriverPath", folder + "/CommDrivers");
  spooler.Write("Computers", computer, "Local");
  return update.Commit();
}

}  // namespace

int InitializeSpoolerFile() {
  const std::string folder = InitialSpoolerFolder();
  const std::string file = folder + "/" + kSpoolerFileName;
  if (!WriteFirstSettings(folder, file)) return 0;
  WriteProfileText("Plotter", "ZeqIniFile", file, kFirstProfile);
  return 1;
}

int InitializeSpoolerFile(const std::string& file) {
  const std::size_t cut = file.rfind('/');
  const std::string folder = cut == std::string::npos ? std::string(".") : file.substr(0, cut);
  return WriteFirstSettings(folder, file) ? 1 : 0;
}

bool CheckSpoolerFileWritable(const std::string& spoolerFile, platform::Prompter* owner) {
  if (!owner || spoolerFile.empty()) return false;
  platform::FileSystem& files = platform::Files();
  if (files.Exists(spoolerFile)) {
    if (!files.IsReadOnly(spoolerFile)) return true;
    platform::Question question;
    question.text = Shown(kReadOnlyQuestion);
    question.caption = Shown(kErrorCaption);
    question.buttons = platform::Buttons::YesNo;
    question.icon = platform::Icon::Question;
    question.defaultAnswer = platform::Answer::No;
    if (owner->Ask(question) != platform::Answer::Yes) return false;
    return files.ClearReadOnly(spoolerFile);
  }
  // The file worked on is created and the operation goes on: the user need
  // not ask twice. The user's own file is made where the suite's sibling
  // products expect it (and recorded for them); when that is another
  // folder, it is made in its own place too.
  bool made = false;
  if (spoolerFile == LocalSpoolerFilePath()) {
    if (InitializeSpoolerFile() != 0) made = files.Exists(spoolerFile) || InitializeSpoolerFile(spoolerFile) != 0;
  } else {
    made = InitializeSpoolerFile(spoolerFile) != 0;
  }
  if (!made) {
    platform::Question failed;
    failed.text = Shown(kOpenFailed);
    failed.caption = Shown(kErrorCaption);
    failed.buttons = platform::Buttons::Ok;
    failed.defaultAnswer = platform::Answer::Ok;
    owner->Ask(failed);
  }
  return made;
}

std::string ReadSpoolerFileLocation() {
  return ReadProfileText("Plotter", "ZeqIniFile", "", kValueSize, kFirstProfile);
}

void WriteLastComputerQueue(const std::string& path, const std::string& value) {
  ProfileFile(path).Write("General", "LastComputerQueue", value);
}

}  // namespace outrig
