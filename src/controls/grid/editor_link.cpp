/*
 * Passes the in-place editor's questions and events on to the data grid, so that the editor
 * depends only on the EditedGrid interface. Questions about cells and columns go to the grid's
 * methods. What happens in the editor is raised as an event of the grid, mostly with the grid's
 * current column or row added. The link keeps no state besides its reference to the grid.
 */
#include "controls/grid/editor_link.h"

#include <QCursor>

#include "controls/grid/data_grid.h"

namespace pelmora {

TWinControl& GridEditorLink::GridControl() { return grid_; }

QPoint GridEditorLink::EditedCell() const { return {grid_.EditedCell().X, grid_.EditedCell().Y}; }

EditorColumn GridEditorLink::EditorColumnAt(int col) const {
  const TCDColumn* column = grid_.Definition(col);
  if (!column) return {};
  // A copy, so a handler can change the mask for the current row without touching the column's
  // own.
  QString mask = column->MaskText();
  grid_.OnGetEditMask(&grid_, col, grid_.Row(), mask);
  return {.kind = column->DataType(),
          .mask_text = mask,
          .complete_clear = column->CompleteClear(),
          .auto_drop_down = column->AutoDropDown(),
          .complete_col = column->CompleteCol(),
          .init_data_script = column->InitDataScript(),
          .item_table = grid_.GetObjects(col, 0).ItemTable()};
}

QString GridEditorLink::GetEditText(int col, int row) { return grid_.GetEditText(col, row); }

void GridEditorLink::SetEditText(int col, int row, const QString& text) {
  // Text that arrives when the grid is no longer in edit is dropped.
  if (grid_.InEdit()) grid_.SetEditText(col, row, text);
}

void GridEditorLink::EditorTyped() { grid_.OnEditorChange(&grid_); }

bool GridEditorLink::CanEditModify() { return grid_.CanEditColumn(grid_.EditedCell().X); }

bool GridEditorLink::LeavesMemoByCtrlReturn() const { return grid_.UseCtrlReturn(); }

QKeySequence GridEditorLink::LoadDataKey() const { return grid_.ShortCutKey(); }

void GridEditorLink::LoadData(int col, int row) { grid_.LoadData(col, row); }

bool GridEditorLink::NeedsEditorData(TWinControl* editor, int col, int row) {
  bool stale = grid_.Definition(col) && grid_.Definition(col)->ListStale();
  grid_.OnCanInitEditorData(&grid_, editor, col, row, stale);
  // The handler has the last word, and its answer is kept as the starting point for the next call.
  // The column is looked up again because the handler ran in between.
  if (TCDColumn* column = grid_.Definition(col)) column->SetListStale(stale);
  return stale;
}

void GridEditorLink::FillEditorData(TWinControl* editor, int col, int row) {
  grid_.OnInitEditorData(&grid_, editor, col, row);
}

void GridEditorLink::GridItemChange(TObject* /*sender*/, int item_index, const QString& text) {
  grid_.OnItemChange(&grid_, grid_.Col(), item_index, text);
}

// This event takes the row before the column, the other way round from OnInitGridComboBoxData.
void GridEditorLink::GridButtonClick(TObject* /*sender*/) { grid_.OnGridButtonClick(&grid_, grid_.Row(), grid_.Col()); }

void GridEditorLink::GridInplaceItemButtonClick(TObject* /*sender*/, int& item_index) {
  grid_.OnInplaceButtonClick(&grid_, item_index, grid_.Col());
}

void GridEditorLink::PopupGridComboBoxForm(TkvCustomComboBox* combo, bool& handled) {
  grid_.OnInitGridComboBoxData(&grid_, combo, grid_.Col(), grid_.Row(), handled);
}

void GridEditorLink::InplaceEditNCRClick(TObject* /*sender*/) { grid_.InplaceEditNCRClick(QCursor::pos()); }

}  // namespace pelmora
