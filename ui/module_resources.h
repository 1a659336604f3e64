#pragma once
// The resources the dialogs read: texts by string id, which dialog layouts
// exist, icons and bitmaps. One set is current at a time. The module's own
// set is current from load on; the two CallWizard entry points make it
// current for the call and put back whatever was current before.
//
// Layouts are Qt Designer files, resources/IDD_<id>.ui, whose top widget is
// named IDD_<id>; the control with id N is the widget named IDC_<N> and a
// menu command N the action named IDM_<N>. Code and tests find controls by
// these names.

#include <QPixmap>
#include <QString>

namespace outrig::ui {

// Image ids.
inline constexpr int kIconMain = 128;
inline constexpr int kBitmapDevices = 130;

// Layout ids.
inline constexpr int kLayoutAbout = 100;
inline constexpr int kLayoutDeviceManager = 102;

class ResourceSet {
 public:
  virtual ~ResourceSet() = default;
  // "" when the set has no string of that id.
  virtual QString Text(int id) const = 0;
  virtual bool HasLayout(int layoutId) const = 0;
  // A null pixmap when the set has no image of that id.
  virtual QPixmap Image(int id) const = 0;
  // The same image drawn at twice its size, for a screen at scale 2; a null
  // pixmap when the set has none (the image is then scaled).
  virtual QPixmap LargeImage(int /*id*/) const { return {}; }
};

const ResourceSet& ModuleResources();
const ResourceSet& CurrentResources();
// nullptr makes the module's own set current.
void SetCurrentResources(const ResourceSet* set);

// A string of the current set.
QString Res(int id);
// A string of the current set with its %s placeholders filled in order.
QString ResFormat(int id, const QString& a);

// A label text as shown next to the control it names: the string table's
// labels carry no mnemonic, so the first letter gets one (Alt+letter then
// moves to the control). A text that already has one is left as it is.
QString WithMnemonic(const QString& label);

// A text for a label that wraps to its width: the line breaks the string
// table placed for a fixed layout become blanks, so the words flow.
QString Flowing(const QString& text);

// Makes the module's set current and restores the previous one on every path.
class ModuleResourceScope {
 public:
  ModuleResourceScope();
  ~ModuleResourceScope();
  ModuleResourceScope(const ModuleResourceScope&) = delete;
  ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;

 private:
  const ResourceSet* previous_;
};

}  // namespace outrig::ui
