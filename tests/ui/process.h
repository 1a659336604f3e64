#pragma once
// Runs a program of the build and gives back its exit code and output.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace outrig::test {

struct ProcessResult {
  int exitCode = -1;
  QString out;
};

inline ProcessResult RunProcess(const QString& program, const QStringList& args, int timeoutMs = 30000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  ProcessResult r;
  if (!p.waitForStarted(timeoutMs)) return r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
  }
  r.out = QString::fromLocal8Bit(p.readAll());
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

}  // namespace outrig::test
