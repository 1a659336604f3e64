#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>

#include "resources/string_table.h"
#include "ui/ansi_text.h"

// Outside any namespace: the resource initialiser's own name.
static void InitTranslationData() { Q_INIT_RESOURCE(translations); }

namespace outrig::ui {
namespace {

// Made once and kept while the module is loaded: a host may make and end
// several applications, and each gets the same translators installed.
QTranslator& Own() {
  static QTranslator translator;
  return translator;
}
QTranslator& Qts() {
  static QTranslator translator;
  return translator;
}

// The core's texts of the string table, in Windows-1252 as the core holds
// them; a translation that Windows-1252 cannot hold stays English.
std::string TranslateTable(const char* text) {
  const QString shown = QCoreApplication::translate("StringTable", FromAnsi(text).toUtf8().constData());
  return ToAnsi(shown).value_or(text);
}

}  // namespace

void UseLanguage(const QLocale& locale) {
  InitTranslationData();
  QCoreApplication::removeTranslator(&Own());
  QCoreApplication::removeTranslator(&Qts());
  SetTextTranslator(nullptr);
  if (Own().load(locale, QStringLiteral("outrig"), QStringLiteral("_"), QStringLiteral(":/outrig/translations"))) {
    QCoreApplication::installTranslator(&Own());
    SetTextTranslator(&TranslateTable);
  }
  if (Qts().load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&Qts());
}

}  // namespace outrig::ui
