/*
 * Sends each folder request to the installed chooser if there is one, otherwise to Qt's own
 * dialog, not the desktop's.
 */
#include "ui/folder_chooser.h"

#include <QFileDialog>

namespace outrig::ui {
namespace {

// Function-local, so it is constructed before its first use, whichever source file calls first.
FolderChooser& Installed() {
  static FolderChooser chooser;
  return chooser;
}

}  // namespace

QString ChooseFolder(QWidget* owner, const QString& title, const QString& start) {
  if (Installed()) return Installed()(owner, title, start);
  return QFileDialog::getExistingDirectory(owner, title, start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void SetFolderChooser(FolderChooser chooser) { Installed() = std::move(chooser); }

}  // namespace outrig::ui
