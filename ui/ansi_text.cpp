#include "ui/ansi_text.h"

#include <QCoreApplication>
#include <vector>

#include "text/cp1252.h"

namespace outrig::ui {

QString FromAnsi(const std::string& bytes) {
  const std::string utf8 = text::Cp1252ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromAnsi(const char* bytes) { return FromAnsi(std::string(bytes ? bytes : "")); }

std::optional<std::string> ToAnsi(const QString& text) {
  // A surrogate, paired or not, is outside the code page; refusing it here
  // keeps an unpaired one from reaching the file as a replacement character.
  for (const QChar c : text) {
    if (c.isSurrogate()) return std::nullopt;
  }
  const QByteArray utf8 = text.toUtf8();
  return text::Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString FromPhrase(const text::Phrase& phrase) {
  std::vector<std::string> values;
  for (const std::string& v : phrase.values) values.push_back(FromAnsi(v).toStdString());
  const QString pattern = QCoreApplication::translate(text::kShownTextContext, phrase.pattern.c_str());
  return QString::fromStdString(text::Fill(pattern.toStdString(), values));
}

}  // namespace outrig::ui
