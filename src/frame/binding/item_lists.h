// Fills the drop-down lists of grid columns and combo boxes, from a comma text or from a query.
#pragma once

#include "platform/core/sql.h"
#include "platform/core/string_list.h"

namespace pelmora {

class DataSet;
class TkvCustomComboBox;
class TkvStringGrid;

// A column's list. The forms "ByName" show a message when no column has the header.
void SetColumnItems(const TStringList& items, TkvStringGrid& grid, int col, bool clear_first = true);
void SetColumnItemsByName(const TStringList& items, TkvStringGrid& grid, const QString& header,
                          bool clear_first = true);
void ReplaceColumnItems(const QString& items, TkvStringGrid& grid, int col);
void ReplaceColumnItemsByName(const QString& items, TkvStringGrid& grid, const QString& header);
/// The first `list_count` fields, or all for 0. A failed query leaves the list as it was.
void LoadColumnItems(const Sql& query, int list_count, TkvStringGrid& grid, int col, const QString& button_text = {});
void LoadColumnItemsByName(const Sql& query, int list_count, TkvStringGrid& grid, const QString& header,
                           const QString& button_text = {});

void SetKvComboItemsText(const QString& items, TkvCustomComboBox& combo);
inline void SetGridComboItemsText(const QString& items, TkvCustomComboBox& combo) { SetKvComboItemsText(items, combo); }

// A count of 0 or less means all fields. Without `keep_empty`, a record whose first field is blank is left out.
/// Loads the first `column_count` fields.
void LoadSQLToGridCombo(const Sql& query, int column_count, TkvCustomComboBox& combo, bool keep_empty = false);
/// Loads all fields and shows the first `shown_count`, except those in the comma text `hidden_fields`
/// and those with a lower-case "id" in their name.
void LoadSQLToKvGridCombo(const Sql& query, int shown_count, TkvCustomComboBox& combo, bool keep_empty = false,
                          const QString& hidden_fields = {});

/// From the current record on, into the rows from 1 on, each field as if typed into the column of its name.
void CopyRecordsToGridByName(DataSet& data_set, TkvStringGrid& grid);

}  // namespace pelmora
