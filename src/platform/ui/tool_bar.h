// Tool buttons, and the bar that lines them up.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/panel.h"

namespace pelmora {

/// A tbsDropDown has an arrow of its own that opens the menu; any other button with a menu opens it when clicked.
PELMORA_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator);

/// An icon with its caption below or beside it. It may stand anywhere; with TabStop it takes the focus, and Enter or
/// Space clicks it.
class TToolButton : public TCustomControl {
  PELMORA_CLASS(TToolButton, TCustomControl);

 public:
  TToolButton();

  NOTIFYING_PROPERTY(TToolButtonStyle, Style, LookChanged, tbsButton);
  NOTIFYING_PROPERTY(TButtonLayout, Layout, LookChanged, blGlyphTop);
  /// Where the icon and caption stand when they are side by side.
  NOTIFYING_PROPERTY(TAlignment, Alignment, Invalidate, taCenter);
  /// One that is not flat is a white card.
  NOTIFYING_PROPERTY(bool, Flat, Invalidate, true);
  NOTIFYING_PROPERTY(bool, ShowCaption, LookChanged, true);
  /// A name in the icon theme. Without one ImageIndex counts, and then the action's icon.
  NOTIFYING_PROPERTY(QString, IconName, LookChanged);
  NOTIFYING_PROPERTY(int, IconSize, LookChanged, 22);
  /// With a colour, the icon is drawn in white on a badge of that colour.
  NOTIFYING_PROPERTY(TColor, BadgeColor, Invalidate, clNone);
  /// In Images, or else the tool bar's.
  NOTIFYING_PROPERTY(int, ImageIndex, LookChanged, -1);
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  TPopupMenu* DropdownMenu() const { return menu_; }
  void SetDropdownMenu(TPopupMenu* menu);
  bool Down() const { return down_; }
  void SetDown(bool down);
  /// Of the siblings with the same index above 0, one is down.
  PLAIN_PROPERTY(int, GroupIndex, 0);

  void OpenMenu();
  /// What a tool bar gives it.
  QSize PreferredSize() const;

  std::optional<QSize> CaptionSize() const override;
  bool Accelerate() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool WantsKey(int key, TShiftState shift) const override;

 protected:
  void Paint(QPainter& painter) override;
  QString HintAt(QPoint position) const override;
  void CaptionChanged() override { LookChanged(); }
  void ActionChanged(const TAction& action, const ActionState& before) override;
  void DefaultKeyDown(int& key, TShiftState shift) override;
  void FocusChanged(bool) override { Invalidate(); }
  void MouseEnter() override { Invalidate(); }
  void MouseLeave() override { Invalidate(); }

 private:
  /// The sizes of icon and caption, and of the two together.
  struct Face {
    int icon;
    QSize text;
    QSize all;
    bool beside;
  };

  void LookChanged();
  void Press();
  void PaintFace(QPainter& painter, const QRect& area) const;
  QIcon Icon() const;
  Face MeasureFace() const;
  int ArrowWidth() const;

  Weak<TImageList> images_;
  Weak<TPopupMenu> menu_;
  bool down_ = false;
  bool pressed_ = false;
};

/// Lines its children up from the left in their order, so they need no position, and tool buttons no size. Those with
/// Align = alRight stand at the right end. What does not fit goes into a further row, and the bar's height follows.
class TToolBar : public TCustomPanel {
  PELMORA_CLASS(TToolBar, TCustomPanel);

 public:
  TToolBar();

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  /// Puts every button's caption beside its icon, for a low bar.
  NOTIFYING_PROPERTY(bool, List, Realign, false);

 protected:
  void AlignControls() override;

 private:
  Weak<TImageList> images_;
};

}  // namespace pelmora
