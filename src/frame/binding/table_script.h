// For the developer of a new form: the statement that creates a table for the fields which the form binds.
#pragma once

#include <QString>

namespace pelmora {

class TComponent;

inline constexpr char kScriptLineEnd[] = "\n\r";

/// Up to the first column.
QString CreateTableOpening(const QString& table);
/// With an ID, the bound fields and then `further_columns`. Empty when the form binds no field.
QString BoundTableScript(const TComponent& form, const QString& table, const QString& further_columns = {});

}  // namespace pelmora
