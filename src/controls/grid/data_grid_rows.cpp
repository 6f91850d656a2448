// Inserting, deleting, clearing and selecting the rows of the data grid.
#include "controls/grid/data_grid.h"

namespace pelmora {

int TkvGrid::InsertLine(int line, int mode) {
  if (!CanInsert(line, mode)) return RowCount();
  const auto place = [&] { return std::clamp(mode >= 1 ? line : line + 1, 1, RowCount()); };
  PrepareRowShift(place(), 1);
  const int row = place();  // the editor's handlers may have removed rows
  ForgetQuietRows();
  Tree().Insert(row);
  cells_.InsertRow(row);
  cells_.SetText(0, row, {});
  // `max_pos_` is one past the last used row. With 5, a row inserted at 4 moves it to 6, while one
  // inserted at 5 lies behind the used rows and leaves it alone.
  if (max_pos_ > row) ++max_pos_;
  ShiftSelectedRows(row, 1);
  SetRowCount(RowCount() + 1);
  OnAfterInsertLine(this, row, mode >= 1 ? row + 1 : row - 1);
  return RowCount();
}

int TkvGrid::DeleteLine(int line) {
  if (line < 1 || line >= RowCount()) return -1;
  if (!CanDelete(line)) return RowCount();
  const auto branch_size = [&] { return HasTree() ? Tree().BranchEnd(line) - line : 1; };
  PrepareRowShift(line, -branch_size());
  if (line >= RowCount()) return -1;  // the editor's handlers have removed it
  const int count = branch_size();
  ForgetQuietRows();
  // Reads the record ids from the cells, so it has to come before RemoveRows().
  RememberDeleted(line, line + count);
  cells_.RemoveRows(line, count);
  Tree().Remove(line, line + count);
  // With 10, deleting 3 rows from row 4 gives 7. With 5, the branch reaches past the used rows and
  // the end stops at 4 instead of 2.
  if (max_pos_ > line) max_pos_ = std::max(max_pos_ - count, line);
  ShiftSelectedRows(line, -count);
  // A grid that counts its rows always keeps an empty one to type into.
  SetRowCount(std::max(RowCount() - count, ValidMaxPos() ? max_pos_ + 1 : 1));
  SetTreeRowCount(RowCount(), false);
  UpdateTotals();
  InvalidateLayout();
  OnAfterDeleteLine(this, line, line);
  return RowCount();
}

void TkvGrid::RememberDeleted(int first_row, int end_row) {
  for (int row = first_row; row < end_row; ++row) {
    if (const int id = cells_.RecordId(row); id > 0) deleted_ids_.push_back(id);
  }
}

// Forgets the remembered deletions, whereas Reset2() adds the data rows to them. Surplus rows are
// cut to what the window holds: 380 pixels at 19 a row leave 20 of 50, but a fit of 5 or fewer
// changes nothing.
void TkvGrid::Reset() {
  constexpr int kFewestRows = 5;
  deleted_ids_.clear();
  ClearRows();
  const int fitting = (ViewSize().height() - BottomBandHeight()) / std::max(DefaultRowHeight(), 1);
  if (fitting > kFewestRows && RowCount() > fitting) SetRowCount(fitting);
}

void TkvGrid::Reset2() {
  RememberDeleted(FixedRows(), RowCount());
  ClearRows();
}

void TkvGrid::ClearRows() {
  DiscardEdit();
  std::vector<int> kept_cols;
  for (int col = 0; col < columns_.Count(); ++col) {
    if (columns_[col]->ContainData()) kept_cols.push_back(col);
  }
  cells_.ClearDataRows(kept_cols);
  ResetBottomTexts();
  SetTreeRowCount(RowCount(), true);
  ClearSelectedRows();
  ForgetQuietRows();
  max_pos_ = 1;
  sorted_col_ = -1;
  InvalidateLayout();
  SetTopRow(FixedRows());
  if (RowCount() > 1) SetRow(1);
}

void TkvGrid::SetMultiSelect(bool on) {
  if (on && multi_select_) return;
  ClearSelectedRows();
  // A form file may name the options after this.
  multi_select_ = on && (Options().Has(goRowSelect) || IsLoading());
}

// Replaces the selection. The ends may come in either order, hidden rows between them are left
// out, and an end that can't be selected leaves everything as it was.
void TkvGrid::SelectRow(int from, int to) {
  if (!IsSelectableRow(from) || !IsSelectableRow(to)) return;
  std::vector<int> rows;
  for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
    if (IsRowVisible(row)) rows.push_back(row);
  }
  SetSelectedRows(std::move(rows));
  ReportSelection();
}

void TkvGrid::UnSelectRow(int row) {
  if (selected_set_.contains(row)) XorSelectRow(row);
}

void TkvGrid::XorSelectRow(int row) {
  if (!IsSelectableRow(row)) return;
  std::vector<int> rows = selected_rows_;
  if (std::erase(rows, row) == 0) rows.push_back(row);
  SetSelectedRows(std::move(rows));
  ReportSelection();
}

void TkvGrid::ClearSelectedRows() {
  selection_anchor_ = -1;
  SetSelectedRows({});
}

int TkvGrid::GetSelect(int index) const {
  return index >= 0 && index < std::ssize(selected_rows_) ? selected_rows_[index] : -1;
}

// The list keeps the order of picking for GetSelect(), the set answers lookups. Both must hold the
// same rows, so changes go through here.
void TkvGrid::SetSelectedRows(std::vector<int> rows) {
  selected_rows_ = std::move(rows);
  selected_set_ = {selected_rows_.begin(), selected_rows_.end()};
  InvalidateGrid();
}

// A negative count drops the rows that were removed. From row 4 with -3, a selected 3 stays, 5
// would become 2 and is dropped, and 8 becomes 5.
void TkvGrid::ShiftSelectedRows(int first, int count) {
  std::vector<int> rows;
  for (const int row : selected_rows_) {
    if (row < first) rows.push_back(row);
    if (row >= first && row + count >= first) rows.push_back(row + count);
  }
  SetSelectedRows(std::move(rows));
}

void TkvGrid::ReportSelection() {
  bool can_select = true;
  OnSelectCell(this, Col(), Row(), can_select);
}

/// True when the key was used up.
bool TkvGrid::ExtendSelectionByKey(int key, TShiftState shift) {
  const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
  if (!multi_select_ || !(up || key == Qt::Key_Down || key == Qt::Key_PageDown)) return false;
  if (!shift.Has(ssShift)) {
    ClearSelectedRows();
    return false;
  }
  const int steps = key == Qt::Key_Up || key == Qt::Key_Down ? 1 : VisibleRowCount();
  // Row() is the end that stays, `selection_anchor_` the one that moves. With row 5 current and no
  // row hidden, Shift+Down twice selects 5 to 6, then 5 to 7.
  const int from = IsSelectableRow(selection_anchor_) ? selection_anchor_ : Row();
  selection_anchor_ = RowLayout().Step(from, up ? -steps : steps);
  SelectRow(Row(), selection_anchor_);
  ClampInView({LeftCol(), selection_anchor_});
  return true;
}

void TkvGrid::CellChange(TGridCoord from, TGridCoord to) {
  if (multi_select_) SelectRow(to.Y, to.Y);
  TkvStringGrid::CellChange(from, to);
}

}  // namespace pelmora
