// The pieces that grid cells are painted from: texts, marks and the money ruler.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>

class QImage;
class QPainter;

namespace pelmora {

namespace grid_colors {
inline constexpr QColor kHighlight(115, 135, 157);
inline constexpr QColor kLine(223, 227, 232);
inline constexpr QColor kFixedLine(200, 206, 214);
inline constexpr QColor kBand(246, 248, 250);
inline constexpr QColor kCurrentRow(238, 243, 250);
inline constexpr QColor kMark(96, 108, 124);  ///< arrows, expanders, row numbers
inline constexpr QColor kAccent(42, 110, 187);
}  // namespace grid_colors

/// The room between a cell's edge and its text.
inline constexpr int kCellPadding = 4;

/// Draws single lines of text and remembers their layout, which is most of what a repaint costs.
class CellTextPainter {
 public:
  /// In the painter's font and pen. A text that does not fit ends in "…", so that a cut-off number
  /// is never read as a smaller one.
  void Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

 private:
  using Layouts = QHash<std::pair<QString, int>, QStaticText>;

  static const QStaticText& Layout(Layouts& layouts, const QPainter& painter, const QString& text, int width);

  QHash<QFont, Layouts> layouts_;
};

void DrawCheckMark(QPainter& painter, const QRect& cell, bool checked);
/// Centred, and scaled down with its proportions kept when it does not fit.
void DrawPicture(QPainter& painter, const QRect& cell, const QImage& picture);
/// The box that collapses or expands a branch, centred in `area`.
void DrawExpander(QPainter& painter, const QRect& area, bool collapsed);
/// The sort arrow, 8 pixels wide and 7 high, with its top left corner at (x, y).
void DrawArc(QPainter& painter, int x, int y, bool ascending);
void DrawFilterButton(QPainter& painter, const QRect& area, bool active);

/// The money ruler has eleven places, from hundred millions down to fen.
inline constexpr int kMoneyPlaces = 11;
inline constexpr int kMoneyPlaceWidth = 11;

/// The characters of an amount as they stand on the ruler, the fen last: "1,234.5" gives "123450".
QString MoneyDigits(const QString& amount);
/// One character per place, ending in the last place.
void DrawMoneyPlaces(QPainter& painter, const QRect& cell, const QString& characters);
/// The names of the places, for the header.
void DrawJESymbol(QPainter& painter, const QString& names, const QRect& cell);
/// The lines of the ruler.
void DrawColumn(QPainter& painter, const QRect& cell);

}  // namespace pelmora
