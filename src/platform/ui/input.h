// What mouse and keyboard events carry. Keys are Qt::Key values; both Enter keys arrive as Qt::Key_Return, and
// Shift+Tab as Qt::Key_Tab with ssShift.
#pragma once

#include <QChar>
#include <QKeySequence>
#include <QPoint>

#include "platform/ui/enums.h"
#include "platform/ui/event.h"

class QInputEvent;
class QKeyEvent;

namespace pelmora {

PELMORA_ENUM(TShiftKey, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble);
using TShiftState = EnumSet<TShiftKey>;
PELMORA_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle);
PELMORA_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove);

/// A handler consumes the key by setting it to 0.
using TKeyEvent = Event<void(TObject* sender, int& key, TShiftState shift)>;
/// Also '\r', '\b', Escape (27) and the Ctrl characters. A handler consumes the character by setting it to QChar().
using TKeyPressEvent = Event<void(TObject* sender, QChar& key)>;
using TMouseEvent = Event<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = Event<void(TObject* sender, TShiftState shift, int x, int y)>;
using TMouseWheelUpDownEvent = Event<void(TObject* sender, TShiftState shift, QPoint position, bool& handled)>;
using TContextPopupEvent = Event<void(TObject* sender, QPoint position, bool& handled)>;
using TDragOverEvent = Event<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = Event<void(TObject* sender, TObject* source, int x, int y)>;
using TEndDragEvent = Event<void(TObject* sender, TObject* target, int x, int y)>;

TShiftState ShiftStateOf(const QInputEvent& event);
int KeyOf(const QKeyEvent& event);
/// The key with its Shift, Ctrl and Alt, as an action would name it.
QKeySequence ShortCutOf(int key, TShiftState shift);
/// The keys and buttons that are held now.
TShiftState CurrentShiftState();

}  // namespace pelmora
