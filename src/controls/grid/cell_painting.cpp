/*
 * Paints the contents of grid cells with a painter that the caller provides. Texts go through
 * CellTextPainter, which keeps the laid-out lines per font and picks a shortened one when the full
 * line is too wide. The marks are small shapes centred in the area they get, and the functions
 * that change pen, brush, font or hints put the painter's state back. The money functions share
 * one grid of places, so digits, place names and ruler lines stand under each other.
 */
#include "controls/grid/cell_painting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/core/scope_guards.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kAnyWidth = -1;
constexpr int kMostRememberedTexts = 4000;

// The result must be kept in a named variable: the state is restored when that variable goes out
// of scope, so an unnamed one would restore it at once.
auto SavedState(QPainter& painter) {
  painter.save();
  return ScopeExit([&painter] { painter.restore(); });
}

QRect CentredSquare(const QRect& area, int side) {
  return {area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side};
}

void FillShape(QPainter& painter, const QPolygonF& shape, const QColor& color) {
  const auto state = SavedState(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(shape);
}

}  // namespace

void CellTextPainter::Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
  if (text.isEmpty() || rect.width() <= 0) return;
  Layouts& layouts = layouts_[painter.font()];
  // Emptied before a layout is looked up, because the pointer taken below refers into this table.
  // The limit holds for each font by itself.
  if (layouts.size() > kMostRememberedTexts) layouts.clear();
  const QStaticText* line = &Layout(layouts, painter, text, kAnyWidth);
  // This call may add an entry and so move the others, which is why the pointer is replaced and
  // the full line is not used after it. One pixel too many is let through.
  if (line->size().width() > rect.width() + 1) line = &Layout(layouts, painter, text, rect.width());

  const int spare_x = rect.width() - qRound(line->size().width());
  const int spare_y = rect.height() - qRound(line->size().height());
  QPoint corner = rect.topLeft();
  if (alignment & Qt::AlignRight) corner.rx() += spare_x;
  if (alignment & Qt::AlignHCenter) corner.rx() += spare_x / 2;
  if (alignment & Qt::AlignBottom) corner.ry() += spare_y;
  if (alignment & Qt::AlignVCenter) corner.ry() += spare_y / 2;
  painter.drawStaticText(corner, *line);
}

const QStaticText& CellTextPainter::Layout(Layouts& layouts, const QPainter& painter, const QString& text, int width) {
  QStaticText& line = layouts[{text, width}];
  // An empty text marks an entry that operator[] has just added. The width is part of the key, so
  // a column that changes its width gets new shortened lines while the full ones stay.
  if (!line.text().isEmpty()) return line;
  constexpr int kLongestLine = 500;  // wider than any screen
  QString shown = text.left(kLongestLine).remove(u'\r').replace(u'\n', u' ');
  if (width != kAnyWidth) shown = painter.fontMetrics().elidedText(shown, Qt::ElideRight, width);
  line.setTextFormat(Qt::PlainText);
  line.setText(shown);
  line.prepare(painter.combinedTransform(), painter.font());
  return line;
}

void DrawCheckMark(QPainter& painter, const QRect& cell, bool checked) {
  const auto state = SavedState(painter);
  const QRectF box = QRectF(CentredSquare(cell, 14)).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(checked ? grid_colors::kAccent : grid_colors::kMark.lighter(140));
  painter.setBrush(checked ? grid_colors::kAccent : QColor(Qt::white));
  painter.drawRoundedRect(box, 2, 2);
  if (!checked) return;
  painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({{3, 6.8}, {5.5, 9.3}, {10, 3.9}}).translated(box.topLeft()));
}

void DrawPicture(QPainter& painter, const QRect& cell, const QImage& picture) {
  if (picture.isNull()) return;
  const QSize room = cell.size() - QSize(2, 2);
  QSize size = picture.size();
  // Scaled only when one side is too long: 200 by 100 in a room of 50 by 30 becomes 50 by 25,
  // while a small picture keeps its size.
  if (size.boundedTo(room) != size) size.scale(room, Qt::KeepAspectRatio);
  const QSize spare = (cell.size() - size) / 2;
  const auto state = SavedState(painter);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(cell.topLeft() + QPoint(spare.width(), spare.height()), size), picture);
}

void DrawExpander(QPainter& painter, const QRect& area, bool collapsed) {
  const QRect box = CentredSquare(area, 11);
  painter.fillRect(box, grid_colors::kMark.lighter(140));
  painter.fillRect(box.adjusted(1, 1, -1, -1), Qt::white);
  // A bar of 5 by 1 pixels makes a minus; a collapsed branch gets the upright bar as well, which
  // makes it a plus.
  painter.fillRect(box.adjusted(3, 5, -3, -5), grid_colors::kMark);
  if (collapsed) painter.fillRect(box.adjusted(5, 3, -5, -3), grid_colors::kMark);
}

void DrawArc(QPainter& painter, int x, int y, bool ascending) {
  const qreal tip = ascending ? 0 : 7;
  const qreal base = 7 - tip;
  FillShape(painter, QPolygonF({{4, tip}, {0, base}, {8, base}}).translated(x, y), grid_colors::kAccent);
}

void DrawFilterButton(QPainter& painter, const QRect& area, bool active) {
  const QPolygonF funnel({{0, 1}, {10, 1}, {6, 5.5}, {6, 10}, {4, 8.5}, {4, 5.5}});
  FillShape(painter, funnel.translated(CentredSquare(area, 10).topLeft()),
            active ? grid_colors::kAccent : grid_colors::kMark.lighter(150));
}

QString MoneyDigits(const QString& amount) {
  const QString plain = Trim(amount).remove(u',');
  // Further decimals are cut off, not rounded: "12.345" gives "1234". Without a point two zeros
  // are added, so "7" gives "700".
  if (plain.isEmpty()) return {};
  return plain.section(u'.', 0, 0) + plain.section(u'.', 1).leftJustified(2, u'0', true);
}

void DrawMoneyPlaces(QPainter& painter, const QRect& cell, const QString& characters) {
  // Characters beyond the eleventh from the right are dropped. Six characters leave five places
  // free, so the first one starts 55 pixels from the left edge.
  const QString shown = characters.right(kMoneyPlaces);
  int x = cell.left() + (kMoneyPlaces - static_cast<int>(shown.size())) * kMoneyPlaceWidth;
  for (const QChar character : shown) {
    painter.drawText(QRect(x, cell.top(), kMoneyPlaceWidth, cell.height()), Qt::AlignCenter | Qt::TextDontClip,
                     character);
    x += kMoneyPlaceWidth;
  }
}

void DrawJESymbol(QPainter& painter, const QString& names, const QRect& cell) {
  const auto state = SavedState(painter);
  QFont small = painter.font();
  small.setPixelSize(kMoneyPlaceWidth - 1);
  painter.setFont(small);
  DrawMoneyPlaces(painter, cell, names);
}

void DrawColumn(QPainter& painter, const QRect& cell) {
  constexpr QColor kGroupLine(222, 110, 110);
  for (int place = 1; place < kMoneyPlaces; ++place) {
    const int x = cell.left() + place * kMoneyPlaceWidth - 1;
    if (x >= cell.right()) break;
    // The group lines follow places 3, 6 and 9, so eight, five and two places remain to their
    // right. The last of them thus stands where the decimal point would be.
    painter.fillRect(x, cell.top(), 1, cell.height(), place % 3 == 0 ? kGroupLine : grid_colors::kFixedLine);
  }
  painter.fillRect(cell.right(), cell.top(), 1, cell.height(), grid_colors::kAccent);
}

}  // namespace pelmora
