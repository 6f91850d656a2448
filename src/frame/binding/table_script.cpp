/*
 * Writes a CREATE TABLE statement with one text column for each bound control among the form's
 * components.
 */
#include "frame/binding/table_script.h"

#include "frame/binding/bound_controls.h"

namespace pelmora {

QString CreateTableOpening(const QString& table) { return "CREATE TABLE [dbo].[" + table + "] ( \t" + kScriptLineEnd; }

QString BoundTableScript(const TComponent& form, const QString& table, const QString& further_columns) {
  QString columns;
  // Goes through the components the form owns, so controls nested in panels are found without a
  // walk down the tree.
  for (TComponent* component : form.Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    const QString field = control ? BoundFieldName(*control) : QString();
    // The comma leads because the ID column always comes first.
    if (!field.isEmpty()) columns += ",[" + field + "] [varchar] (80) NULL" + kScriptLineEnd;
  }
  if (columns.isEmpty()) return {};
  return CreateTableOpening(table) + "[ID] [int] IDENTITY (1, 1) NOT NULL" + columns + further_columns + ")";
}

}  // namespace pelmora
