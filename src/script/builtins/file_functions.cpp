// Files and folders. There is one drive, number 0: that of the current folder.
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#include "platform/core/exception.h"
#include "platform/core/files.h"
#include "script/builtins/builtins.h"
#include "script/builtins/open_files.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Text = const QString&;

constexpr int kReadOnly = 1, kHidden = 2, kFolder = 16, kArchive = 32;

bool DirectoryExists(Text folder) { return QFileInfo(NativePath(folder)).isDir(); }
bool SetCurrentDir(Text folder) { return DirectoryExists(folder) && QDir::setCurrent(NativePath(folder)); }

void ChDir(Text folder) {
  if (!SetCurrentDir(folder)) throw EFileError("Cannot change to folder " + folder);
}

int FileGetAttr(Text name) {
  const QFileInfo file(NativePath(name));
  if (!file.exists()) return -1;
  return (file.permission(QFile::WriteOwner) ? 0 : kReadOnly) | (file.isHidden() ? kHidden : 0) |
         (file.isDir() ? kFolder : kArchive);
}

/// Of the attributes, files here keep only "read-only".
int FileSetAttr(Text name, int attributes) {
  const QFileInfo file(NativePath(name));
  if (!file.exists()) return ENOENT;
  const QFile::Permissions writing = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  const auto wanted = attributes & kReadOnly ? file.permissions() & ~writing : file.permissions() | QFile::WriteOwner;
  return QFile::setPermissions(file.filePath(), wanted) ? 0 : EACCES;
}

QString FileSearch(Text name, Text folders) {
  if (FileExists(name)) return name;
  for (const QString& folder : folders.split(u';', Qt::SkipEmptyParts)) {
    const QString path = NativePath(folder).endsWith(u'/') ? folder + name : folder + u'/' + name;
    if (FileExists(path)) return path;
  }
  return {};
}

QString ExpandFileName(Text name) { return QDir::cleanPath(QDir::current().absoluteFilePath(NativePath(name))); }

Variant DiskBytes(quint8 drive, qint64 (QStorageInfo::*bytes)() const) {
  return drive == 0 ? double((QStorageInfo(QDir::current()).*bytes)()) : -1.0;
}

}  // namespace

BuiltIns FileFunctions() {
  const BuiltIns rows = {
      {"ChDir", "Changes the current directory", Native(ChDir)},
      {"CreateDir", "Creates a new directory",
       Native([](Text folder) { return !folder.isEmpty() && QDir().mkdir(NativePath(folder)); })},
      {"DeleteFile", "Deletes a file from disk",
       Native([](Text name) { return FileExists(name) && QFile::remove(NativePath(name)); })},
      {"DirectoryExists", "Determines whether a specified directory exists", Native(DirectoryExists)},
      {"FileAge", "Returns the date-and-time stamp of a specified file", Native(FileAge)},
      {"FileExists", "Tests if a specified file exists", Native(FileExists)},
      {"FileGetAttr", "Returns the file attributes of FileName", Native(FileGetAttr)},
      {"FileSetAttr", "Sets the file attributes of a specified file", Native(FileSetAttr)},
      {"FileOpen", "Opens a specified file using a specified access mode", Native(FileOpen)},
      {"FileSearch", "Searches a specified DOS path for a file", Native(FileSearch)},
      {"ForceDirectories", "Creates all the directories along a directory path if they do not already exist",
       Native([](Text folder) { return !folder.isEmpty() && QDir().mkpath(NativePath(folder)); })},
      {"GetCurrentDir", "Returns the name of the current directory", Native(QDir::currentPath)},
      {"GetDir", "Returns the current directory for a specified drive",
       Native([](quint8 drive) { return drive == 0 ? QDir::currentPath() : QString(); })},
      {"RemoveDir", "Deletes an existing empty directory",
       Native([](Text folder) { return !folder.isEmpty() && QDir().rmdir(NativePath(folder)); })},
      {"RenameFile", "Changes a file name",
       Native([](Text from, Text to) { return QFile::rename(NativePath(from), NativePath(to)); })},
      {"SetCurrentDir", "Sets the current directory", Native(SetCurrentDir)},
      {"ExpandFileName", "Returns the full path name for a relative file name", Native(ExpandFileName)},
      {"ExtractShortPathName", "Converts a file name to the short 8.3 form",
       Native([](Text name) { return QFileInfo::exists(NativePath(name)) ? name : QString(); })},
      {"DiskFree", "Returns the number of free bytes on a specified drive",
       Native([](quint8 drive) { return DiskBytes(drive, &QStorageInfo::bytesAvailable); })},
      {"DiskSize", "Returns the size, in bytes, of a specified drive",
       Native([](quint8 drive) { return DiskBytes(drive, &QStorageInfo::bytesTotal); })},
      {"FileClose", "Closes a specified file", Native(FileClose)},
      {"FileGetDate", "Returns a DOS date-time stamp for a specified file", Native(FileGetDate)},
      {"FileRead", "Reads a specified number of bytes from a file", Native(FileRead)},
      {"FileSeek", "Positions the current file pointer in a previously opened file", Native(FileSeek)},
      {"FileSetDate", "Sets the DOS time stamp for a specified file", Native(FileSetDate)},
      {"FileWrite", "Writes the contents of a buffer to the current position in a file", Native(FileWrite)},
  };
  return InCategory(fct_File, rows);
}

}  // namespace pelmora
