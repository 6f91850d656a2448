/*
 * Keeps a control's own state (bounds, visibility, enabling, caption, colours, action) and pushes
 * it to the QWidget that shows it. Size and position setters funnel into Request, which has Place
 * store the bounds and move the widget, records them as the base for anchoring, and then lets the
 * parent realign. While a form file is read that realigning waits for EndReading, and sizes from
 * the file are noted so that children's anchors count from them. Calls that may run event handlers
 * can end with the control freed, so code that goes on afterwards checks a Weak reference first.
 */
#include "platform/ui/control.h"

#include <QAbstractScrollArea>
#include <QApplication>

#include "platform/core/scope_guards.h"
#include "platform/ui/action.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

QHash<const QWidget*, TControl*>& ControlsByWidget() {
  static QHash<const QWidget*, TControl*> controls;
  return controls;
}

/// Moves and stretches one axis by what the parent has grown.
void FollowAnchors(bool near_side, bool far_side, int growth, int& start, int& length) {
  // With growth 40, both sides anchored adds 40 to the length, the far side alone moves the start
  // by 40, neither moves it by 20, and the near side alone changes nothing.
  if (near_side && far_side) {
    length += growth;
  } else if (!near_side) {
    start += far_side ? growth : growth / 2;
  }
}

}  // namespace

Qt::Alignment ToQtAlignment(TAlignment alignment) {
  return alignment == taCenter ? Qt::AlignHCenter : alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
  // Indexed by the enum value, so the order and number of entries must match TCursor.
  static constexpr Qt::CursorShape kShapes[] = {
      Qt::ArrowCursor,     Qt::ArrowCursor,     Qt::CrossCursor,     Qt::IBeamCursor,   Qt::SizeAllCursor,
      Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::WaitCursor,
      Qt::DragMoveCursor,  Qt::ForbiddenCursor, Qt::SplitHCursor,    Qt::SplitVCursor,  Qt::PointingHandCursor};
  return kShapes[cursor];
}

PELMORA_PUBLISH(TControl) {
  PROPERTY(Left);
  PROPERTY(Top);
  PROPERTY(Width);
  PROPERTY(Height);
  PROPERTY(Align);
  PROPERTY(Anchors);
  PROPERTY(Color);
  PROPERTY(Cursor);
  PROPERTY(DragMode);
  PROPERTY(Enabled);
  PART(Font);
  PROPERTY(HelpContext);
  PROPERTY(Hint);
  PROPERTY(PopupMenu);
  PROPERTY(ShowHint);
  PROPERTY(Visible);
  EVENT(OnClick);
  EVENT(OnContextPopup);
  EVENT(OnDblClick);
  EVENT(OnDragDrop);
  EVENT(OnDragOver);
  EVENT(OnEndDrag);
  EVENT(OnMouseDown);
  EVENT(OnMouseMove);
  EVENT(OnMouseUp);
  EVENT(OnMouseWheelDown);
  EVENT(OnMouseWheelUp);
  EVENT(OnResize);
  EVENT(OnStartDrag);
}

PELMORA_PUBLISH(TGraphicControl) {}

TControl::TControl() : TControl(std::make_unique<QWidget>()) {}

// The control owns the widget from here on, but through a QPointer, which turns null if Qt deletes
// the widget first.
TControl::TControl(std::unique_ptr<QWidget> widget) : widget_(widget.release()) {
  widget_->setGeometry(bounds_);
  ControlsByWidget().insert(widget_, this);
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  CutLifeline();
  // Searched by value, not by key, because widget_ may already be null and the stale entry must
  // still go.
  ControlsByWidget().removeIf([this](const auto& entry) { return entry.value() == this; });
  if (parent_) parent_->Remove(*this);
  if (!widget_) return;
  // Qt may be in the middle of delivering an event to the widget.
  if (!HandlerScope::IsAnyOpen()) {
    delete widget_;
    return;
  }
  // Deletion waits until no handler is running. The captured QPointer makes it a harmless delete
  // of null if Qt has destroyed the widget by then.
  widget_->hide();
  RunWhenIdle([widget = widget_] { delete widget; });
}

QWidget* TControl::Surface() const {
  const auto* area = qobject_cast<QAbstractScrollArea*>(widget_);
  return area ? area->viewport() : widget_.data();
}

TControl* TControl::FromWidget(const QWidget* widget) {
  // The climb ends at a window, so a dialog whose parent widget belongs to a control is not taken
  // for a part of that control.
  for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
    if (TControl* control = ControlsByWidget().value(widget)) return control;
  return nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Walking up from the new parent finds a cycle before anything has been changed.
  for (const TControl* above = parent; above; above = above->parent_)
    if (above == this) throw Exception("A control cannot lie in itself");
  if (parent_) {
    // Must come before Remove, since the heir to the focus is looked for among the old parents.
    GiveUpFocus();
    parent_->Remove(*this);
  }
  widget_->setParent(parent ? parent->ClientWidget() : nullptr);
  // Qt's setParent hides the widget and may move it, so the bounds are applied again here and
  // UpdateShowing restores the visibility below.
  widget_->setGeometry(bounds_);
  if (parent) parent->Insert(*this);
  UpdateShowing();
  ParentChanged();
}

TForm* TControl::ParentForm() const {
  for (const TControl* control = this; control; control = control->parent_)
    if (const auto* form = dynamic_cast<const TForm*>(control)) return const_cast<TForm*>(form);
  return nullptr;
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveChild(*this, parent_->ControlCount());
  widget_->raise();
}

void TControl::SendToBack() { SetNestedIndex(0); }

void TControl::NestIn(TComponent& parent) {
  auto* container = dynamic_cast<TWinControl*>(&parent);
  if (!container) throw EPropertyError(QString("a %1 cannot hold controls").arg(parent.ClassName()));
  SetParent(container);
}

void TControl::SetNestedIndex(int index) {
  if (parent_) parent_->MoveChild(*this, index);
}

void TControl::SetLeft(int left) {
  // Marks the position as given even when the value is the same: setting Left to 0 on a control
  // already at 0 still gets past the early return in Request.
  left_given_ = restack_ = true;
  Request({left, Top(), Width(), Height()});
}

void TControl::SetTop(int top) {
  top_given_ = restack_ = true;
  Request({Left(), top, Width(), Height()});
}

void TControl::SetWidth(int width) {
  // Kept apart from bounds_, which alignment may change before the children's anchors are
  // recorded.
  if (reading_) written_size_.setWidth(width);
  SetSize(width, Height());
}

void TControl::SetHeight(int height) {
  if (reading_) written_size_.setHeight(height);
  SetSize(Width(), height);
}

void TControl::SetSize(int width, int height) { Request({Left(), Top(), width, height}); }

void TControl::SetBoundsRect(const QRect& bounds) {
  // Only a real move counts as giving a position; a call that just changes the size leaves the
  // stacking order alone.
  if (bounds.topLeft() != bounds_.topLeft()) left_given_ = top_given_ = restack_ = true;
  Request(bounds);
}

void TControl::Request(const QRect& bounds) {
  if (bounds == bounds_ && !restack_) return;
  Place(bounds);
  // Follows Place so that the base holds the bounds as clamped there.
  RememberAnchors();
  if (parent_ && !reading_) parent_->Realign();
}

void TControl::Place(const QRect& wanted) {
  // Negative sizes become 0, so a request for 50 by -3 gives 50 by 0.
  const QRect bounds(wanted.topLeft(), wanted.size().expandedTo({0, 0}));
  const QSize old_size = bounds_.size();
  // Stored before the widget is touched, so whatever runs during the resize already reads the new
  // bounds.
  if (std::exchange(bounds_, bounds) == bounds) return;
  {
    const ScopedValue placing(placing_, true);
    // Equal minimum and maximum mean a window of fixed size, which would hold setGeometry to the
    // old size unless the limits move first.
    if (widget_->isWindow() && widget_->minimumSize() == widget_->maximumSize()) widget_->setFixedSize(bounds.size());
    if (widget_->geometry() != bounds) widget_->setGeometry(bounds);
    // A mere move ends here: children are placed relative to this control, and no resize event is
    // due.
    if (bounds.size() == old_size) return;
    // Qt tells a hidden widget of its size only when it is shown, but the viewport must be right before.
    if (!widget_->isVisible() && Surface() != widget_) {
      QResizeEvent event(bounds.size(), old_size);
      QApplication::sendEvent(widget_, &event);
    }
  }
  LayOutChildren();
  Resize();
}

void TControl::RememberAnchors() {
  if (!parent_) return;
  QSize size = parent_->bounds_.size();
  // On the first read, distances count from the parent's size in the file. If the file says 400
  // wide but alignment has already made the parent 500, a right-anchored child written at left 300
  // belongs at 400. An unset written size is -1 and leaves the actual size in use.
  if (reading_ && !was_read_) {
    if (parent_->written_size_.width() >= 0) size.setWidth(parent_->written_size_.width());
    if (parent_->written_size_.height() >= 0) size.setHeight(parent_->written_size_.height());
  }
  anchor_base_ = {bounds_, size};
}

QRect TControl::AnchoredBounds() const {
  if (anchors_ == TAnchors{akLeft, akTop}) return bounds_;
  // Works from the remembered base, not from the current bounds, so halved growth does not add up
  // rounding errors and shrinking the parent is undone when it grows back. Anchors other than left
  // and top need a parent here.
  const QSize growth = parent_->bounds_.size() - anchor_base_.parent_size;
  int left, top, width, height;
  anchor_base_.bounds.getRect(&left, &top, &width, &height);
  FollowAnchors(anchors_.Has(akLeft), anchors_.Has(akRight), growth.width(), left, width);
  FollowAnchors(anchors_.Has(akTop), anchors_.Has(akBottom), growth.height(), top, height);
  return {left, top, width, height};
}

QRect TControl::ClientRect() const { return Surface()->rect(); }
QPoint TControl::ClientToScreen(QPoint point) const { return Surface()->mapToGlobal(point); }
QPoint TControl::ScreenToClient(QPoint point) const { return Surface()->mapFromGlobal(point); }

void TControl::SetAlign(TAlign align) {
  if (std::exchange(align_, align) == align) return;
  // The bounds stay the same, so without this flag Request would return before realigning the
  // parent.
  restack_ = true;
  Request(bounds_);
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  // Takes the present placement as the new base, so changing the anchors does not itself move the
  // control.
  RememberAnchors();
}

void TControl::BeginReading() {
  reading_ = true;
  written_size_ = {};
}

void TControl::EndReading() {
  // Runs while reading_ is still set and was_read_ is not, the one state in which RememberAnchors
  // uses the parent's written size. It also covers a control whose bounds the file does not
  // mention.
  if (!was_read_) RememberAnchors();
  reading_ = false;
  was_read_ = true;
  if (parent_) parent_->Realign();
}

void TControl::Loaded() {
  written_size_ = {};
  // Resize raises nothing while loading, so an assigned handler is given a call here.
  if (OnResize) Resize();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Giving up the focus may run exit handlers, and one of them may free this control.
  const Weak self(this);
  visible_ = visible;
  if (!visible) GiveUpFocus();
  if (!self) return;
  // Realigned before it is shown, so that it appears in its final place.
  if (parent_ && !reading_) parent_->Realign();
  UpdateShowing();
  VisibleChanged();
}

// A widget without a parent would open as a window of its own, so it stays hidden unless
// MakeWindow was called.
void TControl::UpdateShowing() { widget_->setVisible(visible_ && (parent_ || is_window_)); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  const Weak self(this);
  enabled_ = enabled;
  if (!enabled) GiveUpFocus();
  if (!self) return;
  widget_->setEnabled(enabled_);
  EnabledChanged();
}

// Left to itself, Qt would pick some other widget and so set off that control's enter event.
void TControl::GiveUpFocus() {
  const auto* windowed = dynamic_cast<TWinControl*>(this);
  TForm* form = ParentForm();
  // Past this check parent_ cannot be null, because the form was found further up the chain.
  if (!windowed || !form || form == this || form->IsLoading() || !windowed->ContainsFocus()) return;
  TWinControl* heir = parent_;
  while (heir != form && !(heir->TabStop() && heir->CanFocus())) heir = heir->parent_;
  // The nearest parent that is a tab stop and can take the focus inherits it; when the search
  // reaches the form, no control is active.
  form->MoveFocusTo(heir == form ? nullptr : heir);
}

void TControl::MakeWindow(Qt::WindowFlags flags) {
  is_window_ = true;
  // Set directly because setWindowFlags hides the widget anyway; a later SetVisible(true) then
  // counts as a change and shows it.
  visible_ = false;
  widget_->setWindowFlags(flags);
}

void TControl::SetCaption(const QString& caption) {
  if (std::exchange(caption_, caption) != caption) CaptionChanged();
}

void TControl::ColorChanged() {
  // Starts empty on each call, so going back to clDefault drops the earlier colour and roles not
  // set here are inherited.
  QPalette palette;
  const bool colored = Color() != clDefault && Color() != clNone;
  if (colored) palette.setColor(Surface()->backgroundRole(), ToQColor(Color()));
  if (font_.Color() != clDefault) {
    // The disabled group is left out, so a disabled control keeps its usual greyed text.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(group, role, font_.TextColor());
  }
  widget_->setPalette(palette);
  if (Surface() == widget_) widget_->setAutoFillBackground(colored);
  Invalidate();
}

void TControl::FontChanged() {
  widget_->setFont(font_.ToQFont());
  // The text colour lives in the palette, so it must be rebuilt too. The qualified call does not
  // reach a subclass's ColorChanged.
  TControl::ColorChanged();
}

void TControl::CursorChanged() {
  // Unsetting lets the parent's cursor show through, which setting an arrow would not.
  Cursor() == crDefault ? Surface()->unsetCursor() : Surface()->setCursor(ToQtCursor(Cursor()));
}

void TControl::SetPopupMenu(TPopupMenu* menu) { popup_menu_ = menu; }

void TControl::SetAction(TAction* action) {
  if (action_) action_->RemoveUser(*this);
  action_ = action;
  if (!action) return;
  // What a form file says of the control itself wins over its action.
  if (!IsLoading()) ActionChanged(*action, {caption_, Hint(), enabled_, visible_, action->Checked()});
  action->AddUser(*this, [this](const ActionState& before) { ActionChanged(*action_, before); });
}

void TControl::ActionChanged(const TAction& action, const ActionState& before) {
  // A text follows only while it equals the action's old one: when "Save" becomes "Store", a
  // button reading "Save" changes and one reading "Save now" does not.
  if (caption_ == before.caption) SetCaption(action.Caption());
  if (Hint() == before.hint) SetHint(action.Hint());
  // Compares the action with its own past, so a control disabled by hand stays so until the
  // action's flag changes.
  if (action.Enabled() != before.enabled) SetEnabled(action.Enabled());
  if (action.Visible() != before.visible) SetVisible(action.Visible());
}

bool TControl::IsDesigning() const { return Inherited::IsDesigning() || (parent_ && parent_->IsDesigning()); }

QString TControl::HintAt(QPoint) const {
  for (const TControl* control = this; control; control = control->parent_)
    if (control->ShowHint()) return Hint();
  return {};
}

std::function<void()> TControl::WhileAlive(std::function<void()> handler) {
  return [self = Weak(this), handler = std::move(handler)] {
    if (self && !self->IsDestroying()) Guarded(handler);
  };
}

void TControl::Resize() {
  if (!IsLoading() && !IsDestroying()) OnResize(this);
}

void TControl::Click() {
  // An assigned OnClick replaces the action, so a handler that wants both has to execute the
  // action itself.
  if (OnClick || !action_) return OnClick(this);
  action_->Execute();
}

void TControl::DblClick() { OnDblClick(this); }
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }
void TControl::DragDrop(TObject* source, int x, int y) { OnDragDrop(this, source, x, y); }
void TControl::DoEndDrag(TObject* target, int x, int y) { OnEndDrag(this, target, x, y); }

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  // A handler that leaves accept alone thereby accepts the drag; without a handler it is refused.
  accept = static_cast<bool>(OnDragOver);
  OnDragOver(this, source, x, y, state, accept);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, QPoint position) {
  bool handled = false;
  (delta > 0 ? OnMouseWheelUp : OnMouseWheelDown)(this, shift, position, handled);
  return handled;
}

void TControl::DoContextPopup(QPoint position, bool& handled) {
  const Weak self(this);
  OnContextPopup(this, position, handled);
  // The handler may have freed this control, so self is tested before any member is read.
  if (handled || !self || !popup_menu_ || !popup_menu_->AutoPopup()) return;
  handled = true;
  // Set before the menu opens, so that its handlers can tell which control it was opened for.
  popup_menu_->SetPopupComponent(this);
  popup_menu_->Popup(ClientToScreen(position));
}

}  // namespace pelmora
