// Three computers announced by real peers, each through one source: WINPC7
// by WS-Discovery (wsdd), LINPC8 by DNS-SD (avahi-daemon), SMBPC9 by the
// browse list of workgroup ZEQTEST (nmbd). The page and `outrig browse`
// list all three, once each, within the network time-out, and not FARPC,
// whose share is announced at an address beyond the local links.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWizard>
#include <cstdio>
#include <cstdlib>

#include "platform/discovery/discovery_network.h"
#include "registry/device_registry.h"
#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/qt/modal_driver.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CNetConnect.h"
#include "ui/CPlotterWizard.h"

namespace outrig::test {
namespace {

// A broadcast lookup of the master browser alone takes most of a second.
constexpr char kTimeoutMs[] = "8000";

class PeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* peers = std::getenv("OUTRIG_DISCOVERY_PEERS");
    if (!peers || std::string(peers) != "1") GTEST_SKIP() << "needs the peers of scripts/run-discovery-tests.sh";
  }
  ScopedEnv timeout_{"OUTRIG_NETWORK_TIMEOUT_MS", std::string(kTimeoutMs)};
};

// The JSON object of one computer in `outrig browse --json`, or "".
std::string ComputerObject(const std::string& json, const std::string& name) {
  const auto at = json.find("{\"name\": \"" + name + "\"");
  if (at == std::string::npos) return "";
  return json.substr(at, json.find('}', at) - at + 1);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// `outrig browse ARGS`. SMBPC9 comes from the workgroup's browse list, whose
// master browser on a busy machine (the other suites run beside this one)
// now and then misses a request, and the list then rightly lacks it: the
// browse is asked once more then. Missing twice in a row is a failure.
ProgramResult Browse(const std::vector<std::string>& args) {
  ProgramResult r = RunOutrig(args);
  if (r.out.find("SMBPC9") == std::string::npos) {
    std::fprintf(stderr, "SMBPC9 not in the browse list; asking once more:\n%s%s", r.out.c_str(), r.err.c_str());
    r = RunOutrig(args);
  }
  return r;
}

TEST_F(PeersTest, OutrigBrowseListsTheThreeComputersMerged) {
  const ProgramResult text = Browse({"browse", "--no"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  for (const char* pc : {"WINPC7\n", "LINPC8\n", "SMBPC9\n"})
    EXPECT_EQ(Count(text.out, pc), 1u) << pc << "in:\n" << text.out << text.err;

  const ProgramResult r = Browse({"browse", "--json", "--no"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const struct {
    const char* name;
    const char* group;
    const char* source;
    const char* address;  // null: the source gives none
  } want[] = {
      {"WINPC7", "\"group\": \"ZEQTEST\"", "\"ws-discovery\"", "\"10.233.9.2\""},
      {"LINPC8", "\"group\": null", "\"dns-sd\"", "\"10.233.9.3\""},
      {"SMBPC9", "\"group\": \"ZEQTEST\"", "\"smb\"", nullptr},
  };
  for (const auto& w : want) {
    const std::string object = ComputerObject(r.out, w.name);
    ASSERT_FALSE(object.empty()) << w.name << " missing: " << r.out << r.err;
    EXPECT_NE(object.find(w.group), std::string::npos) << object;
    EXPECT_NE(object.find(w.source), std::string::npos) << object;
    if (w.address) {
      EXPECT_NE(object.find(w.address), std::string::npos) << object;
    }
    EXPECT_EQ(Count(r.out, "{\"name\": \"" + std::string(w.name) + "\""), 1u) << r.out;
  }
  EXPECT_NE(r.out.find("\"stopped\": false"), std::string::npos) << r.out;
  // Announced over DNS-SD at an address beyond the local links.
  EXPECT_EQ(r.out.find("FARPC"), std::string::npos) << r.out;
}

TEST_F(PeersTest, TheNetworkPageListsTheThreeComputersOnce) {
  ProfileSandbox machine("TESTPC");
  const Installed<platform::SetNetwork> discovery(Installer{platform::InstallDiscoveryNetwork});
  DeviceRegistry registry("Plot");
  Load(registry);
  ui::CPlotterWizard wizard(&registry);
  ScriptedPrompter prompter;
  wizard.SetPrompter(&prompter);
  std::vector<std::string> listed;
  ModalDriver driver(30000);
  driver.On<ui::CPlotterWizard>(
      "location",
      [](ui::CPlotterWizard* w) {
        Control<QRadioButton>(w, 1014)->click();
        w->next();
      },
      {},
      [](ui::CPlotterWizard* w) {
        return w->currentId() == ui::kPageLocation && w->button(QWizard::NextButton)->isEnabled();
      });
  driver.On<ui::CPlotterWizard>(
      "walk",
      [&](ui::CPlotterWizard* w) {
        auto* tree = Control<QTreeWidget>(w, 1125);
        QTreeWidgetItem* network = tree->topLevelItem(0);
        ASSERT_NE(network, nullptr);
        tree->clearSelection();
        network->setSelected(true);
        tree->setCurrentItem(network);
        emit tree->itemDoubleClicked(network, 0);
      },
      {}, [](ui::CPlotterWizard* w) { return w->currentId() == ui::kPageNetConnect; });
  // The walk runs beside the window; its end enables Cancel again.
  driver.On<ui::CPlotterWizard>(
      "walked",
      [&](ui::CPlotterWizard* w) {
        QTreeWidgetItem* network = Control<QTreeWidget>(w, 1125)->topLevelItem(0);
        for (int i = 0; i < network->childCount(); ++i) listed.push_back(network->child(i)->text(0).toStdString());
        w->reject();
      },
      {},
      [](ui::CPlotterWizard* w) {
        auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
        return page && !page->Walking() && w->button(QWizard::CancelButton)->isEnabled();
      });
  driver.Start();
  wizard.exec();
  ASSERT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"LINPC8", "SMBPC9", "WINPC7"}));
  EXPECT_TRUE(prompter.asked().empty());
}

}  // namespace
}  // namespace outrig::test
