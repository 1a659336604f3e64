#pragma once
// The folder browser of the pages: QFileDialog's folder chooser, started at
// the folder the page's rules give. Tests install a chooser of their own.

#include <QString>
#include <functional>

class QWidget;

namespace outrig::ui {

// The chosen folder; empty when the user cancelled.
using FolderChooser = std::function<QString(QWidget* owner, const QString& title, const QString& start)>;

QString ChooseFolder(QWidget* owner, const QString& title, const QString& start);
// An empty function restores the real browser.
void SetFolderChooser(FolderChooser chooser);

}  // namespace outrig::ui
