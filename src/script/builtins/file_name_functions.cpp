// Taking file names apart. Both "\" and "/" separate folders; nothing here touches the disk.
#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "script/builtins/builtins.h"
#include "script/builtins/byte_text.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Text = const QString&;

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }
bool EndsInSeparator(Text path) { return !path.isEmpty() && IsSeparator(path.back()); }

qsizetype NameStart(Text path) {
  qsizetype start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1]) && path[start - 1] != u':') --start;
  return start;
}

qsizetype ExtensionStart(Text path) {
  const qsizetype point = path.lastIndexOf(u'.');
  return point >= NameStart(path) ? point : path.size();
}

QString ExtractFilePath(Text path) { return path.first(NameStart(path)); }
QString ExtractFileName(Text path) { return path.sliced(NameStart(path)); }

/// A root keeps its separator.
QString ExtractFileDir(Text path) {
  const QString folder = ExtractFilePath(path);
  const QString shorter = folder.left(folder.size() - 1);
  const bool is_root = shorter.isEmpty() || shorter.endsWith(u':') || EndsInSeparator(shorter);
  return EndsInSeparator(folder) && !is_root ? shorter : folder;
}

/// "C:", or "\\server\share".
QString ExtractFileDrive(Text path) {
  if (path.size() >= 2 && path[1] == u':') return path.first(2);
  if (!path.startsWith("\\\\")) return {};
  const qsizetype after_server = path.indexOf(u'\\', 2);
  return after_server < 0 ? path : path.left(path.indexOf(u'\\', after_server + 1));
}

QStringList FoldersOf(Text path) {
  QString folders = ExtractFilePath(path).mid(ExtractFileDrive(path).size());
  return folders.replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
}

QString ExtractRelativePath(Text base, Text destination) {
  if (!SameText(ExtractFileDrive(base), ExtractFileDrive(destination))) return destination;
  const QStringList from = FoldersOf(base), to = FoldersOf(destination);
  const auto [up, down] =
      std::mismatch(from.begin(), from.end(), to.begin(), to.end(), [](Text a, Text b) { return SameText(a, b); });
  QString path = QString("..\\").repeated(from.end() - up);
  for (auto folder = down; folder != to.end(); ++folder) path += *folder + u'\\';
  return path + ExtractFileName(destination);
}

}  // namespace

BuiltIns FileNameFunctions() {
  const BuiltIns rows = {
      {"AnsiCompareFileName", "Compares file names based on the current locale", Native(CompareText)},
      {"AnsiLowerCaseFileName", "Converts a file name to lower case",
       Native([](Text name) { return LowerCase(name); })},
      {"AnsiUpperCaseFileName", "Converts a file name to upper case",
       Native([](Text name) { return UpperCase(name); })},
      {"ChangeFileExt", "Changes the extension of a file name",
       Native([](Text name, Text extension) -> QString { return name.first(ExtensionStart(name)) + extension; })},
      {"ExcludeTrailingBackslash", "Returns a path name after removing any backslash character at the end",
       Native([](Text path) { return EndsInSeparator(path) ? path.chopped(1) : path; })},
      {"IncludeTrailingBackslash",
       "Returns a path name after adding a backslash character to the end if it is not already there",
       Native([](Text path) -> QString { return EndsInSeparator(path) ? path : path + u'\\'; })},
      {"ExtractFileDir", "Extracts the drive and directory parts from FileName", Native(ExtractFileDir)},
      {"ExtractFileDrive", "Returns the drive portion of a file name", Native(ExtractFileDrive)},
      {"ExtractFileExt", "Returns the extension portions of a file name",
       Native([](Text path) { return path.sliced(ExtensionStart(path)); })},
      {"ExtractFileName", "Extracts the name and extension parts of a file name", Native(ExtractFileName)},
      {"ExtractFilePath", "Returns the drive and directory portions of a file name", Native(ExtractFilePath)},
      {"ExtractRelativePath", "Returns a relative path name, relative to a specific base directory",
       Native(ExtractRelativePath)},
      {"IsPathDelimiter", "Indicates whether the byte at position Index of a string is the backslash character",
       Native([](Text path, int index) { return IsDelimiter("\\/", path, index); })},
  };
  return InCategory(fct_File, rows);
}

}  // namespace pelmora
