// The core's refusals, reasons and findings, told in German when the
// interface is German: every outcome of the operations' refusal table, every
// refusal of the name page's plan, every reason of the queue-folder rule and
// the troubleshooter's findings with their repairs and advice. Each is told
// once in English and once in German, through the path that shows it; a text
// whose translation is missing (or a path that skips the translation) tells
// the English text twice.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "check/check.h"
#include "config/folders.h"
#include "config/queue_folder_rule.h"
#include "manager/device_operations.h"
#include "platform/machine/prompter.h"
#include "tests/support/qt/ui_fixture.h"
#include "text/shown_text.h"
#include "ui/translations.h"
#include "wizard/queue_plan.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// The questions asked.
class Recorder : public platform::Prompter {
 public:
  platform::Answer Ask(const platform::Question& q) override {
    asked.push_back(q);
    return q.defaultAnswer;
  }
  std::vector<platform::Question> asked;
};

class CoreTextsTest : public UiTest {
 protected:
  ~CoreTextsTest() override { ui::UseLanguage(QLocale(QLocale::English)); }

  // What `tell` gives in English and then in German.
  static std::pair<std::string, std::string> InBoth(const std::function<std::string()>& tell) {
    ui::UseLanguage(QLocale(QLocale::English));
    std::string english = tell();
    ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
    std::string german = tell();
    ui::UseLanguage(QLocale(QLocale::English));
    return {english, german};
  }

  static void ExpectGerman(const std::function<std::string()>& tell) {
    const auto [english, german] = InBoth(tell);
    ASSERT_FALSE(english.empty());
    EXPECT_NE(german, english) << "English in the German interface";
  }
};

TEST_F(CoreTextsTest, EveryRefusalOfTheOperationsIsToldInGerman) {
  using manager::Outcome;
  for (int o = static_cast<int>(Outcome::AlreadyExists); o <= static_cast<int>(Outcome::ShareUnavailable); ++o) {
    const manager::Result refused{static_cast<Outcome>(o), "\\\\TESTPC\\Cutter", "permission denied"};
    SCOPED_TRACE(o);
    const auto [english, german] = InBoth([&] { return manager::MessageOf(refused); });
    // Told nothing more (the user declined, or the service said why), or
    // told by the reason itself, which its maker words (see below).
    if (english.empty() || english == refused.reason) {
      EXPECT_EQ(german, english);
      continue;
    }
    EXPECT_NE(german, english) << "English in the German interface";
    if (refused.outcome == Outcome::NotWritable || refused.outcome == Outcome::WriteFailed) {
      EXPECT_EQ(german.find("permission denied"), std::string::npos) << "the file layer's reason: " << german;
    }
  }
}

TEST_F(CoreTextsTest, EveryRefusalOfTheNamePagesPlanIsToldInGerman) {
  using wizard::PlanRefusal;
  const PlanRefusal refusals[] = {PlanRefusal::NameUnstorable,   PlanRefusal::NameInUse,
                                  PlanRefusal::NoQueueFolder,    PlanRefusal::NoShareName,
                                  PlanRefusal::NoFolderName,     PlanRefusal::FolderNameTooLong,
                                  PlanRefusal::ShareNameTooLong, PlanRefusal::QueueFolderNotAllowed};
  wizard::QueuePlan plan;
  plan.name = "Cutter";
  plan.folder = "/usr";
  plan.queueRoot = "/";
  plan.spoolerFolder = SpoolerFolder();
  for (const PlanRefusal refused : refusals) {
    SCOPED_TRACE(static_cast<int>(refused));
    // The text and the caption, each in German.
    for (const bool caption : {false, true}) {
      ExpectGerman([&] {
        Recorder told;
        wizard::TellPlanRefusal(refused, plan, &told);
        EXPECT_EQ(told.asked.size(), 1u);
        return told.asked.empty() ? std::string() : caption ? told.asked.front().caption : told.asked.front().text;
      });
    }
  }
}

TEST_F(CoreTextsTest, EveryReasonOfTheQueueFolderRuleIsToldInGerman) {
  const std::string root = sandbox_.root().path();
  struct Case {
    const char* what;
    std::string folder, named;
  };
  std::vector<Case> cases = {
      {"not a full path", "q/Cutter", "q"},
      {"a home or system folder", "/usr", "/usr"},
      {"outside the spooler folder, named by nobody", root + "/q/Cutter", ""},
      {"a missing folder above the named one", root + "/x/y/Cutter", root + "/x/y"},
  };
  // A home folder that is missing (nobody's, on Debian) is never made on the
  // way to a folder in it.
  if (!fs::exists("/nonexistent"))
    cases.push_back({"a missing home folder on the way", "/nonexistent/Cutter", "/nonexistent/Cutter"});
  // Another user's link in a folder everyone may write to.
  if (geteuid() == 0) {
    const std::string open = root + "/open";
    fs::create_directories(open);
    fs::create_directories(root + "/elsewhere");
    ASSERT_EQ(chmod(open.c_str(), 01777), 0);
    ASSERT_EQ(symlink((root + "/elsewhere").c_str(), (open + "/Cutter").c_str()), 0);
    ASSERT_EQ(lchown((open + "/Cutter").c_str(), 65534, 65534), 0);
    cases.push_back({"another user's link", open + "/Cutter", open + "/Cutter"});
  }
  std::vector<std::string> patterns;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QueueFolderVerdict v = MayMakeQueueFolder(c.folder, c.named, SpoolerFolder());
    ASSERT_FALSE(v.allowed);
    patterns.push_back(v.reason.pattern);
    ExpectGerman([&] { return text::ShownInCp1252(v.reason); });
  }
  // Each case reached a reason of its own.
  std::sort(patterns.begin(), patterns.end());
  EXPECT_EQ(std::unique(patterns.begin(), patterns.end()), patterns.end());
}

TEST_F(CoreTextsTest, TheTroubleshootersFindingsRepairsAndAdviceAreToldInGerman) {
  const std::string root = sandbox_.root().path();
  const std::string readable = root + "/open-queue/Cutter";
  fs::create_directories(readable);
  ASSERT_EQ(chmod(readable.c_str(), 0755), 0);
  // Missing, outside the spooler folder: no repair, the rule's advice instead.
  const std::string far = root + "/missing/above/Plotter";
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n"
      "[\\\\TESTPC]\r\nCutter=Cutter on FILE:\r\nPlotter=Plotter on FILE:\r\n"
      "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=" +
      readable + "\r\nLine=FILE:\r\n[\\\\TESTPC\\Plotter]\r\nType=Plot\r\nDBFolder=" + far + "\r\nLine=FILE:\r\n");
  check::Options options;
  options.spoolerFile = SpoolerFile();
  options.shares = false;
  options.remote = false;
  options.bus = false;
  options.ports = false;
  const check::Report report = check::RunChecks(options);
  ASSERT_TRUE(report.read);
  std::vector<std::string> ids;
  for (const check::Finding& f : report.findings) {
    SCOPED_TRACE(f.id);
    ids.push_back(f.id);
    ExpectGerman([&] { return text::ShownInCp1252(f.phrase); });
    if (f.fix) ExpectGerman([&] { return text::ShownInCp1252(f.fix->phrase); });
    if (!f.advice.pattern.empty()) ExpectGerman([&] { return text::ShownInCp1252(f.advice); });
  }
  for (const char* id : {"queue-folder-readable", "queue-folder-missing"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
}

}  // namespace
}  // namespace outrig::test
