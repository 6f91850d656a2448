// The widths of the data grid's columns, and fitting them to the window.
#include <QFontMetrics>

#include "controls/grid/cell_painting.h"
#include "controls/grid/data_grid.h"
#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"

namespace pelmora {
namespace {

constexpr int kNarrowest = 11;

}  // namespace

int TkvGrid::GetColWidths(int col) const {
  const TCDColumn* column = Definition(col);
  return column && !column->Visible() ? -1 : GetColWidths2(col);
}

void TkvGrid::SetColWidths(int col, int width) {
  const TCDColumn* column = Definition(col);
  if (column && column->MinWidth() >= kNarrowest) width = std::max(width, column->MinWidth());
  TkvStringGrid::SetColWidths(col, width);
  if (!fitting_widths_) reference_widths_.Set(col, width);
}

void TkvGrid::UpdateFirstColSize() {
  fit_waits_for_show_ = !Showing();
  if (ColsChange() == cdbNo || IsLoading() || !Showing() || columns_.Count() != ColCount()) return;
  const auto reference = [this](int col) {
    return reference_widths_[col] < 0 ? DefaultColWidth() : reference_widths_[col];
  };
  const auto visible = [this](int col) { return columns_[col]->Visible(); };
  // Too narrow a window would leave a column no width at all.
  const auto sound = [](int width) { return width > 0 ? width : kNarrowest; };
  const int considered = std::min(ColCount(), DispRight());
  if (considered <= 0) return;
  const int line = ColumnLayout().Axis().line_width;
  const int room = ViewSize().width();

  // The money and sequence columns keep their widths, but their reference widths count in the
  // share all the same, as does the first column's whether it is shown or not.
  int share = reference(0) + 2;
  for (int col = 1; col < considered; ++col)
    if (visible(col)) share += reference(col);
  const ScopedValue fitting(fitting_widths_, true);
  for (int col = 0; col < considered; ++col) {
    const bool rigid = GetColStyle(col) == cdJinE || GetColStyle(col) == cdSequence;
    if (visible(col) && !rigid) SetColWidths(col, sound(room * reference(col) / share));
  }
  // The first data column takes what is left, one pixel short of the window.
  const int first = GetColStyle(0) == cdSequence && ColCount() >= 2 ? 1 : 0;
  int used = 0;
  for (int col = 0; col < considered; ++col)
    if (visible(col)) used += GetColWidths2(col) + line;
  SetColWidths(first, sound(GetColWidths2(first) + room - used - 1));
}

/// The widths as they are become the proportions to keep.
void TkvGrid::UpdateOrdWidths() {
  for (int col = 0; col < ColCount(); ++col) reference_widths_.Set(col, GetColWidths2(col));
}

void TkvGrid::ColumnSized(int col, int width) {
  SetColWidths(col, width);
  UpdateOrdWidths();
  UpdateFirstColSize();
}

void TkvGrid::Resize() {
  UpdateFirstColSize();
  TkvStringGrid::Resize();
}

void TkvGrid::LayoutUpdated() {
  if (GetColStyle(0) == cdSequence) {
    const int needed = QFontMetrics(SequenceFont()).horizontalAdvance(QString::number(RowCount() - 1) + u'*') + 2;
    if (needed > GetColWidths2(0)) {
      SetColWidths(0, needed);
      UpdateFirstColSize();
    }
  }
  if (fit_waits_for_show_) UpdateFirstColSize();
  TkvStringGrid::LayoutUpdated();
}

void TkvGrid::WideCell(int col) {
  const QFontMetrics metrics = Widget()->fontMetrics();
  const QString header = GetCells(col, 0);
  const int marks = (ShowFilter() ? kFilterButtonWidth : 0) + (col == sorted_col_ ? kSortArrowWidth : 0);
  int width = metrics.horizontalAdvance(MultiTitle() ? header.mid(header.indexOf(u'|') + 1) : header) + marks;
  // Measuring is slow, so only a text with more bytes than any before it is measured.
  for (int row = 1, most_bytes = 0; row < RowCount(); ++row) {
    const QString& text = cells_.Text(col, row);
    if (2 * text.size() <= most_bytes || GbkLength(text) <= most_bytes) continue;
    most_bytes = GbkLength(text);
    width = std::max(width, metrics.horizontalAdvance(text) + TreeBandWidth(col, row) + IconBandWidth(col, row));
  }
  SetColWidths(col, std::min(width + 2 * kCellPadding, ScreenSize().width() / 2));
}

}  // namespace pelmora
