/*
 * Keeps the list of selected controls and passes each change on to the receivers linked to it. A
 * target list changes its own entries first and tells its links second, so a receiver that looks
 * back at the list finds it up to date. Receivers follow by index, which is why both sides must
 * see the same operations in the same order. Links are entered on both sides and taken out by
 * whichever side is destroyed first.
 */
#include "designer/stage/selection.h"

#include "platform/ui/list_support.h"

namespace pelmora {

TReceiveTargets::~TReceiveTargets() {
  // Notification changes only the other side's links, so this loop's own list stays as it is.
  for (TReceiveTargets* link : links_) link->Notification(this);
}

void TReceiveTargets::SelectNotification(TReceiveTargets* receiver) {
  // The second test ends the mutual call: the receiver links back, finds itself already listed
  // here, and stops. That is why the push comes before the call.
  if (!receiver || IndexIn(links_, receiver) >= 0) return;
  links_.push_back(receiver);
  receiver->SelectNotification(this);
}

void TReceiveTargets::TellLinks(const std::function<void(TReceiveTargets&)>& tell) const {
  // A handler may end the design mode, and with it the receivers that are still to come.
  for (const Weak<TReceiveTargets>& link : std::vector<Weak<TReceiveTargets>>(links_.begin(), links_.end()))
    if (link) tell(*link);
}

int SelectionMirror::IndexOf(const TComponent* item) const {
  const auto found = std::ranges::find(items_, item);
  return found == items_.end() ? -1 : int(found - items_.begin());
}

void SelectionMirror::ItemDeath(int index) {
  // The entry is emptied, not removed, so the indexes hold until the Delete that follows.
  items_[CheckedIndex(index, GetCount())] = nullptr;
  Changed(opItemDeath);
}

void SelectionMirror::Add(TControl* item) {
  items_.push_back(item);
  Changed(opAdd);
}

void SelectionMirror::Clear() {
  items_.clear();
  Changed(opClear);
}

void SelectionMirror::Delete(int index) {
  items_.erase(items_.begin() + CheckedIndex(index, GetCount()));
  Changed(opDelete);
}

void TTargetList::ItemDeath(int index) {
  SelectionMirror::ItemDeath(index);
  TellLinks([index](TReceiveTargets& link) { link.ItemDeath(index); });
}

void TTargetList::Add(TControl* item) {
  // The receivers count on one entry for each control.
  if (!item || IndexOf(item) >= 0) return;
  if (keeper_) item->FreeNotification(keeper_);
  SelectionMirror::Add(item);
  TellLinks([item](TReceiveTargets& link) { link.Add(item); });
}

void TTargetList::Clear() {
  SelectionMirror::Clear();
  TellLinks(&TReceiveTargets::Clear);
}

void TTargetList::Delete(int index) {
  SelectionMirror::Delete(index);
  TellLinks([index](TReceiveTargets& link) { link.Delete(index); });
}

void TTargetList::SetPosition() { TellLinks(&TReceiveTargets::SetPosition); }

void TTargetList::Replace(const Selection& controls) {
  // The given list must not be this list's own Items(), which Clear empties before the loop reads
  // it.
  Clear();
  for (TControl* control : controls) Add(control);
  SetPosition();
}

// The entries are weak, so a control destroyed since the list was made reads as null, while a bad
// index raises.
TComponent* TSelectedComponents::GetComponents(int index) const { return items_[CheckedIndex(index, Count())]; }

}  // namespace pelmora
