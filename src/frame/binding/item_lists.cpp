/*
 * Fills two kinds of drop-down list. A grid column keeps its lists in a TMultiStrings table
 * attached to its header cell, in which entry 0 of a list is a heading and the choices follow. A
 * combo box has an inner grid with the field names in row 0 and one record per row below. The
 * forms by name look up the column and hand over to those by index, and the loading functions take
 * their records from HostDB.
 */
#include "frame/binding/item_lists.h"

#include "controls/data/multi_strings.h"
#include "controls/edits/combo_box.h"
#include "controls/grid/inplace_grid.h"
#include "controls/grid/string_grid.h"
#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "platform/core/text.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

// Reuses the column's table if it has one. A new table belongs to no column until the caller
// attaches it with SetObjects.
std::shared_ptr<TMultiStrings> ItemTableOf(TkvStringGrid& grid, int col) {
  const std::shared_ptr<TMultiStrings> table = grid.GetObjects(col, 0).ItemTable();
  return table ? table : std::make_shared<TMultiStrings>();
}

/// -1, with a message, when there is none.
int RequiredColumn(const TkvStringGrid& grid, const QString& header) {
  const int col = grid.FindColumn(header);
  if (col < 0) ShowMessage("字段:" + header + " 有问题");
  return col;
}

// Keeps later field indexes in range: of 5 fields, a count of 3 stays 3, while 0, -1 and 9 all
// give 5.
int WithinFields(int count, const DataSet& records) {
  return count <= 0 || count > records.FieldCount() ? records.FieldCount() : count;
}

void FillList(TkvInplaceGrid& list, DataSet& records, int col_count, bool keep_empty) {
  list.SetColCount(col_count);
  // Room for the header and every record; the count is cut down after the loop, when the records
  // left out are known. Four records, one of them with a blank first field, start with 5 rows and
  // end with 4.
  list.SetRowCount(records.RecordCount() + 1);
  for (int col = 0; col < col_count; ++col) list.SetCells(col, 0, records[col].FieldName());
  int row = 1;
  for (; !records.Eof(); records.Next()) {
    if (!keep_empty && Trim(records[0].AsString()).isEmpty()) continue;
    for (int col = 0; col < col_count; ++col) list.SetCells(col, row, records[col].AsString());
    ++row;
  }
  list.SetRowCount(row);
  // With no record taken, row is still 1 and the header is the only row, so it is not made a fixed
  // one.
  if (row > 1) list.SetFixedRows(1);
  WithholdPriceColumns(list);
}

}  // namespace

void SetColumnItems(const TStringList& items, TkvStringGrid& grid, int col, bool clear_first) {
  const std::shared_ptr<TMultiStrings> table = ItemTableOf(grid, col);
  if (clear_first) table->Clear();
  table->SetCount(1);
  TStringList& list = (*table)[0];
  // The word "item" takes the heading's place, where LoadColumnItems puts the field name, so the
  // choices start at index 1.
  list.Assign(list.Lines() + QStringList{"item"} + items.Lines());
  grid.SetObjects(col, 0, table);
}

void SetColumnItemsByName(const TStringList& items, TkvStringGrid& grid, const QString& header, bool clear_first) {
  if (const int col = RequiredColumn(grid, header); col >= 0) SetColumnItems(items, grid, col, clear_first);
}

void ReplaceColumnItems(const QString& items, TkvStringGrid& grid, int col) {
  SetColumnItems(SplitCommaText(items), grid, col);
}

void ReplaceColumnItemsByName(const QString& items, TkvStringGrid& grid, const QString& header) {
  SetColumnItemsByName(SplitCommaText(items), grid, header);
}

void LoadColumnItems(const Sql& query, int list_count, TkvStringGrid& grid, int col, const QString& button_text) {
  const PooledQuery records = HostDB->OpenSQL(query);
  // Must stand before Clear: the table may be the one the column is using, and clearing it would
  // empty the list on a failed query.
  if (!records->Active()) return;
  const std::shared_ptr<TMultiStrings> table = ItemTableOf(grid, col);
  table->Clear();
  table->SetCount(WithinFields(list_count, records));
  table->ButtonText = button_text;
  for (int i = 0; i < table->Count(); ++i) {
    (*table)[i].Add(records[i].FieldName());
    // Each list takes its own pass over the records, hence the return to the first one: 3 lists
    // from 10 records make 3 passes.
    for (records->First(); !records->Eof(); records->Next()) (*table)[i].Add(records[i].AsString());
  }
  grid.SetObjects(col, 0, table);
}

void LoadColumnItemsByName(const Sql& query, int list_count, TkvStringGrid& grid, const QString& header,
                           const QString& button_text) {
  if (const int col = RequiredColumn(grid, header); col >= 0)
    LoadColumnItems(query, list_count, grid, col, button_text);
}

void SetKvComboItemsText(const QString& items, TkvCustomComboBox& combo) { combo.SetItems(SplitCommaText(items)); }

void LoadSQLToGridCombo(const Sql& query, int column_count, TkvCustomComboBox& combo, bool keep_empty) {
  const PooledQuery records = HostDB->OpenSQL(query);
  FillList(combo.List(), records, WithinFields(column_count, records), keep_empty);
}

void LoadSQLToKvGridCombo(const Sql& query, int shown_count, TkvCustomComboBox& combo, bool keep_empty,
                          const QString& hidden_fields) {
  const PooledQuery records = HostDB->OpenSQL(query);
  // All fields are loaded, so the row also holds the values of the columns marked hidden below.
  FillList(combo.List(), records, records->FieldCount(), keep_empty);
  const TStringList hidden = SplitCommaText(hidden_fields);
  for (const Field& field : records->Fields()) {
    // The test for "id" finds it anywhere in the name and minds the case: "width" is hidden, "ID"
    // is not. With a shown count of 2, the fields from index 2 on are hidden as well.
    const bool is_hidden = field.FieldName().contains("id") || field.Index() >= WithinFields(shown_count, records) ||
                           hidden.IndexOf(field.FieldName()) >= 0 || IsWithheldPrice(field.FieldName());
    // The mark sits on the header cell, 1 for hidden and 0 for shown. It is set for every field,
    // so a mark from an earlier load does not linger.
    combo.List().SetObjects(field.Index(), 0, int(is_hidden));
  }
}

void CopyRecordsToGridByName(DataSet& data_set, TkvStringGrid& grid) {
  // Moves the data set on to its end; a caller that needs its position must restore it.
  for (int row = 1; !data_set.Eof(); data_set.Next(), ++row) {
    for (const Field& field : data_set.Fields()) grid.SetNewCell(field.FieldName(), row, field.AsString());
  }
}

}  // namespace pelmora
