#pragma once
// The device manager: the devices the output spooler serves, the default
// device, and the commands Add, Delete, Properties, Set Default and Close.

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "manager/device_operations.h"
#include "platform/files/file_system.h"
#include "registry/device_registry.h"
#include "ui/SheetPage.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;
class QMenu;
class QTimer;

namespace Ui {
class CTarnwickDialog;
}

namespace outrig::ui {

class QtPrompter;
class NetworkTask;

// Dialog results: Close gives 1, Esc or the close box 2, a dialog that cannot
// be made -1.
inline constexpr int kResultClose = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultNoDialog = -1;

// Row images of bitmap 130.
enum RowImage : int { kImageOtherKind = 0, kImagePlotter = 1, kImagePrinter = 2, kImageGenericDriver = 4 };

// Widths of the two list columns for a list `listWidth` pixels wide: two
// thirds and one third of the width less 4.
int ListColumnWidth(int listWidth, int column);
// The image of a device row: the device's own kind (its Type), else the
// list's `kind`.
int RowImageOf(const DeviceEntry& device, const std::string& kind);

class CTarnwickDlg final : public QDialog {
  Q_OBJECT

 public:
  // Makes the registry of kind Plot and loads the icon; the window is made by
  // RunModal().
  explicit CTarnwickDlg(QWidget* parent = nullptr);
  ~CTarnwickDlg() override;

  DeviceRegistry& Registry() { return registry_; }
  // Pages the sheets this dialog opens take in place of their own (tests).
  void ReplaceSheetPages(PageFactories pages) { sheetPages_ = std::move(pages); }

  // Makes the window from the current resources and runs it: 1 Close, 2
  // cancelled, -1 when the current resources have no device manager layout.
  int RunModal();

  // The commands.
  void OnAdd();
  void OnDelete();
  void OnProperties();
  // The selected device's test (CDeviceTestDlg).
  void OnTest();
  void OnSetDefault();
  void OnClose();
  // Puts the last deleted device back, as it was (Ctrl+Z).
  void OnUndoDelete();

  // Fills the list from the registry.
  void FillList();
  // Fills the list again, the selected device kept selected, and shows the
  // default device as the registry has it now.
  void RefillList();

  QTreeWidget* List() const;
  const QString& DefaultText() const { return defaultText_; }
  // What the status line says now.
  QString StatusText() const;
  // The menu of the selected row: Properties, Set Default, Delete, Check
  // (each enabled as its button is). The caller owns it.
  QMenu* MakeRowMenu();
  // Reads the list again when the spooler file changed since the window
  // last read or wrote it; the timer runs this twice a second.
  void FollowFile();
  // Other computers' devices are being read in the background.
  bool ReadingOtherComputers() const;

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitColumns();
  void MarkDefaultRow();
  // The whole name of the cell at `at` when the cell shows it cut; "" otherwise.
  QString CutCellText(const QPoint& at) const;
  bool CreateWindow();
  void InitDialog();
  void PushFields();
  void OnItemChanged(QTreeWidgetItem* item);
  QTreeWidgetItem* SelectedRow() const;
  void SelectRow(int row);
  void ShowAbout();
  // The troubleshooter's report; the list is read again when a repair ran.
  void ShowCheck();
  platform::Prompter* Prompter();
  // Puts `text` on the status line, for as long as nothing newer is said.
  void Say(const QString& text);
  // After the device manager's own default rule ran: the list marks the
  // default and, when it changed, the status line says why.
  void ShowDefaultRule(const manager::Result& made, bool changed, manager::DefaultOccasion occasion);
  // Hides the rows the filter box does not match and says how many.
  void ApplyFilter();
  // Reads the registry and the list again, keeping the selected device.
  void Reload();
  void RememberFile();
  void SelectDevice(const QString& queue, const QString& computer);
  // Reads the file without waiting for other computers, then asks them in
  // the background; their devices are shown offline meanwhile.
  void LoadLocalFirst();
  void ReadOtherComputers();
  void OtherComputersRead();
  // The bar that tells which computers did not answer and offers their removal.
  void ShowOfflineBar();
  void RemoveOfflineComputers();

  DeviceRegistry registry_;
  std::unique_ptr<Ui::CTarnwickDialog> ui_;
  std::unique_ptr<QtPrompter> prompter_;
  QPixmap icon_;
  std::vector<QIcon> icons_;  // the row images, by RowImage
  QString defaultText_;
  QLabel* statusLine_ = nullptr;  // what Say() says, cut to the window's width
  QString defaultLabel_;
  QString listLabel_;
  PageFactories sheetPages_;
  QTimer* fileWatch_ = nullptr;
  std::unique_ptr<NetworkTask> reader_;
  bool readAgain_ = false;
  std::vector<std::string> readFiles_;
  std::vector<platform::FetchedFile> fetched_;  // written by the reader's thread until it finished
  // The computers whose devices are shown offline: why ("" while being read).
  std::map<QString, QString> offline_;
  // What each delete of this window took, the last one last.
  std::vector<manager::DeletedDevice> deleted_;
  QAction* undo_ = nullptr;
  platform::FileStamp fileStamp_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace outrig::ui
