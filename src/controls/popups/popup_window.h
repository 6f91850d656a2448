// The borderless window in which every drop-down opens.
#pragma once

#include "platform/ui/control.h"

namespace pelmora {

/// Made with `CreateOwned<TkvCustomPopupWindow>(owner_control)`, and filled by `SetParent`.
///
/// It never closes itself: on a press outside it, or when the user turns to another application, it
/// sends KVDropUp to its owner control, which calls CloseUp. It grabs neither mouse nor keyboard,
/// so the press also does what it always does, and the input method stays with the owner.
class TkvCustomPopupWindow : public TCustomControl {
  PELMORA_CLASS(TkvCustomPopupWindow, TCustomControl);

 public:
  explicit TkvCustomPopupWindow(TWinControl* owner_control);
  ~TkvCustomPopupWindow() override;

  /// While it is open, the owner's keys go to ActiveControl instead; Escape asks to close.
  PLAIN_PROPERTY(bool, CaptureFocus, false);
  PLAIN_PROPERTY(Weak<TWinControl>, ActiveControl);

  /// Opens it under the owner control. `Visible()` tells whether it is open.
  virtual void Popup();
  /// Opens it at a place on the screen.
  virtual void Popup2(int left, int top);
  virtual void CloseUp();

  /// Under the owner; above it or aligned with its right edge where the screen ends.
  QPoint CalculatePosition() const;
  bool IsInForm(QPoint screen_point) const { return BoundsRect().contains(screen_point); }
  bool AcceptsControls() const override { return true; }

 private:
  class Hook;

  bool NeedsKeyboard() const;
  void InstallHook();
  void UnInstallHook();
  void Watch(const QObject& receiver, const QEvent& event);
  void WatchPress(const QMouseEvent& press);
  bool HandOverKey(QEvent& event);

  Weak<TWinControl> owner_control_;
  std::unique_ptr<Hook> hook_;
  decltype(WindowProc) owner_window_proc_;
};

}  // namespace pelmora
