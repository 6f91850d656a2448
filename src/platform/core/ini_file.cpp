/*
 * Keeps a settings file in memory as sections of raw lines. The constructor splits the text once;
 * reads and writes then look lines up by section and key, and the disk stays untouched until Save
 * writes everything back. Comments and blank lines are stored with the rest, so they survive the
 * round trip in place. The nameless first section always exists, and other methods rely on that.
 */
#include "platform/core/ini_file.h"

#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Expects trimmed text. A match has at least two characters, so the constructor can cut off both
// brackets.
bool IsHeading(const QString& line) { return line.startsWith(u'[') && line.endsWith(u']'); }

// Empty for a line without "=" or one that starts with ";", so "; a=1" is kept as text but has no
// key.
QString KeyOf(const QString& line) {
  const qsizetype sign = line.indexOf(u'=');
  return sign < 0 || Trim(line).startsWith(u';') ? QString() : Trim(line.first(sign));
}

}  // namespace

IniFile::IniFile(QString path, TextEncoding encoding) : path_(std::move(path)), encoding_(encoding), sections_(1) {
  if (!FileExists(path_)) return;
  qsizetype section = 0;
  for (const QString& line : SplitLines(ReadTextFile(path_, encoding_))) {
    const QString trimmed = Trim(line);
    if (!IsHeading(trimmed)) {
      sections_[section].lines.append({KeyOf(line), line});
      continue;
    }
    const QString name = Trim(trimmed.sliced(1, trimmed.size() - 2));
    // A heading that comes twice continues its first section, and Save then writes the two as one.
    if (IndexOfSection(name) < 0) sections_.append({name, {}});
    section = IndexOfSection(name);
  }
}

QStringList IniFile::Sections() const {
  QStringList names;
  for (const Section& section : sections_.sliced(1)) names += section.name;
  return names;
}

QStringList IniFile::Keys(const QString& section) const {
  QStringList keys;
  // For index -1 value() gives an empty section, so an unknown one has no keys.
  for (const Line& line : sections_.value(IndexOfSection(section)).lines) {
    if (!line.key.isEmpty()) keys += line.key;
  }
  return keys;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const { return Find(section, key); }

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const Line* line = Find(section, key);
  // Cuts at the first "=" and trims nothing: "a = b=c" gives " b=c".
  return line ? line->text.sliced(line->text.indexOf(u'=') + 1) : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
  return StrToIntDef(ReadString(section, key), fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
  return ReadInteger(section, key, fallback) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString text = key + u'=' + value;
  const QString all = section + text;
  // Refuses what would load as something else: key "a=b" would come back as "a", ";a" as a
  // comment, and "[a" with value "b]" as a heading.
  if (key.isEmpty() || KeyOf(text) != Trim(key) || IsHeading(Trim(text)) || all.contains(u'\r') ||
      all.contains(u'\n')) {
    throw EFileError(QString("无法把项目 '%1' 写入 %2").arg(key, path_));
  }
  if (IndexOfSection(section) < 0) sections_.append({section, {}});
  QList<Line>& lines = sections_[IndexOfSection(section)].lines;
  // Among duplicates the first line is changed, which is also the one Find returns.
  for (Line& line : lines) {
    if (!SameText(line.key, Trim(key))) continue;
    line.text = text;
    return;
  }
  lines.append({Trim(key), text});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  // Guards the next line: an unknown section has index -1, and an empty key would match every
  // comment.
  if (!Find(section, key)) return;
  sections_[IndexOfSection(section)].lines.removeIf([&](const Line& line) { return SameText(line.key, key); });
}

void IniFile::EraseSection(const QString& section) {
  // Index 0 must stay, and -1 means there is no such section.
  if (const qsizetype index = IndexOfSection(section); index > 0) sections_.removeAt(index);
}

void IniFile::Save() const {
  QString text;
  for (const Section& section : sections_) {
    if (!section.name.isEmpty()) text += u'[' + section.name + u']' + kLineBreak;
    for (const Line& line : section.lines) text += line.text + kLineBreak;
  }
  WriteTextFile(path_, text, encoding_, MissingFolders::kMake);
}

qsizetype IniFile::IndexOfSection(const QString& name) const {
  for (qsizetype i = 0; i < sections_.size(); ++i) {
    if (SameText(sections_[i].name, name)) return i;
  }
  return -1;
}

// The pointer holds only until lines or sections change.
const IniFile::Line* IniFile::Find(const QString& section, const QString& key) const {
  const qsizetype index = IndexOfSection(section);
  if (index < 0 || key.isEmpty()) return nullptr;
  for (const Line& line : sections_[index].lines) {
    if (SameText(line.key, key)) return &line;
  }
  return nullptr;
}

}  // namespace pelmora
