// The grid with cells behind it, the texts of the bottom band, and the count of the rows in use.
#pragma once

#include "controls/grid/custom_grid.h"
#include "controls/grid/grid_cells.h"

namespace pelmora {

/// GridCells gives the plain reads and writes. The data rows run from 1 to GetMaxPos() - 1.
class TkvStringGrid : public TkvDrawGrid, public GridCells {
  PELMORA_CLASS(TkvStringGrid, TkvDrawGrid);

 public:
  /// Counts the rows in use: up to the last one whose key cell was filled. The cursor goes one row further at most,
  /// and the grid grows so that an empty row always follows the last filled one.
  PLAIN_PROPERTY(bool, ValidMaxPos, false);
  /// One past the last row in use; without ValidMaxPos, RowCount.
  int GetMaxPos() const { return ValidMaxPos() ? max_pos_ : RowCount(); }

  /// Sets a cell as if the user had typed it: with key check, formulas, scripts and OnSetEditText.
  void SetNewCells(int col, int row, const QString& text) { SetEditText(col, row, text); }
  /// The same by header text. An unknown header reads as empty and ignores the write.
  void SetNewCell(const QString& header, int row, const QString& text);
  QString GetNewCell(const QString& header, int row) const { return GetValueCells(header, row); }
  QString GetNewCells(int col, int row) const { return GetCells(col, row); }

  // Numbers kept beside a cell. A row in which nothing was written yet takes none.
  int GetTags(int col, int row) const { return cells_.Extras(col, row).tag; }
  void SetTags(int col, int row, int tag);
  /// The id of column 0 is that of the row's record, and stays at column 0 when columns move.
  int GetIDs(int col, int row) const { return col == 0 ? cells_.RecordId(row) : cells_.Extras(col, row).id; }
  void SetIDs(int col, int row, int id);
  /// An index into ImageList; -1 for none. The tree column's icons are the tree's: they stay with the rows' levels.
  int GetIcons(int col, int row) const;
  void SetIcons(int col, int row, int icon);
  /// The icon of a row in the tree column.
  void SetTreeIcon(int row, int icon);

  /// The texts of the bottom band. An unknown column reads as empty and ignores the write.
  QString GetBCells(int col) const;
  void SetBCells(int col, const QString& text);
  QString GetBCell(const QString& header) const { return GetBCells(FindColumn(header)); }
  void SetBCell(const QString& header, const QString& text) { SetBCells(FindColumn(header), text); }

  virtual bool IsKeyCol(int col) const { return col == 0; }

 protected:
  QString GetEditText(int col, int row) override;
  bool SelectCell(int col, int row) override;
  int LastSelectableRow() const override { return std::min(GetMaxPos(), RowCount() - 1); }
  bool IsTreeColumn(int col) const override { return HasTree() && cells_.Text(col, 0) == TreeCol(); }
  bool HoldsTreeIcon(int col, int row) const { return row > 0 && row < Tree().Count() && IsTreeColumn(col); }
  /// The pixels that the cell's icon takes.
  int IconBandWidth(int col, int row) const;
  QRect EditorRect() const override;
  void DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;

  QSize CellCounts() const override { return {ColCount(), RowCount()}; }
  void TextsWritten(int first_col, int end_col, int row) override;
  void RowsWritten(int first_col, int end_col, int first_row, int end_row) override;
  /// Whether the row holds a text in a key column from `first_col` to before `end_col`.
  virtual bool HoldsKey(int first_col, int end_col, int row) const;
  int QuietRowsEnd() const override;
  void QuietTextsWritten() override { InvalidateGrid(); }
  void ObjectWritten() override { InvalidateGrid(); }

  int max_pos_ = 1;
  std::vector<QString> bottom_texts_;
};

}  // namespace pelmora
