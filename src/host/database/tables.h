// The tables of a Pelmora database.
#pragma once

#include <QStringList>
#include <vector>

namespace pelmora {

struct TableDefinition {
  QString name;
  /// Separated by blanks. A name alone is a text; ":n" a number, ":i" an integer, ":d" a date, ":b" a blob,
  /// ":k" a figure that the database keeps, ":e" a text that starts empty, ":f" a text that holds a number or a
  /// fraction "a/b", "#" an identity. "*" marks the key.
  QString columns;
  /// The columns of each, separated by commas, and for an index of some rows only, kIndexCondition and the
  /// condition of those rows.
  QStringList indexes;
  static constexpr char kIndexCondition[] = " WHERE ";

  QStringList ColumnNames() const;
  /// The marked columns, or else the identity.
  QStringList Key() const;
  QStringList Fractions() const;
  /// The statement that creates the table, and then those for its indexes.
  QStringList Statements() const;
};

const std::vector<TableDefinition>& Tables();
/// Those that each connection has for itself.
const std::vector<TableDefinition>& WorkTables();
/// One of `Tables`, in any case; null for another name.
const TableDefinition* FindTable(const QString& name);

}  // namespace pelmora
