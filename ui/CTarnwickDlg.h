#pragma once
// The device manager: the devices the output spooler serves, the default
// device, and the commands Add, Delete, Properties, Set Default and Close.

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "registry/device_registry.h"
#include "ui/SheetPage.h"

class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace Ui {
class CTarnwickDialog;
}

namespace outrig::ui {

class QtPrompter;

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
// The image of a device row.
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
  void OnSetDefault();
  void OnClose();

  // Fills the list from the registry.
  void FillList();

  QTreeWidget* List() const;
  const QString& DefaultText() const { return defaultText_; }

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

  DeviceRegistry registry_;
  std::unique_ptr<Ui::CTarnwickDialog> ui_;
  std::unique_ptr<QtPrompter> prompter_;
  QPixmap icon_;
  std::vector<QPixmap> images_;
  QString defaultText_;
  QString defaultLabel_;
  QString listLabel_;
  PageFactories sheetPages_;
};

}  // namespace outrig::ui
