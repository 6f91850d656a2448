/*
 * Draws a text and, with AutoSize, fits the control to it. Changes of caption, font or wrapping
 * and the end of loading all lead to FitCaption(), which measures with the same TextFlags() that
 * Paint() draws with.
 */
#include "platform/ui/label.h"

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCustomLabel) {
  // Reading a form sets the width through SetWrittenWidth(), which can turn AutoSize off; a width
  // that merely follows the caption is not stored.
  publisher
      .Property(
          "Width", +[](Self& o) { return o.Width(); }, [](Self& o, const int& width) { o.SetWrittenWidth(width); })
      .StoredIf(&Self::HasOwnWidth);
  PROPERTY(Alignment);
  PROPERTY(AutoSize);
  PROPERTY(Caption);
  PROPERTY(FocusControl);
  PROPERTY(Layout);
  PROPERTY(ShowAccelChar);
  PROPERTY(WordWrap);
}

PELMORA_PUBLISH(TLabel) {}

TCustomLabel::TCustomLabel() { SetSize(0, kEditorHeight); }

void TCustomLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  // Remembers the explicit choice, so that AutoSize = True holds whether the form gives it before
  // or after Width.
  auto_size_chosen_ = true;
  FitCaption();
}

void TCustomLabel::SetWrittenWidth(int width) {
  if (!auto_size_chosen_) auto_size_ = false;
  SetWidth(width);
}

int TCustomLabel::TextFlags() const {
  return Qt::TextExpandTabs | (WordWrap() ? Qt::TextWordWrap : 0) | (ShowAccelChar() ? Qt::TextShowMnemonic : 0);
}

std::optional<QSize> TCustomLabel::CaptionSize() const {
  if (Caption().isEmpty()) return QSize(0, 0);
  return Widget()->fontMetrics().boundingRect({0, 0, Width(), 0}, TextFlags(), Caption()).size();
}

void TCustomLabel::FitCaption() {
  // While loading, other properties may still be to come; Loaded() fits the caption once they are
  // set.
  if (!auto_size_ || IsLoading()) return;
  const QSize needed = *CaptionSize();
  if (WordWrap() && Width() > 0) return SetHeight(needed.height());
  // A right-justified label keeps its right edge: at left 10 and width 100, a text of 60 moves it
  // to left 50.
  const int left = Alignment() == taRightJustify && Width() > 0 ? Left() + Width() - needed.width() : Left();
  const bool stretched = Align() == alTop || Align() == alBottom || Align() == alClient;
  // Without wrapping the height only grows, so a short text keeps the height given to the label.
  const int height = std::max(Height(), needed.height());
  Align() == alNone ? SetBounds(left, Top(), needed.width(), height)
                    : SetSize(stretched ? Width() : needed.width(), height);
}

bool TCustomLabel::Accelerate() {
  if (!FocusControl() || !ShowAccelChar()) return false;
  FocusControl()->SetFocus();
  return true;
}

void TCustomLabel::Paint(QPainter& painter) {
  // Indexed by TTextLayout, so the order must match that enum.
  static constexpr Qt::AlignmentFlag kLayouts[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  painter.drawText(ClientRect(), TextFlags() | int(ToQtAlignment(Alignment()) | kLayouts[Layout()]), Caption());
}

void TCustomLabel::CaptionChanged() {
  FitCaption();
  Invalidate();
}

void TCustomLabel::FontChanged() {
  Inherited::FontChanged();
  FitCaption();
}

void TCustomLabel::Loaded() {
  Inherited::Loaded();
  FitCaption();
}

}  // namespace pelmora
