#include "platform/desktop/applications.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include "platform/core/ini_file.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kLookUpTimeoutMs = 3000;

/// The desktop entry of the type's default application; empty when there is none.
QString HandlerOf(const QString& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
  QProcess query;
  query.start("xdg-mime", {"query", "default", type.name()});
  if (!query.waitForFinished(kLookUpTimeoutMs)) return {};
  const QString entry = Trim(QString::fromUtf8(query.readAllStandardOutput())).section(u';', 0, 0);
  return entry.isEmpty() ? entry : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
}

/// Empty for a handler that needs a terminal, or whose command line we cannot be sure to read right.
QStringList CommandOf(const QString& desktop_entry, const QString& path) {
  if (desktop_entry.isEmpty()) return {};
  const IniFile entry(desktop_entry);
  const QString line = entry.ReadString("Desktop Entry", "Exec");
  if (Trim(entry.ReadString("Desktop Entry", "Terminal")) == "true" || line.contains(u'\\')) return {};
  QStringList command;
  for (const QString& word : QProcess::splitCommand(line)) {
    if (SameText(word, "%f") || SameText(word, "%u")) {
      command += path;
    } else if (!word.contains(u'%')) {
      command += word;
    } else if (word != "%i" && word != "%c" && word != "%k") {
      return {};
    }
  }
  if (!command.isEmpty() && !command.contains(path)) command += path;
  return command;
}

}  // namespace

bool StartedApplication::IsRunning() const {
  // The state follows the name, which stands in brackets. "Z" has ended and waits to be collected.
  QFile status(QString("/proc/%1/stat").arg(process_id_));
  const QByteArray line = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
  return !line.isEmpty() && line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

StartedApplication OpenInApplication(const QString& path) {
  const QString file = QFileInfo(NativePath(path)).absoluteFilePath();  // never taken for an option
  for (const QStringList& command : {CommandOf(HandlerOf(file), file), QStringList{"xdg-open", file}}) {
    qint64 process_id = 0;
    if (!command.isEmpty() && QProcess::startDetached(command.first(), command.sliced(1), {}, &process_id))
      return StartedApplication(process_id);
  }
  throw EDesktopError("没有可以打开此文件的程序: " + file);
}

}  // namespace pelmora
