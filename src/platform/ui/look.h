// How the whole program looks: style, colours, font, icons, and the language of Qt's own dialogs.
#pragma once

#include <QIcon>
#include <QRect>

#include "platform/ui/color.h"

class QPainter;

namespace pelmora {

/// Of an edit, a combo box or a label beside one.
inline constexpr int kEditorHeight = 26;

void ApplyLook();

/// An icon of the theme, such as "document-save"; null for an empty or unknown name.
QIcon ThemeIcon(const QString& name);

/// A box with slightly rounded corners and a line of one pixel; either colour may be clNone.
void DrawRoundedBox(QPainter& painter, const QRect& box, TColor fill, TColor line, int radius = 4);
/// A small arrowhead of two strokes around `centre`.
void DrawChevron(QPainter& painter, QPointF centre, Qt::ArrowType direction, const QColor& color);

}  // namespace pelmora
