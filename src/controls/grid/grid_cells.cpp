/*
 * Passes writes to the cell store and then reports them to the grid through its virtual hooks.
 * Single text and number writes go through Written, which stays silent for rows that a QuietWrites
 * holder covers; row and block writes call the hooks directly. The list class keeps only a line
 * number and a direction, and turns an index into a cell position for the grid, so it holds no
 * texts of its own.
 */
#include "controls/grid/grid_cells.h"

#include <QSize>

#include "platform/core/text.h"

namespace pelmora {

void GridCells::SetCells(int col, int row, const QString& text) {
  cells_.SetText(col, row, text);
  Written(col, row);
}

// Reported at once as one range, even while a QuietWrites lasts. The end is exclusive: three texts
// from column 2 report 2 to 5.
void GridCells::SetRowCells(int row, std::span<const QString> texts, int first_col) {
  cells_.SetTexts(first_col, row, texts);
  TextsWritten(first_col, first_col + static_cast<int>(texts.size()), row);
}

void GridCells::SetNumber(int col, int row, long double number, NumberForm form) {
  cells_.SetNumber(col, row, number, form);
  Written(col, row);
}

void GridCells::SetRowValues(int row, std::span<const CellValue> values, int first_col) {
  cells_.SetValues(first_col, row, values);
  TextsWritten(first_col, first_col + static_cast<int>(values.size()), row);
}

void GridCells::SetRowIds(int row, std::span<const TextPool::Id> ids, int first_col) {
  cells_.SetIds(first_col, row, ids);
  TextsWritten(first_col, first_col + static_cast<int>(ids.size()), row);
}

void GridCells::SetRowIds(int row, std::span<const int> cols, std::span<const TextPool::Id> ids) {
  // The range below needs a first and a last column. It also spans columns between them that were
  // not written: 1 and 4 report 1 to 5.
  if (cols.empty()) return;
  cells_.SetIds(row, cols, ids);
  TextsWritten(cols.front(), cols.back() + 1, row);
}

void GridCells::SetSourcedRows(int first_row, int count, std::shared_ptr<RowSource> source) {
  // Read first, because the pointer is moved away in the next call.
  const int width = source->Width();
  cells_.SetSourcedRows(first_row, count, std::move(source));
  if (count > 0) RowsWritten(0, width, first_row, first_row + count);
}

void GridCells::CopyCells(std::span<const int> cols, int row, int from_row) {
  for (const int col : cols) {
    if (cells_.CopyText(col, row, from_row)) Written(col, row);
  }
}

GridCells::QuietWrites::QuietWrites(GridCells& cells) : cells_(cells) {
  // Holders may nest; the outermost one sets the quiet range and the last one to go clears it.
  if (cells_.quiet_holders_++ == 0) cells_.quiet_end_ = cells_.QuietRowsEnd();
}

GridCells::QuietWrites::~QuietWrites() {
  if (--cells_.quiet_holders_ == 0) cells_.quiet_end_ = 0;
  // The flag is cleared before the call, so the same writes are not reported twice. An inner
  // holder's end reports what was written so far.
  if (std::exchange(cells_.has_quiet_writes_, false)) cells_.QuietTextsWritten();
}

int GridCells::FindColumn(const QString& header) const {
  const int col = cells_.FindHeader(header);
  // A match beyond the grid's width counts as not found.
  return col < CellCounts().width() ? col : -1;
}

void GridCells::SetValueCells(const QString& header, int row, const QString& text) {
  if (const int col = FindColumn(header); col >= 0) SetCells(col, row, text);
}

void GridCells::SetObjects(int col, int row, CellObject object) {
  cells_.EditExtras(col, row).object = std::move(object);
  ObjectWritten();
}

int TStringGridStrings::Count() const {
  return is_column_ ? grid_->CellCounts().height() : grid_->CellCounts().width();
}

QString TStringGridStrings::Get(int index) const { return grid_->GetCells(ColOf(index), RowOf(index)); }

QStringList TStringGridStrings::Lines() const {
  QStringList lines;
  for (int index = 0; index < Count(); ++index) lines << Get(index);
  return lines;
}

CellObject TStringGridStrings::GetObject(int index) const { return grid_->GetObjects(ColOf(index), RowOf(index)); }

int TStringGridStrings::IndexOf(const QString& text) const {
  // An empty text skips the header lookup and is searched cell by cell, which Add relies on.
  if (!is_column_ && line_ == 0 && !text.isEmpty()) return grid_->FindColumn(text);
  for (int index = 0, count = Count(); index < count; ++index) {
    if (SameText(Get(index), text)) return index;
  }
  return -1;
}

void TStringGridStrings::Put(int index, const QString& text) { grid_->SetCells(ColOf(index), RowOf(index), text); }

void TStringGridStrings::PutObject(int index, CellObject object) {
  grid_->SetObjects(ColOf(index), RowOf(index), std::move(object));
}

int TStringGridStrings::Add(const QString& text) {
  const int index = IndexOf({});
  // A full line gives -1 and nothing is written. If AddedBlank is empty too, the position stays
  // free and the next Add finds it again.
  if (index >= 0) Put(index, text.isEmpty() ? grid_->AddedBlank() : text);
  return index;
}

void TStringGridStrings::Assign(const QStringList& texts) {
  for (int index = 0, count = std::min<int>(Count(), texts.size()); index < count; ++index) Put(index, texts[index]);
}

void TStringGridStrings::Clear() {
  for (int index = Count() - 1; index >= 0; --index) {
    // Asks for the stored text id instead of calling Get, which goes through the virtual GetCells.
    // Positions without a text or object cause no write and no report.
    if (grid_->cells_.TextId(ColOf(index), RowOf(index)) != 0) Put(index, {});
    if (GetObject(index)) PutObject(index, {});
  }
}

}  // namespace pelmora
