// The one drag of a control that can be under way. TControl begins it, and the event router feeds it the mouse.
#pragma once

#include <QPoint>

class QWidget;

namespace pelmora {

/// The mouse has moved to a point of the screen while `receiver` holds it. True when a drag is using the move.
bool ContinueDrag(const QWidget& receiver, QPoint screen_point);
/// Ends the drag, if there is one. True when it had got under way.
bool FinishDrag(bool drop);
/// Where the button last went down: a drag gets under way some pixels from there.
void NoteDragOrigin(QPoint screen_point);

}  // namespace pelmora
