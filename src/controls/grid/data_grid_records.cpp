// Between the rows of the data grid and the records of a data set.
#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "controls/library_texts.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/db/data_set.h"

namespace pelmora {
namespace {

// Loads the rows of the grid from a data set and saves them back. LoadRows reads from the current
// record to the end and notes each record's id with its row; SaveRows uses that id to decide
// between editing a record and appending one. Ids in deleted_ids_ are removed after the rows are
// saved, and a new load empties the list. Loading and saving take the data set passed in or,
// without one, the one set by SetDataSet.
constexpr char kIdField[] = "ID";

QString CellTextOf(const Field& field, const TCDColumn& column) {
  const QString text = field.AsString();
  // An empty field gives an empty cell instead of being formatted as a date or a number.
  if (text.isEmpty()) return text;
  if (column.DataType() == cdDateTime) return DateToStr(field.AsDateTime());
  if (column.DataType() != cdNumeric && column.DataType() != cdCurrency) return text;
  // A number column may be kept in a text field, for the sake of fractions such as "1/3".
  return text.contains(u'/') ? text : column.FormatValue(field.AsFloat());
}

}  // namespace

// Only a weak reference is kept, so the grid does not keep the data set alive; null makes it
// forget the old one.
void TkvGrid::SetDataSet(DataSet* data) { data_set_ = data ? data->Watch() : std::weak_ptr<DataSet>(); }

int TkvGrid::SaveFieldData(DataSet* data) {
  if (!data) data = GetDataSet();
  // A missing or closed data set counts as done, not as a failure.
  if (!data || !data->Active()) return kDataDone;
  return ReportingSaveFailure([&] {
    HideEdit();  // a tool button takes no focus, so a pick may still be in the editor
    SaveRows(*data);
  });
}

void TkvGrid::SaveRows(DataSet& data) {
  const Field* id_field = data.FindField(kIdField);
  const int key_col = GetKeyCol();
  if (key_col < 0) throw UnknownHeader(KeyCell());
  // After a save that was rolled back, rows hold ids that the database may now give to other rows of this grid.
  QSet<int> written;
  // An id of 0 or less is not searched for. If row 1 has just been stored under id 7 and row 4
  // still holds 7 from a rolled back save, row 4 is appended and does not overwrite row 1.
  const auto locate = [&](int id) { return id_field && id > 0 && !written.contains(id) && data.Locate(kIdField, id); };
  // An exception on the way leaves a record half filled, which this cancels; the Dismiss at the
  // end switches it off.
  ScopeExit drop_half_record([&data] { data.Cancel(); });

  for (int row = 1; row < RowCount(); ++row) {
    if (cells_.TextId(key_col, row) == 0 || (OnCanSave && !OnCanSave(this, row, 1))) continue;
    if (locate(cells_.RecordId(row))) {
      data.Edit();
    } else if (data.State() != DataSetState::kInsert) {
      data.Append();
    }
    SaveRow(data, row);
    // OnDataSave runs inside SaveRow and may have posted the record already.
    if (data.IsEditing()) data.Post();
    if (!id_field) continue;
    // Read after the post, so the next save finds this record and edits it.
    cells_.SetRecordId(row, id_field->AsInteger());
    written.insert(id_field->AsInteger());
  }
  for (const int id : deleted_ids_) {
    // The same test protects an id that has just been given to a saved row from being deleted.
    if (locate(id)) data.Delete();
  }
  drop_half_record.Dismiss();
}

void TkvGrid::SaveRow(DataSet& data, int row) {
  for (int col = 0; col < columns_.Count(); ++col) {
    const TCDColumn& column = *columns_[col];
    if (column.FieldName().isEmpty() || column.FieldRdOnly()) continue;
    if (Field* field = data.FindField(column.FieldName()); field && field->CanModify()) SaveCell(*field, col, row);
  }
  // Comes after the columns and before the post, so the handler can still change the record.
  OnDataSave(this, data, row);
}

void TkvGrid::SaveCell(Field& field, int col, int row) const {
  if (row < 0 || !Definition(col)) return;
  QString text = GetCells(col, row);
  switch (GetColStyle(col)) {
    case cdImage: {
      const std::shared_ptr<CellPicture> picture = GetObjects(col, row).Picture();
      return picture ? field.SetAsBytes(picture->Bytes()) : field.Clear();
    }
    // A blank date clears the field and is not given to the parser.
    case cdDateTime: return Trim(text).isEmpty() ? field.Clear() : field.SetAsDateTime(StrToDateTime(Trim(text)));
    case cdCurrency: return field.SetAsFloat(static_cast<double>(kvStrToFloat2(text)));
    // "1,234.5" is stored as "1234.5". It goes over as text so that a fraction such as "1/3"
    // survives.
    case cdNumeric: return field.SetAsString(text.remove(u','));
    default: return field.SetAsString(text);
  }
}

int TkvGrid::GetFieldData(DataSet* data) {
  if (!data) data = GetDataSet();
  if (!data || !data->Active()) return kDataDone;
  DiscardEdit();
  // These ids belong to the rows about to be replaced.
  deleted_ids_.clear();
  const int result = ReportingLoadFailure([&] { LoadRows(*data); });
  UpdateTotals();
  return result;
}

void TkvGrid::SetShownValueCells(const QString& header, int row, const QString& text) {
  if (const TCDColumn* column = ColumnByHeader(header)) SetCells(FindColumn(header), row, column->ShownText(text));
}

TextPool::Id TkvGrid::HoldShownValue(const TCDColumn& column, double value) {
  const QString text = column.NumberText(value);
  return text == column.FormatValue(value) ? HoldText(text) : HoldNumber(value, NumberForm::Shortest());
}

void TkvGrid::SetNewShownCell(const QString& header, int row, const QString& text) {
  // A header that the grid does not have is passed over, as when EndEdit copies a list column with
  // no counterpart here.
  if (const TCDColumn* column = ColumnByHeader(header)) SetNewCells(FindColumn(header), row, column->ShownText(text));
}

void TkvGrid::LoadRows(DataSet& data) {
  const Field* id_field = data.FindField(kIdField);
  // The key comes first, wherever its column stands: what its script fills in must not replace what is stored.
  QList<int> cols;
  for (int col = 0; col < columns_.Count(); ++col) {
    // With columns 0, 1 and 2 and the key in 2, the order becomes 2, 0, 1.
    if (!columns_[col]->FieldName().isEmpty()) IsKeyCol(col) ? cols.prepend(col) : cols.append(col);
  }
  for (int row = 1; !data.Eof(); ++row, data.Next()) {
    if (row >= RowCount()) SetRowCount(row + 1);
    OnBeforeDataGet(this, data, row);
    for (const int col : cols) LoadCell(data[columns_[col]->FieldName()], col, row);
    OnDataGet(this, data, row);
    cells_.SetRecordId(row, id_field ? id_field->AsInteger() : 0);
  }
}

void TkvGrid::LoadCell(const Field& field, int col, int row) {
  const TCDColumn& column = *columns_[col];
  if (column.DataType() == cdImage) {
    const QByteArray bytes = field.AsBytes();
    // Empty bytes leave the cell without a picture object.
    SetObjects(col, row, bytes.isEmpty() ? CellObject() : CellPicture(bytes));
  } else if (column.NewText() || IsKeyCol(col)) {
    SetNewCells(col, row, field.AsString());
  } else {
    SetCells(col, row, CellTextOf(field, column));
  }
}

}  // namespace pelmora
