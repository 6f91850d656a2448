// How the whole program looks: style, colours, font, icons, and the language of Qt's own dialogs.
#pragma once

#include <QIcon>
#include <QRect>
#include <functional>

#include "platform/ui/color.h"

class QFrame;
class QPainter;

namespace pelmora {

/// Of an edit, a combo box or a label beside one.
inline constexpr int kEditorHeight = 26;
inline constexpr int kMenuBarHeight = 28;

void ApplyLook();

/// An icon of the theme, such as "document-save"; null for an empty or unknown name.
QIcon ThemeIcon(const QString& name);

/// Gives a list or another scroll area its thin border, or none.
void ShowFrame(QFrame& frame, bool shown);

/// An error in `paint` is only logged: a message box would cover the control and have it painted again, without end.
void GuardedPainting(const std::function<void()>& paint) noexcept;

/// A box with slightly rounded corners and a line of one pixel; either colour may be clNone.
void DrawRoundedBox(QPainter& painter, const QRect& box, TColor fill, TColor line, int radius = 4);
/// A small arrowhead of two strokes around `centre`.
void DrawChevron(QPainter& painter, QPointF centre, Qt::ArrowType direction, const QColor& color);

}  // namespace pelmora
