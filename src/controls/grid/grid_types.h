// Coordinates, options, events and the error that all grids share.
#pragma once

#include <QRect>

#include "platform/core/exception.h"
#include "platform/ui/enums.h"
#include "platform/ui/event.h"

class QPainter;

namespace pelmora {

/// A column (X) and a row (Y), each from 0; -1 stands for none.
struct TGridCoord {
  int X = -1;
  int Y = -1;

  bool operator==(const TGridCoord&) const = default;
};

/// A block of cells, all four sides included.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  bool operator==(const TGridRect&) const = default;
};

PELMORA_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
             goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
             goThumbTracking);
using TGridOptions = EnumSet<TGridOption>;

enum TGridDrawFlag { gdSelected, gdFocused, gdFixed, gdBottom };
using TGridDrawState = EnumSet<TGridDrawFlag>;

/// What the held mouse button is doing.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

using TDrawCellEvent =
    Event<void(TObject* sender, QPainter& painter, int col, int row, QRect rect, TGridDrawState state)>;
using TSelectCellEvent = Event<void(TObject* sender, int col, int row, bool& can_select)>;
using TMovedEvent = Event<void(TObject* sender, int from, int to)>;

class EInvalidGridOperation : public Exception {
 public:
  using Exception::Exception;

  static EInvalidGridOperation IndexOutOfRange() { return EInvalidGridOperation("Grid index out of range"); }
};

}  // namespace pelmora
