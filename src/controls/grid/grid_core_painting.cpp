// The order in which a grid is painted: lines, cells, the bottom band, and what the mouse is dragging.
#include <QPainter>

#include "controls/grid/cell_painting.h"
#include "controls/grid/grid_core.h"
#include "controls/popups/painting.h"

namespace pelmora {

QColor GridCore::BackgroundColor() const { return ToQColor(Color() == clDefault ? clWindow : Color()); }

void GridCore::FocusChanged(bool /*focused*/) { InvalidateGrid(); }

// Paints from one layout, measured at the start, so that all steps agree on where the cells lie.
// Later steps cover earlier ones: the grounds come first and the drag mark last.
void GridCore::Paint(QPainter& painter) {
  // Cleared before the painting, so that a change made by a drawing handler can ask for another
  // repaint through InvalidateGrid.
  repaint_pending_ = false;
  const TGridDrawInfo layout{ColumnLayout(), RowLayout()};
  const QRect client(QPoint(), ViewSize());
  painter.fillRect(client, BackgroundColor());
  // The header's ground runs on to the edge, so that a few narrow columns do not leave a notch.
  painter.fillRect(0, 0, client.width(), layout.Vert.FixedEnd(), ToQColor(FixedColor()));
  painter.fillRect(0, 0, layout.Horz.FixedEnd(), layout.Vert.CellsEnd(), ToQColor(FixedColor()));
  DrawLines(painter, layout);
  DrawCells(painter, layout);
  if (BottomBandHeight() > 0) DrawBCells(painter, layout);
  DrawGesture(painter, layout);
}

// One lambda serves both directions: `along` is the axis whose cells end in the lines, `across`
// gives the lines their length.
void GridCore::DrawLines(QPainter& painter, const TGridDrawInfo& layout) const {
  const auto draw = [&](const TGridAxisDrawInfo& along, const TGridAxisDrawInfo& across, bool vertical,
                        TGridOption fixed_option, TGridOption scrolled_option) {
    const auto strip = [&](const CellSpan& span, int from, int to, bool fixed) {
      if (!options_.Has(fixed ? fixed_option : scrolled_option) || to <= from) return;
      // The line starts at End(), in the gap behind the cell, where DrawCells does not paint over
      // it. The rectangle is built for a vertical line and has its sides swapped for a horizontal
      // one.
      const QRect line(span.End(), from, along.Axis().line_width, to - from);
      painter.fillRect(vertical ? line : QRect(line.y(), line.x(), line.height(), line.width()),
                       fixed ? grid_colors::kFixedLine : grid_colors::kLine);
    };
    for (const CellSpan& span : along.Spans()) {
      const bool fixed = span.index < along.Axis().fixed;
      // Each line has two parts. The one that crosses the fixed cells is drawn as a fixed line
      // even for a scrolled column or row.
      strip(span, 0, across.FixedEnd(), true);
      // The lines of the fixed rows run on to the edge of the view, as the header's ground does;
      // the others stop at the last cell.
      strip(span, across.FixedEnd(), fixed && !vertical ? across.Axis().available : across.CellsEnd(), fixed);
    }
  };
  draw(layout.Horz, layout.Vert, true, goFixedVertLine, goVertLine);
  draw(layout.Vert, layout.Horz, false, goFixedHorzLine, goHorzLine);
}

void GridCore::DrawCells(QPainter& painter, const TGridDrawInfo& layout) {
  const TGridRect selection = Selection();
  const QFont font = painter.font();
  const bool focused = Focused();
  const bool marks_focused_cell = options_.HasAny({goDrawFocusSelected, goRowSelect});
  for (const CellSpan& row : layout.Vert.Spans()) {
    for (const CellSpan& col : layout.Horz.Spans()) {
      const QRect rect(col.start, row.start, col.size, row.size);
      if (rect.isEmpty()) continue;
      TGridDrawState state;
      state.Put(gdFixed, col.index < fixed_cols_ || row.index < fixed_rows_);
      state.Put(gdFocused, focused && TGridCoord{col.index, row.index} == current_);
      state.Put(gdSelected, selection.Contains(col.index, row.index));
      // DrawCell may have left another font in the painter, which the next cell must not inherit.
      if (painter.font() != font) painter.setFont(font);
      if (DefaultDrawing()) {
        // The focused cell is selected as well, but gets the highlight only with
        // goDrawFocusSelected or goRowSelect. Otherwise the frame alone marks it.
        const bool highlighted = state.Has(gdSelected) && (marks_focused_cell || !state.Has(gdFocused));
        if (highlighted) painter.fillRect(rect, grid_colors::kHighlight);
        painter.setPen(highlighted ? QColor(Qt::white) : Font().TextColor());
      }
      DrawCell(painter, col.index, row.index, rect, state);
      // Drawn after the cell, whose content would otherwise cover the frame.
      if (DefaultDrawing() && state.Has(gdFocused) && !options_.Has(goRowSelect)) {
        FrameRect2(painter, rect, grid_colors::kAccent);
      }
    }
  }
  painter.setFont(font);
}

void GridCore::DrawGesture(QPainter& painter, const TGridDrawInfo& layout) const {
  if (drag_.state == gsNormal || drag_.state == gsSelecting) return;
  const bool vertical = drag_.state == gsColSizing || drag_.state == gsColMoving;
  // With the offset added, a sizing line shows where the cell will end and not where the mouse is.
  int position = (vertical ? mouse_.x() : mouse_.y()) + drag_.offset;
  int width = 1;
  if (drag_.state == gsColMoving || drag_.state == gsRowMoving) {
    const auto target = (vertical ? layout.Horz : layout.Vert).SpanOf(drag_.target);
    // Nothing is marked while the target is off the screen or is still the dragged cell itself.
    if (!target || drag_.target == drag_.index) return;
    width = 3;
    // The mark lies behind the target when moving forwards and before it when moving back. With
    // lines of 1 it is centred on the line: a target from 40 to an end of 100 gives pixels 99 to
    // 101 forwards, and 38 to 40 backwards.
    position = (drag_.target > drag_.index ? target->End() : target->start - 1) - 1;
  }
  const QSize view = ViewSize();
  painter.fillRect(vertical ? QRect(position, 0, width, view.height()) : QRect(0, position, view.width(), width),
                   grid_colors::kAccent);
}

}  // namespace pelmora
