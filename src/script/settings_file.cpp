/*
 * Locates settings files, and builds and takes apart the keys under which items keep their
 * properties and source lines.
 */
#include "script/settings_file.h"

#include "platform/core/text.h"

namespace pelmora {
namespace {

QString PathOf(const QString& name) {
  return FileExists(name) || NativePath(name).contains(u'/') ? NativePath(name) : HomePath(name);
}

}  // namespace

IniFile OpenSettingsFile(const QString& name) { return IniFile(PathOf(name), TextEncoding::kGbk); }

bool FindFile(const QString& name) { return FileExists(PathOf(name)); }

QString ItemKey(const QString& item, const QString& property) { return u'@' + item + u'_' + property; }

// For the item A, "@A_Hint" gives "Hint". A key shorter than the prefix cannot match, so the slice
// stays in range.
std::optional<QString> PropertyOfKey(const QString& key, const QString& item) {
  const QString prefix = ItemKey(item, {});
  if (!SameText(key.left(prefix.size()), prefix)) return {};
  return key.sliced(prefix.size());
}

void WriteSourceLines(IniFile& file, const QString& section, const QString& item, const QStringList& lines) {
  // Lines count from 1 with at least three digits: 007, but 1000.
  for (int i = 0; i < lines.size(); ++i)
    file.WriteString(section, ItemKey(item, QString::number(i + 1).rightJustified(3, u'0')), lines[i]);
}

}  // namespace pelmora
