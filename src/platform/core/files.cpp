#include "platform/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"

namespace pelmora {
namespace {

QString& Home() {
  static QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/pelmora";
  return folder;
}

}  // namespace

QString NativePath(QString path) { return path.replace(u'\\', u'/'); }

QString HomeFolder() { return Home(); }
void SetHomeFolder(const QString& folder) { Home() = QDir(NativePath(folder)).absolutePath(); }
QString HomePath(const QString& relative_path) { return Home() + u'/' + NativePath(relative_path); }

bool FileExists(const QString& path) { return QFileInfo(NativePath(path)).isFile(); }

QByteArray ReadFile(const QString& path) {
  QFile file(NativePath(path));
  const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (!file.isOpen() || file.error() != QFile::NoError) {
    throw EFileError(QString("无法打开文件 %1: %2").arg(file.fileName(), file.errorString()));
  }
  return content;
}

void WriteFile(const QString& path, const QByteArray& content, MissingFolders folders) {
  QSaveFile file(NativePath(path));
  const QString folder = QFileInfo(file.fileName()).absolutePath();
  if (folders == MissingFolders::kMake) QDir().mkpath(folder);
  if (!QFileInfo(folder).isDir()) {
    throw EFileError(QString("无法保存文件 %1: 文件夹 %2 不存在").arg(file.fileName(), folder));
  }
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    throw EFileError(QString("无法保存文件 %1: %2").arg(file.fileName(), file.errorString()));
  }
}

QString ReadTextFile(const QString& path, TextEncoding encoding) {
  const QByteArray bytes = ReadFile(path);
  const bool may_be_utf8 = encoding == TextEncoding::kUtf8 || bytes.startsWith("\xEF\xBB\xBF");
  return may_be_utf8 ? FromUtf8OrGbk(bytes) : FromGbk(bytes);
}

void WriteTextFile(const QString& path, const QString& text, TextEncoding encoding, MissingFolders folders) {
  WriteFile(path, encoding == TextEncoding::kGbk ? ToGbk(text) : text.toUtf8(), folders);
}

}  // namespace pelmora
