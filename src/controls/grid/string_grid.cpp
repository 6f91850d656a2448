/*
 * Keeps the data side of the grid: numbers beside the cells, bottom band texts, and max_pos_, the
 * end of the rows in use. After a write, TextsWritten handles one row and RowsWritten a run of
 * them; both refresh an open editor, may add a row at the end and may raise max_pos_. Rows before
 * the limit that QuietRowsEnd answers need none of this, only a repaint. When the size changes or
 * a column or row moves, the data here is adjusted first and TkvDrawGrid is told afterwards.
 */
#include "controls/grid/string_grid.h"

#include "controls/grid/cell_painting.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TkvStringGrid) { PROPERTY(ValidMaxPos); }

void TkvStringGrid::SetNewCell(const QString& header, int row, const QString& text) {
  if (const int col = FindColumn(header); col >= 0) SetNewCells(col, row, text);
}

void TkvStringGrid::SetTags(int col, int row, int tag) {
  if (cells_.HasRow(row)) cells_.EditExtras(col, row).tag = tag;
}

void TkvStringGrid::SetIDs(int col, int row, int id) {
  if (!cells_.HasRow(row)) return;
  if (col == 0) return cells_.SetRecordId(row, id);
  cells_.EditExtras(col, row).id = id;
}

int TkvStringGrid::GetIcons(int col, int row) const {
  return HoldsTreeIcon(col, row) ? Tree().Icon(row) : cells_.Extras(col, row).icon;
}

void TkvStringGrid::SetIcons(int col, int row, int icon) {
  if (HoldsTreeIcon(col, row)) return SetTreeIcon(row, icon);
  if (cells_.HasRow(row)) cells_.EditExtras(col, row).icon = icon;
  InvalidateGrid();
}

void TkvStringGrid::SetTreeIcon(int row, int icon) {
  if (cells_.HasRow(row)) Tree().SetIcon(row, icon);
  InvalidateGrid();
}

QString TkvStringGrid::GetBCells(int col) const {
  return col >= 0 && col < std::ssize(bottom_texts_) ? bottom_texts_[col] : QString();
}

void TkvStringGrid::SetBCells(int col, const QString& text) {
  if (col < 0 || col >= ColCount()) return;
  // The list grows only as far as the column written, so it may be shorter than ColCount;
  // GetBCells reads the rest as empty.
  if (col >= std::ssize(bottom_texts_)) bottom_texts_.resize(col + 1);
  bottom_texts_[col] = text;
  InvalidateGrid();
}

void TkvStringGrid::TextsWritten(int first_col, int end_col, int row) {
  InvalidateGrid();
  if (const TGridCoord edited = EditedCell(); edited.Y == row && edited.X >= first_col && edited.X < end_col) {
    ShowInEditor(GetCells(edited.X, row));
  }
  // With 5 rows, a text written to row 4 makes 6 rows, so that row 5 is free for the next entry.
  // Id 0 is the empty text, so clearing a cell adds no row, and neither does a write to a
  // cdSequence column.
  if (row >= RowCount() - 1 && ValidMaxPos()) {
    for (int col = first_col; col < end_col; ++col) {
      if (cells_.TextId(col, row) == 0 || GetColStyle(col) == cdSequence) continue;
      SetRowCount(row + 2);
      break;
    }
  }
  // Only raised here: clearing the last key leaves max_pos_ as it was. A key in row 7 makes it 8,
  // whether or not ValidMaxPos is set.
  if (row >= max_pos_ && HoldsKey(first_col, end_col, row)) max_pos_ = row + 1;
}

void TkvStringGrid::RowsWritten(int first_col, int end_col, int first_row, int end_row) {
  // As TextsWritten for each row, which comes down to the editor's row, the rows that reach the last one of the grid,
  // and the last row that holds a key: the rows in use end after it.
  const int short_end = std::min(end_row, RowCount() - 1);
  if (const TGridCoord edited = EditedCell();
      edited.Y >= first_row && edited.Y < short_end && edited.X >= first_col && edited.X < end_col) {
    ShowInEditor(GetCells(edited.X, edited.Y));
  }
  // Going up from the end, the first row with a key decides; rows before max_pos_ cannot raise it.
  for (int row = short_end - 1; row >= std::max(first_row, max_pos_); --row) {
    if (!HoldsKey(first_col, end_col, row)) continue;
    max_pos_ = row + 1;
    break;
  }
  // Each of these rows may lengthen the grid, so they go one at a time in ascending order, and
  // TextsWritten reads RowCount afresh.
  for (int row = std::max(first_row, short_end); row < end_row; ++row) TextsWritten(first_col, end_col, row);
  InvalidateGrid();
}

bool TkvStringGrid::HoldsKey(int first_col, int end_col, int row) const {
  for (int col = first_col; col < end_col; ++col) {
    if (cells_.TextId(col, row) != 0 && IsKeyCol(col)) return true;
  }
  return false;
}

// Keep in step with TextsWritten: below the rows in use and the last one, and above the editor, it only repaints.
int TkvStringGrid::QuietRowsEnd() const {
  // With max_pos_ 8, 12 rows and the editor in row 5 the answer is 5, so rows 0 to 4 are quiet.
  // Without an editor it is 8.
  int end = ValidMaxPos() ? std::min(max_pos_, RowCount() - 1) : max_pos_;
  if (const int edited = EditedCell().Y; edited >= 0) end = std::min(end, edited);
  return end;
}

QString TkvStringGrid::GetEditText(int col, int row) {
  QString text = GetCells(col, row);
  OnGetEditText(this, col, row, text);
  return text;
}

bool TkvStringGrid::SelectCell(int col, int row) { return row <= GetMaxPos() && TkvDrawGrid::SelectCell(col, row); }

int TkvStringGrid::IconBandWidth(int col, int row) const {
  return ImageList() && GetIcons(col, row) >= 0 ? ImageList()->Width() + 1 : 0;
}

QRect TkvStringGrid::EditorRect() const {
  // Only the left edge moves, so the editor leaves the cell's icon uncovered.
  return TkvDrawGrid::EditorRect().adjusted(IconBandWidth(EditedCell().X, EditedCell().Y), 0, 0, 0);
}

void TkvStringGrid::DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) {
  if (DefaultDrawing()) {
    TextPainter().Draw(painter, rect.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignVCenter, GetCells(col, row));
  }
  TkvDrawGrid::DrawCell(painter, col, row, rect, state);
}

void TkvStringGrid::SizeChanged(int old_col_count, int old_row_count) {
  ForgetQuietRows();
  // Cut from 10 rows to 6, a max_pos_ of 9 becomes 6. Added rows leave it alone.
  if (RowCount() < old_row_count) max_pos_ = std::min(max_pos_, RowCount());
  if (ColCount() < old_col_count) {
    // Otherwise a column added later would come with the texts of the one that was removed.
    cells_.DropColumns(ColCount());
    if (ColCount() < std::ssize(bottom_texts_)) bottom_texts_.resize(ColCount());
  }
  TkvDrawGrid::SizeChanged(old_col_count, old_row_count);
}

void TkvStringGrid::ColumnMoved(int from, int to) {
  cells_.MoveColumn(from, to);
  // Padded with empty texts if needed: two texts and a move from column 1 to 4 first give a list
  // of five.
  MoveEntry(bottom_texts_, from, to);
  TkvDrawGrid::ColumnMoved(from, to);
}

void TkvStringGrid::RowMoved(int from, int to) {
  cells_.MoveRow(from, to);
  TkvDrawGrid::RowMoved(from, to);
}

}  // namespace pelmora
