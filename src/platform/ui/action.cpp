/*
 * Keeps a command in step with the controls that show it. A change to a notifying property ends in
 * Changed, which stores the new state and hands the previous one to each living user. An action
 * and its list point at each other, and SetActionList updates both sides together.
 */
#include "platform/ui/action.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/ui/image_list.h"
#include "platform/ui/list_support.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TAction) {
  PROPERTY(Caption);
  PROPERTY(Category);
  PROPERTY(Checked);
  PROPERTY(Enabled);
  PROPERTY(HelpContext);
  PROPERTY(Hint);
  PROPERTY(IconName);
  PROPERTY(ImageIndex);
  PROPERTY(ShortCut);
  PROPERTY(Visible);
  EVENT(OnExecute);
  EVENT(OnUpdate);
}

TAction::~TAction() { SetActionList(nullptr); }

QIcon TAction::Icon() const { return ChooseIcon(IconName(), list_ ? list_->Images() : nullptr, ImageIndex()); }

void TAction::SetActionList(TActionList* list) {
  if (list_) std::erase(list_->actions_, this);
  list_ = list;
  if (list) list->actions_.push_back(this);
}

void TAction::NestIn(TComponent& parent) { SetActionList(dynamic_cast<TActionList*>(&parent)); }

int TAction::Index() const { return list_ ? IndexIn(list_->actions_, this) : -1; }

bool TAction::Execute() {
  // A tool button takes no focus, so nothing else would end what is still being composed.
  QGuiApplication::inputMethod()->commit();
  // Comes before the test of Enabled, so the handler can still switch the action on or off for
  // this very run.
  OnUpdate(this);
  if (!Enabled() || !OnExecute) return false;
  OnExecute(this);
  return true;
}

void TAction::AddUser(TComponent& user, std::function<void(const ActionState&)> changed) {
  RemoveUser(user);
  users_.push_back({&user, changed});
  // The default state stands in as the one before, so a new user sees as changes whatever differs
  // from it.
  changed({});
}

void TAction::RemoveUser(const TComponent& user) {
  // Entries whose component is gone are dropped along the way.
  std::erase_if(users_, [&](const User& each) { return !each.component || each.component == &user; });
}

void TAction::Changed() {
  const ActionState before = std::exchange(state_, {Caption(), Hint(), Enabled(), Visible(), Checked()});
  // Runs over a copy, because a callback may add or remove users.
  for (const User& user : std::vector(users_))
    if (user.component) user.changed(before);
}

PELMORA_PUBLISH(TActionList) { PROPERTY(Images); }

void TActionList::SetImages(TImageList* images) {
  images_ = images;
  // ActionState holds no picture, so users are called here with a state before that equals the
  // present one.
  for (TAction* action : actions_) action->Changed();
}

bool TActionList::RunShortCut(const QKeySequence& keys) {
  for (TAction* action : actions_)
    if (action->ShortCut() == keys && action->Execute()) return true;
  return false;
}

}  // namespace pelmora
