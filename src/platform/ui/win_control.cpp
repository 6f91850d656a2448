/*
 * Gives a control its children: it keeps them, lays them out, orders them for the Tab key and
 * passes on focus and typed text. controls_ holds every child, tab_list_ the windowed ones, and
 * stack_ the aligned ones in the order in which they take their place. Insert and Remove ask for a
 * new layout through Realign, which folds nested requests into a few rounds of AlignControls.
 * Handlers may free controls on the way, so the loops that place, broadcast and free walk weak
 * snapshots. Within a form, focus is the form's ActiveControl.
 */
#include <QGuiApplication>
#include <QInputMethod>

#include "platform/core/scope_guards.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/list_support.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Resize handlers may move controls, which calls for another round; two that undo each other must not hang.
constexpr int kMaxAlignRounds = 4;

/// Whether `a` lies nearer than `b` to the edge that both are aligned to.
bool IsFurtherOut(const TControl& a, const TControl& b) {
  switch (a.Align()) {
    case alTop: return a.Top() < b.Top();
    case alBottom: return a.Top() > b.Top();
    case alLeft: return a.Left() < b.Left();
    case alRight: return a.Left() > b.Left();
    default: return false;
  }
}

/// Cuts the control's place off `rest`.
QRect TakePlace(const TControl& control, QRect& rest) {
  const QRect all = rest;
  switch (control.Align()) {
    case alTop:
      // setTop leaves the bottom edge where it is, so the rest shrinks instead of moving.
      rest.setTop(all.top() + control.Height());
      return {all.left(), all.top(), all.width(), control.Height()};
    case alBottom:
      rest.setBottom(all.bottom() - control.Height());
      // QRect's bottom is its last pixel: in a rest 100 high from 0, a control of 20 moves the
      // bottom from 99 to 79 and starts at 80.
      return {all.left(), rest.bottom() + 1, all.width(), control.Height()};
    case alLeft:
      rest.setLeft(all.left() + control.Width());
      return {all.left(), all.top(), control.Width(), all.height()};
    case alRight:
      rest.setRight(all.right() - control.Width());
      return {rest.right() + 1, all.top(), control.Width(), all.height()};
    // A client control gets all that is left and cuts nothing off, so several of them lie over one
    // another.
    default: return all;
  }
}

// A control freed during the loop shows up as null, and changes to the list itself do not disturb
// the walk.
std::vector<Weak<TControl>> Snapshot(const std::vector<TControl*>& controls) {
  return {controls.begin(), controls.end()};
}

bool IsForm(const TControl* control) { return dynamic_cast<const TForm*>(control) != nullptr; }

}  // namespace

PELMORA_PUBLISH(TWinControl) {
  PROPERTY(TabOrder);
  PROPERTY(TabStop);
  EVENT(OnEnter);
  EVENT(OnExit);
  EVENT(OnKeyDown);
  EVENT(OnKeyPress);
  EVENT(OnKeyUp);
}

PELMORA_PUBLISH(TCustomControl) {}

TWinControl::TWinControl() : TWinControl(std::make_unique<QWidget>()) {}

TWinControl::TWinControl(std::unique_ptr<QWidget> widget) : TControl(std::move(widget)) {
  // The start value follows the widget's own focus policy; a plain QWidget has none and so is no
  // tab stop.
  tab_stop_ = Widget()->focusPolicy() & Qt::TabFocus;
}

// Children still here are detached and not deleted. The raised lock keeps Realign from laying out
// a control that is going away.
TWinControl::~TWinControl() {
  ++align_locks_;
  while (!controls_.empty()) {
    TControl* child = controls_.back();
    Remove(*child);
    // Qt deletes child widgets along with their parent, but this one belongs to its control and
    // must be taken off first.
    child->Widget()->setParent(nullptr);
  }
  if (Parent()) Parent()->Remove(*this);
}

void TWinControl::BeforeDestruction() {
  GiveUpFocus();
  ++align_locks_;
  // Freeing one child may free others, hence the weak copies. Children without an owner, and
  // forms, are left for the destructor to detach.
  for (const Weak<TControl>& child : Snapshot(controls_))
    if (child && child->Owner() && !IsForm(child)) child->Free();
}

void TWinControl::Insert(TControl& control) {
  control.parent_ = this;
  // Only marks the control; Restack finds its place in stack_ at the next layout.
  control.restack_ = true;
  control.RememberAnchors();
  controls_.push_back(&control);
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) tab_list_.push_back(windowed);
  ControlsChanged();
  Realign();
}

void TWinControl::Remove(TControl& control) {
  control.parent_ = nullptr;
  std::erase(controls_, &control);
  std::erase(stack_, &control);
  std::erase(tab_list_, &control);
  if (IsDestroying()) return;
  ControlsChanged();
  Realign();
}

void TWinControl::MoveChild(TControl& control, int index) {
  MoveWithin(controls_, IndexIn(controls_, &control), index);
  // Raising each child in list order leaves the last on top, so Qt's stacking agrees with
  // ControlAtPos, which searches from the back.
  for (TControl* child : controls_) child->Widget()->raise();
  ControlsChanged();
  Realign();
}

std::vector<TComponent*> TWinControl::NestedComponents() const { return {controls_.begin(), controls_.end()}; }

bool TWinControl::ContainsControl(const TControl* control) const {
  while (control && control != this) control = control->Parent();
  return control != nullptr;
}

TControl* TWinControl::ControlAtPos(QPoint position) const {
  for (TControl* child : controls_ | std::views::reverse)
    if (child->Visible() && child->BoundsRect().contains(position)) return child;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& message) {
  // The first child that leaves a result other than 0 ends the round; the children after it do not
  // see the message.
  for (const Weak<TControl>& child : Snapshot(controls_)) {
    if (child) child->WndProc(message);
    if (message.Result.Number() != 0) return;
  }
}

// Locks are counted, and only the last release lays out. That makes up for the requests that
// Realign dropped in the meantime.
void TWinControl::EnableAlign() {
  if (--align_locks_ == 0) Realign();
}

void TWinControl::Realign() {
  if (align_locks_ > 0 || IsDestroying()) return;
  align_again_ = true;
  // A call from within a layout only leaves its request in align_again_, and the outer loop picks
  // it up after the current round.
  if (aligning_) return;
  const ScopedValue aligning(aligning_, true);
  // The request is cleared before the round starts, so one made during the round counts for the
  // next. Without a new request the loop ends after one round.
  for (int round = 0; round < kMaxAlignRounds && std::exchange(align_again_, false); ++round) AlignControls();
}

QRect TWinControl::AlignArea() const { return ClientWidget()->rect(); }

void TWinControl::Restack() {
  for (TControl* control : controls_) {
    // While reading_ is set, the mark is kept, so the control is sorted in by a later layout.
    if (control->reading_ || !std::exchange(control->restack_, false)) continue;
    std::erase(stack_, control);
    if (control->Align() == alNone) continue;
    const bool upright = control->Align() == alTop || control->Align() == alBottom;
    const bool given = upright ? control->top_given_ : control->left_given_;
    // A control with a given position goes before the first of its alignment that lies further in:
    // with tops 0 and 30 in the stack, one at 10 lands between them. Without a given position
    // nothing matches and it goes to the end.
    const auto next = std::ranges::find_if(stack_, [&](const TControl* other) {
      return given && other->Align() == control->Align() && IsFurtherOut(*control, *other);
    });
    stack_.insert(next, control);
  }
}

void TWinControl::AlignControls() {
  Restack();
  QRect rest = AlignArea();
  const std::vector<Weak<TControl>> stack = Snapshot(stack_);
  // The order decides who gets the corners: top and bottom take the full width, left and right the
  // height between them, the client what remains.
  for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (const Weak<TControl>& control : stack) {
      if (!control || control->Align() != align || control->reading_) continue;
      // A hidden control gets the place it would have, and takes none.
      QRect left_over = rest;
      control->Place(TakePlace(*control, left_over));
      // Placing can run handlers that free or hide the control, so it is tested again before its
      // place is cut off.
      if (control && control->Visible()) rest = left_over;
    }
  }
  for (const Weak<TControl>& control : Snapshot(controls_))
    if (control && control->Align() == alNone && !control->reading_) control->Place(control->AnchoredBounds());
}

void TWinControl::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  // Switching off leaves the focus policy alone, so the widget can still take focus by other
  // means; FindNextControl heeds tab_stop_.
  if (tab_stop && Widget()->focusPolicy() == Qt::NoFocus) Widget()->setFocusPolicy(Qt::StrongFocus);
}

int TWinControl::TabOrder() const { return Parent() ? IndexIn(Parent()->TabChildren(), this) : -1; }

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  if (IsLoading()) {
    written_tab_order_ = order;  // Its siblings may not be there yet.
    return;
  }
  std::vector<TWinControl*>& list = Parent()->tab_list_;
  // Fixes the order now in effect in the list itself and then drops the numbers from the file. If
  // they stayed, TabChildren would move the numbered controls back.
  list = Parent()->TabChildren();
  for (TWinControl* sibling : list) sibling->written_tab_order_ = -1;
  MoveWithin(list, IndexIn(list, this), order);
}

/// Those that a file gave a number take that place; the others fill the gaps in the order in which they came.
std::vector<TWinControl*> TWinControl::TabChildren() const {
  std::vector<TWinControl*> list;
  std::vector<TWinControl*> numbered;
  for (TWinControl* child : tab_list_) (child->written_tab_order_ < 0 ? list : numbered).push_back(child);
  std::ranges::stable_sort(numbered, {}, &TWinControl::written_tab_order_);
  int next = 0;
  for (TWinControl* child : numbered) {
    // With A and B unnumbered, C at 0 and D at 5, C goes to the front, and D is cut to 3, the end.
    // Two controls with the same number stand one after the other, because next has moved on.
    next = std::min(std::max(next, child->written_tab_order_), int(list.size()));
    list.insert(list.begin() + next++, child);
  }
  return list;
}

void TWinControl::Loaded() {
  Inherited::Loaded();
  Realign();
}

std::vector<TWinControl*> TWinControl::TabOrderList() const {
  std::vector<TWinControl*> list;
  for (TWinControl* child : TabChildren()) {
    // A nested form keeps its own tab order, so it is left out with all that it holds.
    if (IsForm(child)) continue;
    list.push_back(child);
    std::ranges::copy(child->TabOrderList(), std::back_inserter(list));
  }
  return list;
}

TWinControl* TWinControl::FindNextControl(const TWinControl* current, bool forward, bool tab_stops_only,
                                          bool children_only) const {
  const std::vector<TWinControl*> list = TabOrderList();
  const int count = int(list.size());
  int index = IndexIn(list, current);
  // An unknown or null current starts where the first step lands on the first control going
  // forward and on the last going back.
  if (index < 0) index = forward ? count - 1 : 0;
  for (int step = 0; step < count; ++step) {
    // Going back adds count - 1, which keeps the index from turning negative. The last step comes
    // round to current itself, which is returned if nothing else fits.
    index = (index + (forward ? 1 : count - 1)) % count;
    TWinControl* candidate = list[index];
    if (candidate->CanFocus() && (!tab_stops_only || candidate->TabStop()) &&
        (!children_only || candidate->Parent() == this))
      return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(const TWinControl* current, bool forward, bool tab_stops_only) {
  // A search through tab stops covers nested controls too; one through all controls stays among
  // the direct children.
  if (TWinControl* next = FindNextControl(current, forward, tab_stops_only, !tab_stops_only)) next->SetFocus();
}

bool TWinControl::CanFocus() const {
  // Stops at the form, whose own visibility and state are not asked.
  for (const TControl* control = this; control && !IsForm(control); control = control->Parent())
    if (!control->Visible() || !control->Enabled() || control->IsDestroying()) return false;
  return true;
}

bool TWinControl::Focused() const {
  const TForm* form = ParentForm();
  return form ? form->ActiveControl() == this : Widget()->hasFocus();
}

bool TWinControl::ContainsFocus() const {
  const TForm* form = ParentForm();
  return ContainsControl(form ? form->ActiveControl() : FromWidget(QApplication::focusWidget()));
}

void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  TForm* form = ParentForm();
  if (!form) return Widget()->setFocus();
  // A form asked to focus itself hands the keyboard to its active control; any other control is
  // focused through its form.
  form == this ? form->GiveKeyboardToActiveControl() : form->MoveFocusTo(this);
}

void TWinControl::TypeText(const QString& text) {
  Weak<TWinControl> target = this;
  const Weak<TForm> form = ParentForm();
  for (const QChar character : text) {
    // Used only for the comparison below. When a character moves the focus, the rest of the text
    // follows to the new active control; when the target is freed and the focus stays, the rest is
    // dropped.
    const TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (target) target->TypeCharacter(character);
    if (form && form->ActiveControl() != focused) target = form->ActiveControl();
  }
}

/// False when the character is left to the widget.
bool TWinControl::TypeCharacter(QChar character) {
  const Weak self(this);
  TForm* form = ParentForm();
  // The form sees the character first. It goes by reference, so a handler can set it to null, and
  // then the control's own KeyPress is skipped.
  if (form && form != this && form->KeyPreview()) form->KeyPress(character);
  if (self && !character.isNull()) KeyPress(character);
  // A freed control or a null character counts as handled. Control characters below the space are
  // left to the widget.
  return !self || character.isNull() || (character >= u' ' && InsertTyped(character));
}

void TWinControl::CommitPendingInput() {
  // Qt has one input method for the whole application, so it is committed only when the focus lies
  // in this control.
  if (ContainsControl(FromWidget(QApplication::focusWidget()))) QGuiApplication::inputMethod()->commit();
}

void TWinControl::KeyDown(int& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::KeyUp(int& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::KeyPress(QChar& key) { OnKeyPress(this, key); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

}  // namespace pelmora
