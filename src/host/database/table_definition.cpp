/*
 * Turns the compact column text of a TableDefinition into names, keys and CREATE statements. All
 * of it splits that text at single blanks, so a doubled blank would produce a column without a
 * name. The marks after a name decide its type, its part in the key and whether it holds a
 * fraction.
 */
#include <QHash>
#include <QRegularExpression>

#include "host/database/tables.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Cuts from the first mark on: "年份:i*" gives 年份. It works on a copy because remove changes the
// string in place.
QString NameOf(const QString& column) {
  static const QRegularExpression marks("[:*#].*");
  return QString(column).remove(marks);
}

QString TypeOf(const QString& column) {
  static const QHash<QString, QString> types = {{"", "varchar"},
                                                {"n", "float"},
                                                {"i", "int"},
                                                {"d", "datetime"},
                                                {"b", "image"},
                                                {"k", "float DEFAULT 0"},
                                                {"e", "varchar DEFAULT ''"},
                                                {"f", "varchar"}};
  // Tested first, because "ID#" has no colon and would otherwise come out as a varchar.
  if (column.endsWith(u'#')) return "int IDENTITY";
  // The letter after the colon picks the type: "年份:i*" gives "int NOT NULL", "编号*" gives "varchar
  // NOT NULL".
  return types[column.section(u':', 1).left(1)] + (column.endsWith(u'*') ? " NOT NULL" : "");
}

QStringList NamesMarked(const QString& columns, const QString& mark) {
  QStringList names;
  for (const QString& column : columns.split(u' ')) {
    // Every text ends with the empty mark, which is how ColumnNames gets all columns. ":f" must be
    // the last mark of a column to be found.
    if (column.endsWith(mark)) names << NameOf(column);
  }
  return names;
}

}  // namespace

QStringList TableDefinition::ColumnNames() const { return NamesMarked(columns, ""); }
// Where a table has both marks, the identity is left out of the key.
QStringList TableDefinition::Key() const { return NamesMarked(columns, columns.contains(u'*') ? "*" : "#"); }
QStringList TableDefinition::Fractions() const { return NamesMarked(columns, ":f"); }

QStringList TableDefinition::Statements() const {
  QStringList parts;
  for (const QString& column : columns.split(u' ')) parts << NameOf(column) + " " + TypeOf(column);
  if (columns.contains(u'*')) parts << "PRIMARY KEY (" + Key().join(u',') + ")";
  QStringList statements = {"CREATE TABLE " + name + " (" + parts.join(", ") + ")"};
  for (const QString& index : indexes) {
    const QString condition = index.section(kIndexCondition, 1);
    // The number is the count of statements so far, so the first index is _INDEX1, and one
    // inserted in the middle renames those after it. "物料编号,订单号 WHERE 占料<>''" is split at the
    // condition, which goes behind the closing bracket.
    statements << QString("CREATE INDEX %1_INDEX%2 ON %1 (%3)")
                          .arg(name, QString::number(statements.size()), index.section(kIndexCondition, 0, 0)) +
                      (condition.isEmpty() ? QString() : " WHERE " + condition);
  }
  return statements;
}

// The result points into the static list of Tables, so it stays valid. Work tables are not found.
const TableDefinition* FindTable(const QString& name) {
  const auto found =
      std::ranges::find_if(Tables(), [&](const TableDefinition& each) { return SameText(each.name, name); });
  return found == Tables().end() ? nullptr : &*found;
}

}  // namespace pelmora
