// How the data grid paints its header, its cells and its bottom band.
#include <QPainter>

#include "controls/grid/cell_painting.h"
#include "controls/grid/data_grid.h"
#include "controls/library_texts.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Paints one cell at a time, with DrawCell sending row 0 to DrawTopCell and the other rows through
// ground, bands and content. A negative row stands for the bottom band. The order matters:
// DrawGround chooses the pen that DrawContent writes with, and DrawBands narrows the rectangle so
// that the text starts after the expander and icon. The header also shows the state left by the
// mouse: pressed_col_, sorted_col_ and sort_ascending_.
constexpr Qt::AlignmentFlag kVerticalAlignments[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

QRect Padded(const QRect& rect) { return rect.adjusted(kCellPadding, 0, -kCellPadding, 0); }

/// Cuts the upper half off `rect` and answers it.
QRect TakeUpperHalf(QRect& rect) {
  // An odd pixel goes to the lower half: of 41 pixels from 0 on, the upper part takes 0 to 19 and
  // the lower 20 to 40.
  const QRect upper(rect.topLeft(), QSize(rect.width(), rect.height() / 2));
  rect.setTop(upper.bottom() + 1);
  return upper;
}

}  // namespace

// Two-level titles need twice the height: with a default of 24 the header becomes 48.
void TkvGrid::FitHeaderHeight() { SetRowHeights(0, DefaultRowHeight() * (MultiTitle() ? 2 : 1)); }

void TkvGrid::GetCellColor(int col, int row, TColor& brush_color, TColor& font_color) {
  OnGetCellColor(this, col, row, brush_color, font_color);
}

QFont TkvGrid::SequenceFont() const {
  QFont font = Widget()->font();
  // Set in pixels, so the sequence numbers keep their size whatever font the grid has.
  font.setPixelSize(12);
  return font;
}

void TkvGrid::DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) {
  if (!Definition(col)) return;
  if (row == 0) return DrawTopCell(painter, col, rect);
  // The header has been dealt with by now, so it is painted here even when WDraw leaves the cells
  // to the core.
  if (!WDraw()) return TkvStringGrid::DrawCell(painter, col, row, rect, state);
  DrawGround(painter, col, row, rect);
  if (row > 0 && row < GetMaxPos()) DrawBands(painter, col, row, rect);
  bool bold = false;
  OnGetCellBold(this, col, row, bold);
  if (bold) {
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
  }
  // Looked up again because the colour and bold handlers have run since the first test and may
  // have changed the columns.
  if (const TCDColumn* column = Definition(col)) DrawContent(painter, *column, col, row, rect);
}

/// Also chooses the pen for the text.
void TkvGrid::DrawGround(QPainter& painter, int col, int row, const QRect& rect) {
  if (col < FixedCols()) return painter.setPen(Qt::black);  // the core has filled it with FixedColor
  const TColor ground = ToColor(row < 0 ? grid_colors::kBand : BackgroundColor());
  // Starts out equal to the ground, so that a difference further down shows that the handler chose
  // a colour.
  TColor brush = ground;
  TColor font = Font().Color() == clDefault ? clWindowText : Font().Color();
  GetCellColor(col, row, brush, font);
  const bool in_current_row = row == Row();
  const bool highlighted =
      multi_select_ ? IsSelected(row) : in_current_row && (col == Col() || Options().Has(goRowSelect));
  painter.setPen(highlighted ? QColor(Qt::white) : ToQColor(font));
  // The highlight wins over the handler's colour, and that wins over the tint of the current row.
  // Otherwise nothing is filled here.
  if (highlighted) {
    painter.fillRect(rect, grid_colors::kHighlight);
  } else if (brush != ground) {
    painter.fillRect(rect, ToQColor(brush));
  } else if (in_current_row) {
    painter.fillRect(rect, grid_colors::kCurrentRow);
  }
}

/// Paints the tree's expander and the icon, and takes their room off `rect`.
void TkvGrid::DrawBands(QPainter& painter, int col, int row, QRect& rect) {
  const int tree = TreeBandWidth(col, row);
  const int icon = IconBandWidth(col, row);
  if (tree + icon == 0) return;
  painter.save();
  // Keeps the expander and icon of a narrow column from running into the next cell.
  painter.setClipRect(rect, Qt::IntersectClip);
  if (tree > 0 && RowHasChildren(row)) {
    // The expander ends 2 pixels before the right edge of the tree band, so it moves right as the
    // band widens.
    DrawExpander(painter, {rect.left() + tree - 2 - kTreeIndent, rect.top(), kTreeIndent, rect.height()},
                 RowCollapsed(row));
  }
  if (icon > 0) {
    ImageList()->Draw(painter, rect.left() + tree + 1, rect.top() + (rect.height() - ImageList()->Height()) / 2,
                      GetIcons(col, row));
  }
  painter.restore();
  // The whole band is taken off even where no expander was drawn.
  rect.setLeft(rect.left() + tree + icon);
}

void TkvGrid::DrawContent(QPainter& painter, const TCDColumn& column, int col, int row, const QRect& rect) {
  const QString text = ShownText(col, row);
  const Qt::Alignment alignment = ToQtAlignment(column.Alignment()) & Qt::AlignHorizontal_Mask;
  // In the bottom band, sequence, image and check columns fail their row tests and end up as
  // ordinary text below.
  if (column.DataType() == cdSequence && row > 0) {
    painter.setFont(SequenceFont());
    if (row != Row() && col < FixedCols()) painter.setPen(grid_colors::kMark);
    TextPainter().Draw(painter, column.Alignment() == taCenter ? rect : Padded(rect), alignment | Qt::AlignVCenter,
                       text);
  } else if (column.DataType() == cdImage && row > 0) {
    if (const auto picture = GetObjects(col, row).Picture()) DrawPicture(painter, rect, picture->Image());
  } else if (column.DataType() == cdJinE) {
    DrawColumn(painter, rect);
    DrawMoneyPlaces(painter, rect, MoneyDigits(text));
  } else if (HasCheckBox(col, row)) {
    DrawCheckMark(painter, rect, !TrimView(GetCells(col, row)).isEmpty());
  } else if (column.VAlignment() == tvTop && text.contains(u'\n')) {
    // Without a vertical flag drawText begins at the top, and it breaks the text at its newlines.
    painter.drawText(Padded(rect), alignment, text);
  } else {
    // VAlignment serves as the index, so the table must keep the order of that enumeration.
    TextPainter().Draw(painter, Padded(rect), alignment | kVerticalAlignments[column.VAlignment()], text);
  }
}

QString TkvGrid::ShownText(int col, int row) const {
  if (row < 0) return GetBCells(col);
  // The current row carries a star: 5 is shown as "5*", while the cell itself keeps "5".
  if (GetColStyle(col) == cdSequence && row == Row()) return GetCells(col, row) + u'*';
  // In the column titled SameCol, a value that repeats the one above is left blank on the screen
  // only. The first row below the fixed ones has no data row above it and shows its value.
  const bool repeats = !SameCol().isEmpty() && cells_.Text(col, 0) == SameCol() && row > FixedRows() &&
                       cells_.ShowsSame(col, row, row - 1);
  if (repeats) return {};
  // As a stored analysis shows its numbers once it is loaded again.
  if (const auto number = cells_.Number(col, row); number && IsNumberKind(GetColStyle(col))) {
    return Definition(col)->PaintedNumber(double(*number));
  }
  return GetCells(col, row);
}

void TkvGrid::DrawTopCell(QPainter& painter, int col, QRect rect) {
  const QColor ground = ToQColor(TopColor());
  QString title = GetCells(col, 0);
  painter.setFont(top_font_.ToQFont(painter.font()));
  painter.setPen(top_font_.TextColor());
  if (IsUnionCell(col, col - 1) || IsUnionCell(col, col + 1)) {
    // With "Size|Width" beside "Size|Height", both columns paint the same wide box titled "Size",
    // so the result does not depend on which is painted last.
    QRect upper = UnionRect(col, TakeUpperHalf(rect));
    painter.fillRect(upper, grid_colors::kFixedLine);
    // One pixel less of ground leaves the line colour visible as a rule under the upper title.
    upper.adjust(0, 0, 0, -1);
    painter.fillRect(upper, ground);
    TextPainter().Draw(painter, upper, Qt::AlignCenter, title.section(u'|', 0, 0));
    // Only the part after the first bar is left for the lower box. A title with no matching
    // neighbour is not split and keeps its bar.
    title = title.section(u'|', 1);
  }
  painter.fillRect(rect, col == pressed_col_ ? ground.darker(110) : ground);
  DrawHeaderMarks(painter, col, rect);
  if (GetColStyle(col) == cdJinE && rect.height() >= 2 * kMoneyPlaceWidth) {
    const QRect upper = TakeUpperHalf(rect);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, grid_colors::kFixedLine);
    DrawColumn(painter, rect);
    DrawJESymbol(painter, kvGetResource(kWordMoneyRuler), rect);
    // The ruler of places fills the lower half, so the title has to make do with the upper one.
    rect = upper;
  }
  rect.adjust(1, 0, -1, 0);
  // Wrapping needs room for two lines: with a font 16 pixels high, at least 32.
  if (rect.height() >= 2 * painter.fontMetrics().height()) {
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, title);
  } else {
    TextPainter().Draw(painter, rect, Qt::AlignCenter, title);
  }
}

/// Paints the sort arrow and the filter button, and takes their room off `rect`.
void TkvGrid::DrawHeaderMarks(QPainter& painter, int col, QRect& rect) const {
  if (col == sorted_col_) {
    DrawArc(painter, rect.left() + kCellPadding, rect.center().y() - 3, sort_ascending_);
    rect.setLeft(rect.left() + kSortArrowWidth);
  }
  if (ShowFilter() && GetColStyle(col) != cdSequence) {
    rect.setRight(rect.right() - kFilterButtonWidth);
    // The rectangle is already shortened, so the button starts just past it and ends at the old
    // right edge.
    DrawFilterButton(painter, {rect.right() + 1, rect.top(), kFilterButtonWidth, rect.height()},
                     col == OpenFilterCol() || !columns_[col]->Filter().isEmpty());
  }
}

/// Whether two headers have the same upper title.
bool TkvGrid::IsUnionCell(int col, int other_col) const {
  const qsizetype bar = cells_.Text(col, 0).indexOf(u'|');
  // The bar is part of the comparison: "Size|" matches "Size|Height" but not "Sizes|Height" or a
  // plain "Size".
  return MultiTitle() && bar >= 0 && other_col < ColCount() &&
         cells_.Text(other_col, 0).startsWith(cells_.Text(col, 0).left(bar + 1));
}

/// `rect` widened over the neighbours with the same upper title, as far as they are on the screen.
QRect TkvGrid::UnionRect(int col, const QRect& rect) const {
  // Both searches stop at the first neighbour that differs, so a column with the same upper title
  // further along forms a block of its own.
  int first = col;
  int last = col;
  while (IsUnionCell(col, first - 1)) --first;
  while (IsUnionCell(col, last + 1)) ++last;
  const QRect block = BoxRect(first, 0, last, 0);
  return {block.left(), rect.top(), block.width(), rect.height()};
}

}  // namespace pelmora
