// Forms. A form is made in steps, because the set-up of a base calls virtual functions:
//
//   1. the C++ constructor, which sets members only;
//   2. the form files of its classes, base first;
//   3. Construct, each override calling its base first, then OnCreate;
//   4. OnShow, once: from EnsureShown, which Show and ShowModal call, and an opener calls for a form it keeps unseen.
//
// Create does steps 1 to 3. Free mirrors them: OnDestroy, Destruct, the components, the C++ destructor.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/modal_result.h"

class QEventLoop;

namespace pelmora {

class TMainMenu;

/// A child (fsMDIChild) is shown as a tab of the application's TWindowTabs; fsMDIForm marks the frame around them.
PELMORA_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
PELMORA_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize);
PELMORA_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
PELMORA_ENUM(TPosition, poDesigned, poScreenCenter, poMainFormCenter);
PELMORA_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize);
using TBorderIcons = EnumSet<TBorderIcon>;

using TCloseEvent = Event<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = Event<void(TObject* sender, bool& can_close)>;

/// Width and Height are those of the inside, without the window's frame.
class TForm : public TWinControl {
  PELMORA_CLASS(TForm, TWinControl);

 public:
  TForm();
  ~TForm() override;

  /// Step 4, unless it has been done.
  void EnsureShown();
  /// Shows the form and brings it to the front.
  void Show();
  void SetVisible(bool visible) override;
  /// Shows the form until it has a modal result, and answers that. Whatever OnClose says, the caller frees it.
  int ShowModal();
  bool IsModal() const { return modal_; }
  /// Selects its tab, or raises its window.
  void BringToFront();

  /// Asks CloseQuery and OnClose, then hides or releases the form; a child is released unless OnClose says otherwise.
  /// A modal form gets the result mrCancel instead. Closing the main form ends the application.
  void Close();
  /// Close, from the event loop.
  void PostClose();
  virtual bool CloseQuery();
  /// Hides the form and has its owner free it once no handler is running any more.
  void Release();
  bool IsReleased() const { return released_; }

  int ModalResult() const { return modal_result_; }
  /// Anything but mrNone ends ShowModal once the running handler has returned, if CloseQuery and OnClose agree.
  void SetModalResult(int result);
  /// For whoever runs a modal form: acts on its modal result, and answers whether the form is done.
  bool FinishModal();

  TWinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TWinControl* control);
  /// Runs the action or menu item that has this shortcut. False when there is none that is enabled.
  virtual bool IsShortCut(int key, TShiftState shift);

  /// The form's key events see each key before the focused control does.
  PLAIN_PROPERTY(bool, KeyPreview, false);
  PLAIN_PROPERTY(TPosition, Position, poMainFormCenter);
  NOTIFYING_PROPERTY(TFormStyle, FormStyle, WindowStyleChanged, fsNormal);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, WindowStyleChanged, bsSizeable);
  NOTIFYING_PROPERTY(TBorderIcons, BorderIcons, WindowStyleChanged, biSystemMenu, biMinimize, biMaximize);
  NOTIFYING_PROPERTY(TWindowState, WindowState, WindowStateChanged, wsNormal);
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

  bool AcceptsControls() const override { return true; }
  std::vector<TComponent*> NestedComponents() const override;

 protected:
  virtual void Construct() {}
  /// Each override calls its base last. Runs only when Construct has returned.
  virtual void Destruct() {}
  virtual void DoShow();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

  void AfterConstruction() final;
  void BeforeDestruction() override;
  void CaptionChanged() override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;
  QRect AlignArea() const override;

 private:
  friend class EventRouter;
  friend class ModalPresenter;
  friend class TApplication;
  friend class TControl;
  friend class TWinControl;
  friend class TWindowTabs;

  void WindowStyleChanged();
  void WindowStateChanged();
  void PrepareWindow();
  void ShowWindow();
  void HideWindow();
  void FocusFirstControl();
  void MoveFocusTo(TWinControl* control);
  void GiveKeyboardToActiveControl();
  bool DialogKey(int key, TShiftState shift);

  Weak<TWinControl> active_control_;
  /// The innermost control whose DoEnter has run.
  Weak<TWinControl> entered_;
  Weak<TMainMenu> menu_;
  QEventLoop* modal_loop_ = nullptr;
  int modal_result_ = mrNone;
  int focus_moves_ = 0;
  bool constructed_ = false;
  bool shown_ = false;
  bool placed_ = false;
  bool modal_ = false;
  bool modal_done_ = false;
  bool released_ = false;
};

}  // namespace pelmora
