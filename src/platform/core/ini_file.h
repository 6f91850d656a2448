// A settings file of [sections] and key=value lines that keeps its order, its comments and its raw values.
#pragma once

#include <QStringList>

#include "platform/core/files.h"

namespace pelmora {

/// Sections and keys are found in any case. Changes reach the disk with `Save`.
class IniFile {
 public:
  /// A file that does not exist reads as empty.
  explicit IniFile(QString path, TextEncoding encoding = TextEncoding::kUtf8);

  const QString& Path() const { return path_; }
  QStringList Sections() const;
  QStringList Keys(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
  int ReadInteger(const QString& section, const QString& key, int fallback) const;
  bool ReadBool(const QString& section, const QString& key, bool fallback) const;

  /// Raises EFileError for what could not be read back, such as a line break.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);
  void Save() const;

 private:
  struct Line {
    QString key;  ///< empty on a comment or blank line
    QString text;
  };
  struct Section {
    QString name;
    QList<Line> lines;
  };

  qsizetype IndexOfSection(const QString& name) const;
  const Line* Find(const QString& section, const QString& key) const;

  QString path_;
  TextEncoding encoding_;
  QList<Section> sections_;  ///< the first has no name: it holds what stands above all headings
};

}  // namespace pelmora
