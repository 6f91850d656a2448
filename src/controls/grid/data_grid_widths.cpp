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
  const int line = ColumnLayout().Axis().line_width;
  int room = ViewSize().width();
  int wanted = 0;
  std::vector<int> stretched;
  for (int col = 0; col < std::min(ColCount(), DispRight()); ++col) {
    if (!columns_[col]->Visible()) continue;
    const bool rigid = GetColStyle(col) == cdJinE || GetColStyle(col) == cdSequence;
    room -= line + (rigid ? GetColWidths2(col) : 0);
    if (rigid) continue;
    wanted += reference(col);
    stretched.push_back(col);
  }
  if (wanted <= 0) return;

  const ScopedValue fitting(fitting_widths_, true);
  int rest = room;
  for (const int col : std::span(stretched).subspan(1)) {
    SetColWidths(col, std::max(room * reference(col) / wanted, kNarrowest));
    rest -= GetColWidths2(col);
  }
  SetColWidths(stretched.front(), std::max(rest, kNarrowest));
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
