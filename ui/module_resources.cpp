/*
 * Supplies the dialogs with texts, layout checks and images through one current resource set. A
 * single pointer names that set, and null stands for the module's own; Res() and ResFormat() read
 * through it on every call, so a change of set shows at the next lookup.
 */
#include "ui/module_resources.h"

#include <QFile>

#include "resources/string_table.h"
#include "ui/ansi_text.h"

// Outside any namespace: the resource initialiser's own name.
static void InitModuleResourceData() { Q_INIT_RESOURCE(outrig); }

namespace outrig::ui {
namespace {

class OwnResources final : public ResourceSet {
 public:
  OwnResources() { InitModuleResourceData(); }
  QString Text(int id) const override { return FromAnsi(ShownText(id)); }
  bool HasLayout(int layoutId) const override {
    // The module's layouts: the about box, the device manager and the pages.
    switch (layoutId) {
      case 100:
      case 102:
      case 129:
      case 131:
      case 133:
      case 134:
      case 165:
        return true;
      default:
        return false;
    }
  }
  QPixmap Image(int id) const override {
    // Id 128 is looked up as icon128.png, any other id as a bitmap, 130 for example as
    // bitmap130.png.
    const QString path = QStringLiteral(":/outrig/%1%2.png")
                             .arg(id == kIconMain ? QStringLiteral("icon") : QStringLiteral("bitmap"))
                             .arg(id);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
  }
  QPixmap LargeImage(int id) const override {
    const QString path = QStringLiteral(":/outrig/bitmap%1@2x.png").arg(id);
    if (id == kIconMain || !QFile::exists(path)) return {};
    // The file's name would make it a picture for scale 2 of the small one's
    // size; it is handed out as the large image it is.
    QPixmap large(path);
    large.setDevicePixelRatio(1.0);
    return large;
  }
};

// Returns the pointer by reference, so that setting it and reading it go through the same static.
const ResourceSet*& Current() {
  static const ResourceSet* current = nullptr;
  return current;
}

}  // namespace

const ResourceSet& ModuleResources() {
  static const OwnResources own;
  return own;
}

const ResourceSet& CurrentResources() { return Current() ? *Current() : ModuleResources(); }

void SetCurrentResources(const ResourceSet* set) { Current() = set; }

QString Res(int id) { return CurrentResources().Text(id); }

// Only the first %s is replaced, so a %s inside `a` stays as text; a pattern without one comes
// back unchanged.
QString ResFormat(int id, const QString& a) {
  QString pattern = Res(id);
  const qsizetype at = pattern.indexOf(QLatin1String("%s"));
  if (at >= 0) pattern.replace(at, 2, a);
  return pattern;
}

QString WithMnemonic(const QString& label) {
  if (label.contains(QLatin1Char('&'))) return label;
  // Leading punctuation is skipped: "(Port)" becomes "(&Port)".
  for (qsizetype i = 0; i < label.size(); ++i)
    if (label.at(i).isLetterOrNumber()) return label.left(i) + QLatin1Char('&') + label.mid(i);
  return label;
}

QString Flowing(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Also trims both ends and shrinks each run of blanks to one, so a break next to a blank leaves
  // no gap.
  return out.simplified();
}

// The saved pointer may be null, and is put back as null; nested scopes unwind in reverse order.
ModuleResourceScope::ModuleResourceScope() : previous_(Current()) { Current() = &ModuleResources(); }

ModuleResourceScope::~ModuleResourceScope() { Current() = previous_; }

}  // namespace outrig::ui
