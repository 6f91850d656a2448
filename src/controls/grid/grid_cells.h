// Reading and writing the cells of a grid, by position or by header text, and whole rows and columns as lists.
#pragma once

#include <QStringList>

#include "controls/grid/cell_store.h"

namespace pelmora {

class GridCells;

/// One row or one column of a grid as a list. It reads and writes through the grid, and is as long as the grid is
/// wide or high.
class TStringGridStrings {
 public:
  int Count() const;
  QString Get(int index) const;
  QString operator[](int index) const { return Get(index); }
  QStringList Lines() const;
  CellObject GetObject(int index) const;
  /// The first position with that text, letter case ignored; -1 when there is none.
  int IndexOf(const QString& text) const;

  void Put(int index, const QString& text);
  void PutObject(int index, CellObject object);
  /// Into the first empty position, which it answers; -1 when there is none.
  int Add(const QString& text);
  /// As many as fit; the positions after them stay as they are.
  void Assign(const QStringList& texts);
  /// Empties the texts and drops the objects.
  void Clear();

 private:
  friend class GridCells;

  TStringGridStrings(GridCells& grid, int line, bool is_column) : grid_(&grid), line_(line), is_column_(is_column) {}
  int ColOf(int index) const { return is_column_ ? line_ : index; }
  int RowOf(int index) const { return is_column_ ? index : line_; }

  GridCells* grid_;
  int line_;
  bool is_column_;
};

/// Row 0 holds the header texts. A cell that was never written, also one outside the grid, reads as empty; a write at
/// a negative position raises EListError. All writes here are plain: they run no formula, script or event.
class GridCells {
 public:
  virtual QString GetCells(int col, int row) const { return cells_.Text(col, row); }
  void SetCells(int col, int row, const QString& text);
  /// The quickest way to fill a grid: the cells of one row from `first_col` on.
  void SetRowCells(int row, std::span<const QString> texts, int first_col = 0);
  /// A number whose text `form` makes when the cell is read; a column with a number display paints it by that display.
  /// The text is what the same number written as text in that form would be, so readers of texts see no difference.
  void SetNumber(int col, int row, long double number, NumberForm form);
  /// As SetRowCells, for a row of texts and numbers.
  void SetRowValues(int row, std::span<const CellValue> values, int first_col = 0);
  /// As SetRowCells, for ids that the store holds (CellStore::Hold).
  void SetRowIds(int row, std::span<const TextPool::Id> ids, int first_col = 0);
  /// The same into the columns `cols`, which rise; the row's other cells stay as they are.
  void SetRowIds(int row, std::span<const int> cols, std::span<const TextPool::Id> ids);
  /// Rows from `first_row` on that show the rows of `source` (CellStore::SetSourcedRows), as if they were written.
  void SetSourcedRows(int first_row, int count, std::shared_ptr<RowSource> source);
  TextPool::Id HoldText(const QString& text) { return cells_.Hold(text); }
  TextPool::Id HoldNumber(long double number, NumberForm form) { return cells_.HoldNumber(number, form); }
  TextPool::Id HoldCopy(const CellStore& other, int col, int row) { return cells_.HoldCopy(other, col, row); }
  TextPool::Id HoldJoined(TextPool::Id head, TextPool::Id tail) { return cells_.HoldJoined(head, tail); }
  void LetGo(TextPool::Id id) { cells_.LetGo(id); }
  /// What a number cell's text reads as; none for a text cell, also an empty one.
  std::optional<long double> GetNumber(int col, int row) const { return cells_.Number(col, row); }
  /// Sets each cell of those columns to the text of its column in `from_row`. Where both are empty, nothing is written.
  void CopyCells(std::span<const int> cols, int row, int from_row);

  /// The first column with that header text, letter case ignored; -1 when there is none.
  int FindColumn(const QString& header) const;
  /// An unknown header reads as empty and ignores the write.
  QString GetValueCells(const QString& header, int row) const { return GetCells(FindColumn(header), row); }
  void SetValueCells(const QString& header, int row, const QString& text);

  /// For reading very many cells without copying their texts.
  const CellStore& Store() const { return cells_; }

  /// While one lasts, a write into a row that is in use, away from the editor, is taken without a word to the grid,
  /// which repaints once at the end: a calculation writes hundreds of thousands of cells, and all that the grid would
  /// do for such a write is to ask for a repaint.
  class QuietWrites {
   public:
    explicit QuietWrites(GridCells& cells);
    ~QuietWrites();
    QuietWrites(const QuietWrites&) = delete;
    QuietWrites& operator=(const QuietWrites&) = delete;

   private:
    GridCells& cells_;
  };

  CellObject GetObjects(int col, int row) const { return cells_.Extras(col, row).object; }
  void SetObjects(int col, int row, CellObject object);

  TStringGridStrings GetRows(int row) { return {*this, row, false}; }
  TStringGridStrings GetCols(int col) { return {*this, col, true}; }
  void SetRows(int row, const QStringList& texts) { GetRows(row).Assign(texts); }
  void SetCols(int col, const QStringList& texts) { GetCols(col).Assign(texts); }

 protected:
  ~GridCells() = default;

  /// The numbers of columns and rows.
  virtual QSize CellCounts() const = 0;
  /// After the texts of the columns from `first_col` to before `end_col` were written.
  virtual void TextsWritten(int first_col, int end_col, int row) = 0;
  /// The same for the rows from `first_row` to before `end_row`.
  virtual void RowsWritten(int first_col, int end_col, int first_row, int end_row) {
    for (int row = first_row; row < end_row; ++row) TextsWritten(first_col, end_col, row);
  }
  virtual void ObjectWritten() = 0;
  /// What a list's Add stores for an empty text.
  virtual QString AddedBlank() const { return {}; }
  /// The rows from 1 to below this, whose writes would only ask for a repaint; 0 when none are.
  virtual int QuietRowsEnd() const { return 0; }
  /// After writes that QuietRowsEnd let pass without TextsWritten.
  virtual void QuietTextsWritten() {}
  /// Whatever may lower the answer of QuietRowsEnd (rows going, the count of rows in use falling) calls this.
  void ForgetQuietRows() { quiet_end_ = 0; }

  CellStore cells_;

 private:
  friend class TStringGridStrings;

  void Written(int col, int row) {
    if (row > 0 && row < quiet_end_) {
      has_quiet_writes_ = true;
      return;
    }
    TextsWritten(col, col + 1, row);
    // The write may have brought the row into use.
    if (quiet_holders_ > 0) quiet_end_ = QuietRowsEnd();
  }

  int quiet_holders_ = 0;
  int quiet_end_ = 0;
  bool has_quiet_writes_ = false;
};

}  // namespace pelmora
