#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "resources/string_table.h"
#include "text/cp1252.h"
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

// The core's texts that go to a person directly (text::Shown: the adapter an
// unplugged port belongs to, say), in the module's language. The lookup's
// texts must outlive the call: each is kept once translated, per language,
// for as long as the module is loaded. A device test asks from its worker
// thread, hence the lock.
int& LanguageLoads() {
  static int loads = 0;
  return loads;
}

const char* LookupShown(const char* pattern) {
  static std::mutex mutex;
  static std::map<std::pair<int, std::string>, std::string> kept;
  const std::lock_guard lock(mutex);
  auto [it, added] = kept.try_emplace({LanguageLoads(), pattern});
  if (added) it->second = QCoreApplication::translate(text::kShownTextContext, pattern).toStdString();
  return it->second.c_str();
}

}  // namespace

void UseLanguage(const QLocale& locale) {
  InitTranslationData();
  QCoreApplication::removeTranslator(&Own());
  QCoreApplication::removeTranslator(&Qts());
  SetTextTranslator(nullptr);
  text::SetShownLookup(nullptr);
  if (Own().load(locale, QStringLiteral("outrig"), QStringLiteral("_"), QStringLiteral(":/outrig/translations"))) {
    QCoreApplication::installTranslator(&Own());
    SetTextTranslator(&TranslateTable);
    ++LanguageLoads();
    text::SetShownLookup(&LookupShown);
  }
  if (Qts().load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&Qts());
}

void ForgetShownLookup() {
  if (text::InstalledShownLookup() == &LookupShown) text::SetShownLookup(nullptr);
}

QString InLanguage(const text::Phrase& phrase, const std::string& english) {
  if (phrase.pattern.empty()) return FromAnsi(english);
  std::vector<std::string> values;
  for (const std::string& v : phrase.values) values.push_back(text::Cp1252ToUtf8(v));
  const QString pattern = QCoreApplication::translate(text::kShownTextContext, phrase.pattern.c_str());
  return QString::fromStdString(text::Fill(pattern.toStdString(), values));
}

QString InLanguage(const text::Phrase& phrase) { return InLanguage(phrase, phrase.Filled()); }

QString InLanguage(const char* coreText) { return QCoreApplication::translate(text::kShownTextContext, coreText); }

}  // namespace outrig::ui
