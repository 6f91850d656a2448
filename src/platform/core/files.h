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
/// A file that the user named goes where he said or nowhere: a path typed into a save box must not leave folders
/// behind. The program's own files in its folder make theirs.
enum class MissingFolders { kRefuse, kMake };

/// Replaces the file in one step: a failure leaves the old content.
void WriteFile(const QString& path, const QByteArray& content, MissingFolders folders = MissingFolders::kRefuse);

/// How a text file is written. Reading is lenient: a "UTF-8" file may be GBK, and a "GBK" file may be
/// UTF-8 with a byte-order mark.
enum class TextEncoding { kUtf8, kGbk };

QString ReadTextFile(const QString& path, TextEncoding encoding);
void WriteTextFile(const QString& path, const QString& text, TextEncoding encoding,
                   MissingFolders folders = MissingFolders::kRefuse);

}  // namespace pelmora
