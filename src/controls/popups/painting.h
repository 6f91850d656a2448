// Frames, edges and arrows, exact to the pixel.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QRect>

#include "platform/ui/enums.h"

class QPainter;

namespace pelmora {

enum TkvBorder { bLeft, bTop, bRight, bBottom };
using TkvBorders = EnumSet<TkvBorder>;
inline constexpr TkvBorders kAllBorders{bLeft, bTop, bRight, bBottom};

enum class TkvButtonState { kDefault, kNormal, kHot, kPressed, kDisabled };
enum TkvArrowDirection { adUp, adDown, adLeft, adRight };
/// The three corners.
using TkvArrowPoints = QPolygon;

/// Strips of `width` along the inside of the rectangle.
void FrameRect2(QPainter& painter, const QRect& rect, const QColor& color, int width = 1,
                TkvBorders borders = kAllBorders);
/// The same with one colour at the left and top, another at the right and bottom.
void DrawComplexFrame(QPainter& painter, const QRect& rect, const QColor& left_top, const QColor& right_bottom,
                      TkvBorders borders = kAllBorders, int width = 1);
void DrawEdge(QPainter& painter, const QRect& rect, bool sunken, bool outer, TkvBorders borders = kAllBorders);

/// A triangle of about half the rectangle's size, in its middle.
TkvArrowPoints CalculateArrowPoints(QRect rect, TkvArrowDirection direction, bool make_square);
void DrawArrow(QPainter& painter, const QRect& rect, TkvArrowDirection direction, const QColor& color);
/// An arrow on a button face.
void DrawArrow(QPainter& painter, const QRect& rect, TkvButtonState state, TkvArrowDirection direction, bool bordered);

QColor ButtonSymbolColor(TkvButtonState state);
void DrawButtonBorder(QPainter& painter, const QRect& rect, TkvButtonState state);
/// The button face with its border.
void DrawArrowBorder(QPainter& painter, const QRect& rect, TkvButtonState state);

}  // namespace pelmora
