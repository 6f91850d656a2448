/*
 * Sets up the status bar and measures and paints its panes. TextBox is the shared measure: the
 * automatic width, the shortened text and the hint for a cut text all start from it, and all
 * measure the simplified caption.
 */
#include "platform/ui/status_bar.h"

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kPadding = 8;
constexpr int kIconSize = 16;

}  // namespace

PELMORA_PUBLISH(TStatusBar) {}

TStatusBar::TStatusBar() {
  SetHeight(27);
  SetAlign(alBottom);
  SetAlignment(taLeftJustify);
  SetEdgeBorders({ebTop});
}

PELMORA_PUBLISH(TStatusPane) {
  PROPERTY(Alignment);
  PROPERTY(AutoSize);
  PROPERTY(Caption);
  PROPERTY(IconName);
}

TStatusPane::TStatusPane() {
  SetWidth(120);
  SetAlign(alLeft);
  SetShowHint(true);
}

QRect TStatusPane::TextBox() const {
  // The text starts at 8, or at 8 + 16 + 4 = 28 beside an icon.
  return ClientRect().adjusted(kPadding + (IconName().isEmpty() ? 0 : kIconSize + 4), 0, -kPadding, 0);
}

void TStatusPane::CaptionChanged() {
  // The width outside the text box stays and the text's width is added: with an icon, a text of 50
  // gives 36 + 50 + 1 = 87.
  if (AutoSize())
    SetWidth(Width() - TextBox().width() + Widget()->fontMetrics().horizontalAdvance(Caption().simplified()) + 1);
  Invalidate();
}

void TStatusPane::Paint(QPainter& painter) {
  ThemeIcon(IconName()).paint(&painter, {kPadding, (Height() - kIconSize) / 2, kIconSize, kIconSize});
  painter.drawText(TextBox(), ToQtAlignment(Alignment()) | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(Caption().simplified(), Qt::ElideRight, TextBox().width()));
  // The dividing line is on the side away from the edge that the pane is aligned to.
  if (Align() == alLeft || Align() == alRight)
    painter.fillRect(Align() == alLeft ? Width() - 1 : 0, 5, 1, Height() - 10, ToQColor(clSoftLine));
}

QString TStatusPane::HintAt(QPoint position) const {
  const bool cut = Widget()->fontMetrics().horizontalAdvance(Caption().simplified()) > TextBox().width();
  return cut && Hint().isEmpty() ? Caption() : Inherited::HintAt(position);
}

}  // namespace pelmora
