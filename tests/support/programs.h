// Shell scripts that stand in for the desktop's programs.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/core/files.h"

namespace pelmora {

/// While it lives, its folder comes first in PATH.
class StandInPrograms {
 public:
  StandInPrograms() {
    qputenv("PATH", folder_.path().toUtf8() + ':' + path_);
    Add("xdg-mime", "");
  }
  ~StandInPrograms() { qputenv("PATH", path_); }

  /// The script runs after the program has noted its arguments.
  void Add(const QString& name, const QString& script) {
    const QString file = folder_.filePath(name);
    WriteFile(
        file,
        ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.new\"; mv \"$0.new\" \"$0.arguments\"\n" + script + u'\n').toUtf8());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  /// Keeps what it is given for Message().
  void AddSendmail() { Add("sendmail", "cat > \"$0.input\""); }

  /// Waits until the program has run, and forgets that it did.
  QStringList ArgumentsOf(const QString& name) const {
    const QString file = folder_.filePath(name + ".arguments");
    if (!QTest::qWaitFor([&] { return FileExists(file); })) return {};
    const QStringList arguments = QString::fromUtf8(ReadFile(file)).chopped(1).split(u'\n');
    QFile::remove(file);
    return arguments;
  }
  /// Without waiting: for a program that must not have been started.
  bool HasRun(const QString& name) const { return FileExists(folder_.filePath(name + ".arguments")); }
  QString Message() const { return QString::fromUtf8(ReadFile(folder_.filePath("sendmail.input"))); }

 private:
  QTemporaryDir folder_;
  QByteArray path_ = qgetenv("PATH");
};

}  // namespace pelmora
