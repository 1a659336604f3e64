#include "ui/ansi_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace outrig::ui {

QString FromAnsi(const std::string& bytes) {
  QStringDecoder decode("windows-1252");
  if (!decode.isValid()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString FromAnsi(const char* bytes) { return FromAnsi(std::string(bytes ? bytes : "")); }

std::optional<std::string> ToAnsi(const QString& text) {
  QStringEncoder encode("windows-1252");
  if (!encode.isValid()) return std::nullopt;
  const QByteArray bytes = encode(text);
  if (encode.hasError()) return std::nullopt;
  return bytes.toStdString();
}

}  // namespace outrig::ui
