// A text on a form.
#pragma once

#include "platform/ui/control.h"

namespace pelmora {

PELMORA_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);

/// 26 pixels high with its text centred, so that it lines up with an edit of the same Top.
class TCustomLabel : public TGraphicControl {
  PELMORA_CLASS(TCustomLabel, TGraphicControl);

 public:
  TCustomLabel();

  /// The width follows the caption (the height, with WordWrap). A form file that gives a Width turns this off,
  /// unless it also says `AutoSize = True`.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  NOTIFYING_PROPERTY(TAlignment, Alignment, Invalidate, taLeftJustify);
  NOTIFYING_PROPERTY(TTextLayout, Layout, Invalidate, tlCenter);
  NOTIFYING_PROPERTY(bool, WordWrap, CaptionChanged, false);
  NOTIFYING_PROPERTY(bool, ShowAccelChar, CaptionChanged, true);
  /// Gets the focus by the caption's accelerator.
  PLAIN_PROPERTY(Weak<TWinControl>, FocusControl);

  std::optional<QSize> CaptionSize() const override;
  bool Accelerate() override;

 protected:
  void Paint(QPainter& painter) override;
  void CaptionChanged() override;
  void FontChanged() override;
  void Loaded() override;

 private:
  void SetWrittenWidth(int width);
  bool HasOwnWidth() const { return !auto_size_ || WordWrap(); }
  int TextFlags() const;
  void FitCaption();

  bool auto_size_ = true;
  bool auto_size_chosen_ = false;
};

class TLabel : public TCustomLabel {
  PELMORA_CLASS(TLabel, TCustomLabel);
};

}  // namespace pelmora
