// Everyday questions to the database in one line. The pool shows its own message for a statement that
// cannot run; what each function adds to that differs, and callers rely on it.
#pragma once

#include "platform/core/sql.h"
#include "platform/core/string_list.h"

namespace pelmora {

enum class RecordCheck { kMissing = 0, kExists = 1, kFailed = 2 };

/// A failure is shown.
RecordCheck CheckRecordExists(const QString& table, const QString& column, const QString& value);

/// False when the query fails.
bool SQLHasRecord(const Sql& query);

/// The first column of the first record; empty when there is none or the query fails.
QString GetSQLValue(const Sql& query);

/// One item for each record. A failure is shown.
void LoadSQLFieldToStrings(TStringList& list, const QString& column, const Sql& query);

/// The first column's values, less those in the comma text `excluded`. A failure is shown.
void LoadSQLToStrings(TStringList& list, const Sql& query, bool keep_empty = false, const QString& excluded = {});

/// The table's columns that users may choose, less those in `excluded` and the prices the user may not see. With
/// `with_types` each carries its FieldType.
void GetTableFieldNames(TStringList& list, const QString& table, bool with_types, const QString& excluded = {});

/// Sets `values` in the first row of `table` that has these `keys`, or adds a row with both. Failures raise.
using ColumnValues = QList<std::pair<QString, Variant>>;
void WriteRow(const QString& table, const ColumnValues& keys, const ColumnValues& values);

/// Has the database calculate the product costs of a month.
void RunProductCostCalc(int year, int month);

}  // namespace pelmora
