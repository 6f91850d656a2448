// The [name] markers in texts, statements and print formats.
#pragma once

#include <QStringList>
#include <functional>

#include "platform/core/sql.h"

namespace pelmora {

class TObject;

/// Writes the value of a name and answers true, or leaves the value alone. `extra` is the asker's own.
using VariableCallback = std::function<bool(const QString& name, Variant& value, TObject* extra)>;

/// Replaces each marker that `callback` answers; without one, the system variables answer. The others
/// stay as written, and a value is never scanned again.
QString ExpandSystemVariables(const QString& text, TObject* extra = nullptr, const VariableCallback& callback = {});

/// The same for a text that will be run. A literal that holds an answered marker is bound as a whole.
/// Outside literals only `Sql` fragments and numbers enter the statement; any other value is bound.
Sql ExpandStatement(const QString& statement, TObject* extra = nullptr, const VariableCallback& callback = {});

/// Replaces every marker by what `event` answers; without one the text stays.
QString ExpandBracketVariables(const QString& text, TObject* sender,
                               const std::function<Variant(TObject*, const QString&)>& event);

struct BracketName {
  QString name;
  int position;  ///< of the name's first character, from 0
};

/// A "[" that is never closed takes the rest of the text but its last character.
QList<BracketName> ListBracketNames(const QString& text);

}  // namespace pelmora
