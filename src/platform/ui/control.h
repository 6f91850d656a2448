// Controls: components that are seen. Each is shown by one QWidget, whose events arrive in the virtual functions
// below, inside the error boundary. A subclass hands its widget to the constructor and does not subclass it.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/font.h"
#include "platform/ui/input.h"

namespace pelmora {

class TAction;
class TForm;
class TPopupMenu;
class TWinControl;
struct ActionState;

/// Siblings with the same Align are stacked from the edge inwards: by position when one is given, else in the order
/// in which they came.
PELMORA_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient);
PELMORA_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom);
using TAnchors = EnumSet<TAnchorKind>;
PELMORA_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);
PELMORA_ENUM(TBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);
PELMORA_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);
PELMORA_ENUM(TDragMode, dmManual, dmAutomatic);
PELMORA_ENUM(TCursor, crDefault, crArrow, crCross, crIBeam, crSizeAll, crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE,
             crHourGlass, crDrag, crNoDrop, crHSplit, crVSplit, crHandPoint);

Qt::Alignment ToQtAlignment(TAlignment alignment);
Qt::CursorShape ToQtCursor(TCursor cursor);

class TControl : public TComponent {
  PELMORA_CLASS(TControl, TComponent);

 public:
  /// On a plain widget, drawn by Paint.
  TControl();
  explicit TControl(std::unique_ptr<QWidget> widget);
  ~TControl() override;

  QWidget* Widget() const { return widget_; }
  /// What Paint draws on and mouse positions count from: the viewport of a scroll area, else the widget.
  QWidget* Surface() const;
  /// The control that this widget shows or is an inner part of.
  static TControl* FromWidget(const QWidget* widget);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  /// The nearest form that this control is, or lies in.
  TForm* ParentForm() const;
  void BringToFront();
  void SendToBack();

  int Left() const { return bounds_.x(); }
  int Top() const { return bounds_.y(); }
  int Width() const { return bounds_.width(); }
  int Height() const { return bounds_.height(); }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  const QRect& BoundsRect() const { return bounds_; }
  void SetBoundsRect(const QRect& bounds);
  void SetBounds(int left, int top, int width, int height) { SetBoundsRect({left, top, width, height}); }
  void SetSize(int width, int height);
  /// The surface's rectangle, from (0, 0).
  QRect ClientRect() const;
  int ClientWidth() const { return ClientRect().width(); }
  int ClientHeight() const { return ClientRect().height(); }
  QPoint ClientToScreen(QPoint point) const;
  QPoint ScreenToClient(QPoint point) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  /// Distances count from the parent's size as its form file gives it, or else as it is when the control is placed.
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);

  /// The control's own flag.
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  /// Whether it is on the screen.
  bool Showing() const { return widget_->isVisible(); }
  /// The control's own flag.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  /// Published by the classes that show it. "&" marks the accelerator.
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  NOTIFYING_PROPERTY(TColor, Color, ColorChanged, clDefault);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  NOTIFYING_PROPERTY(TCursor, Cursor, CursorChanged, crDefault);
  PLAIN_PROPERTY(QString, Hint);
  /// Forms also keep data in hints, so a hint shows only when this is set here or in a parent. Buttons set it.
  PLAIN_PROPERTY(bool, ShowHint, false);
  PLAIN_PROPERTY(int, HelpContext, 0);
  PLAIN_PROPERTY(TDragMode, DragMode, dmManual);
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* menu);
  /// The control takes the action's caption, hint and state, follows their changes, and runs it when clicked.
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);

  void Invalidate() { Surface()->update(); }
  void Repaint() { Surface()->repaint(); }

  /// Starts dragging this control, at once or when the held mouse has moved a little.
  void BeginDrag(bool immediate);
  void EndDrag(bool drop);
  bool Dragging() const;

  /// The size that shows the whole caption; nothing for a control without one.
  virtual std::optional<QSize> CaptionSize() const { return std::nullopt; }
  /// Alt and the letter marked in the caption were pressed. False when the control has no use for that.
  virtual bool Accelerate() { return false; }

  // Each raises its event; an override calls its base to keep that.
  /// OnClick when it is assigned, else the action.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  /// `delta` is 120 a notch, positive away from the user. True when it was used.
  virtual bool DoMouseWheel(TShiftState shift, int delta, QPoint position);
  /// OnContextPopup, then the popup menu. When it stays unhandled, DefaultContextMenu and then the parent are next.
  virtual void DoContextPopup(QPoint position, bool& handled);
  virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoEndDrag(TObject* target, int x, int y);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TContextPopupEvent OnContextPopup;
  TNotifyEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  /// Lets another object see the events of the widget and its inner parts first; true swallows one.
  std::function<bool(QWidget& receiver, QEvent& event)> WindowProc;

  bool IsDesigning() const override;
  void NestIn(TComponent& parent) override;
  void SetNestedIndex(int index) override;

 protected:
  /// Draws on the surface, over what the widget drew itself. The painter has the control's font and text colour.
  virtual void Paint(QPainter& /*painter*/) {}
  /// Sees every event of the widget and its inner parts, after WindowProc; true swallows it.
  virtual bool WidgetEvent(QWidget& /*receiver*/, QEvent& /*event*/) { return false; }
  /// The size of the control or of its surface has changed.
  virtual void Resize();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  /// The control's own context menu, when it has no PopupMenu and no handler took the click.
  virtual void DefaultContextMenu(QPoint /*position*/, bool& /*handled*/) {}
  /// The hint for a point of the surface; empty for none.
  virtual QString HintAt(QPoint position) const;

  virtual void CaptionChanged() { Invalidate(); }
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void EnabledChanged() {}
  virtual void VisibleChanged() {}
  virtual void ParentChanged() {}
  /// Takes over what differs between the action now and `before`, which is how a new action would be.
  virtual void ActionChanged(const TAction& action, const ActionState& before);

  /// A press and release of the left button calls Click, unless the class turns this off to call it itself.
  void SetClicksByMouse(bool clicks) { clicks_by_mouse_ = clicks; }
  /// Makes a control without a parent a window of its own, hidden for now; its bounds are then the screen's.
  void MakeWindow(Qt::WindowFlags flags);

  /// Runs `handler`, without arguments and inside the error boundary, on a signal while this control lives.
  template <class Sender, class Signal>
  void Connect(Sender* sender, Signal signal, std::function<void()> handler) {
    QObject::connect(sender, signal, widget_, WhileAlive(std::move(handler)));
  }

  void BeginReading() override;
  void EndReading() override;
  void Loaded() override;

 private:
  friend class EventRouter;
  friend class TForm;
  friend class TWinControl;

  struct AnchorBase {
    QRect bounds;
    QSize parent_size;
  };

  std::function<void()> WhileAlive(std::function<void()> handler);
  void CursorChanged();
  void Request(const QRect& bounds);
  void Place(const QRect& bounds);
  void RememberAnchors();
  void UpdateShowing();
  void GiveUpFocus();
  QRect AnchoredBounds() const;
  virtual void LayOutChildren() {}

  QPointer<QWidget> widget_;
  TWinControl* parent_ = nullptr;
  QRect bounds_{0, 0, 100, 26};
  QSize written_size_;
  AnchorBase anchor_base_;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  QString caption_;
  TFont font_;
  Weak<TPopupMenu> popup_menu_;
  Weak<TAction> action_;
  bool visible_ = true;
  bool enabled_ = true;
  bool is_window_ = false;
  bool clicks_by_mouse_ = true;
  bool left_given_ = false;
  bool top_given_ = false;
  bool was_read_ = false;
  bool restack_ = false;
  bool reading_ = false;
  bool placing_ = false;
};

/// A control that only paints.
class TGraphicControl : public TControl {
  PELMORA_CLASS(TGraphicControl, TControl);

 public:
  using TControl::TControl;
};

/// A control that can hold others and take the focus.
class TWinControl : public TControl {
  PELMORA_CLASS(TWinControl, TControl);

 public:
  TWinControl();
  /// It is a tab stop when the widget takes the focus by Tab.
  explicit TWinControl(std::unique_ptr<QWidget> widget);
  ~TWinControl() override;

  /// From back to front.
  const std::vector<TControl*>& Controls() const { return controls_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  /// Whether `control` is this one or lies in it, however deep.
  bool ContainsControl(const TControl* control) const;
  /// The frontmost visible child at a point of the client area.
  TControl* ControlAtPos(QPoint position) const;
  /// Whether a designer may drop controls into it.
  virtual bool AcceptsControls() const { return false; }
  /// The widget that the children's widgets lie in.
  virtual QWidget* ClientWidget() const { return Surface(); }
  /// A mark that forms set on a control whose value has yet to be saved. The platform does not read it.
  PLAIN_PROPERTY(int, SavePending, 0);
  /// Sends the message to each child until one answers a number other than 0.
  void Broadcast(TMessage& message);

  void DisableAlign() { ++align_locks_; }
  void EnableAlign();
  void Realign();

  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);
  /// The place among the parent's windowed children; by default the order in which they came.
  int TabOrder() const;
  void SetTabOrder(int order);
  /// All windowed controls in this one, however deep, in tab order.
  std::vector<TWinControl*> TabOrderList() const;
  /// The next control in TabOrderList that can take the focus, going round; null when there is none.
  TWinControl* FindNextControl(const TWinControl* current, bool forward, bool tab_stops_only = true,
                               bool children_only = false) const;
  /// Moves the focus there.
  void SelectNext(const TWinControl* current, bool forward = true, bool tab_stops_only = true);

  /// Visible and enabled, and so are its parents up to the form.
  bool CanFocus() const;
  /// Whether it is its form's active control. That holds in an unseen form too.
  bool Focused() const;
  /// Whether it, or a control in it, is Focused.
  bool ContainsFocus() const;
  /// Raises the exit and enter events at once. Does nothing unless CanFocus.
  virtual void SetFocus();

  /// The one path of typed text, from keys and from the input method alike: each character goes to the form's key
  /// preview, to KeyPress and then to InsertTyped. When a handler moves the focus, the rest of the text follows it.
  void TypeText(const QString& text);
  /// Has the input method deliver what is still being composed.
  void CommitPendingInput();

  // Each raises its event; an override calls its base to keep that. A key that is left goes on to the widget.
  virtual void KeyDown(int& key, TShiftState shift);
  virtual void KeyUp(int& key, TShiftState shift);
  virtual void KeyPress(QChar& key);
  /// The focus came into this control or one in it from elsewhere in the form, or went there.
  virtual void DoEnter();
  virtual void DoExit();
  /// True keeps a key for KeyDown that shortcuts, Tab or the default and cancel buttons would take. The parents of
  /// the focused control are asked too.
  virtual bool WantsKey(int /*key*/, TShiftState /*shift*/) const { return false; }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  std::vector<TComponent*> NestedComponents() const override;

 protected:
  /// Puts a printable character that passed KeyPress into the control. False leaves the key to the widget.
  virtual bool InsertTyped(QChar /*character*/) { return false; }
  /// A key that KeyDown and KeyPress have left, just before the widget gets it.
  virtual void DefaultKeyDown(int& /*key*/, TShiftState /*shift*/) {}
  /// The widget gained or lost the keyboard, also to another window.
  virtual void FocusChanged(bool /*focused*/) {}
  /// The part of the client area that aligned children share.
  virtual QRect AlignArea() const;
  /// Places the children; an override may place them in its own way.
  virtual void AlignControls();
  /// A child came, went or changed its place in the order.
  virtual void ControlsChanged() {}

  /// Frees the children, except forms and those without an owner.
  void BeforeDestruction() override;
  void Loaded() override;

 private:
  friend class EventRouter;
  friend class TControl;
  friend class TForm;

  void LayOutChildren() override { Realign(); }
  void Insert(TControl& control);
  void Remove(TControl& control);
  void MoveChild(TControl& control, int index);
  void Restack();
  std::vector<TWinControl*> TabChildren() const;
  bool TypeCharacter(QChar character);

  std::vector<TControl*> controls_;
  std::vector<TControl*> stack_;
  std::vector<TWinControl*> tab_list_;
  int written_tab_order_ = -1;
  int align_locks_ = 0;
  bool aligning_ = false;
  bool align_again_ = false;
  bool tab_stop_ = false;
};

/// A windowed control that paints itself.
class TCustomControl : public TWinControl {
  PELMORA_CLASS(TCustomControl, TWinControl);

 public:
  using TWinControl::TWinControl;
};

}  // namespace pelmora
