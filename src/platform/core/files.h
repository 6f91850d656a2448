// Whole files, and the program's folder. A backslash in a path means "/". Failures raise EFileError.
#pragma once

#include <QByteArray>
#include <QString>

namespace pelmora {

QString NativePath(QString path);

/// "The program's folder": cfg/, TEMP/, dot/, attachtemp/ and the settings files live here.
QString HomeFolder();
void SetHomeFolder(const QString& folder);
QString HomePath(const QString& relative_path);

bool FileExists(const QString& path);
QByteArray ReadFile(const QString& path);
/// Makes missing folders, and replaces the file in one step: a failure leaves the old content.
void WriteFile(const QString& path, const QByteArray& content);

/// How a text file is written. Reading is lenient: a "UTF-8" file may be GBK, and a "GBK" file may be
/// UTF-8 with a byte-order mark.
enum class TextEncoding { kUtf8, kGbk };

QString ReadTextFile(const QString& path, TextEncoding encoding);
void WriteTextFile(const QString& path, const QString& text, TextEncoding encoding);

}  // namespace pelmora
