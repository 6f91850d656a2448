// What the settings files of variables and of user libraries share.
//
// An item NAME is the key "NAME" with a count, keys "@NAME_Property", and its source lines as "@NAME_001", ...
#pragma once

#include <QStringList>
#include <optional>

#include "platform/core/ini_file.h"

namespace pelmora {

/// A name without a folder means the program's folder, unless there is such a file in the current one.
IniFile OpenSettingsFile(const QString& name);
/// Whether that file exists.
bool FindFile(const QString& name);

QString ItemKey(const QString& item, const QString& property);
/// The property that `key` names, if it is a key of `item`.
std::optional<QString> PropertyOfKey(const QString& key, const QString& item);
void WriteSourceLines(IniFile& file, const QString& section, const QString& item, const QStringList& lines);

}  // namespace pelmora
