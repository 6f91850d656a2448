// Actions: the commands of a form, which buttons, menu items and shortcuts run.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <vector>

#include "platform/ui/component.h"

namespace pelmora {

class TActionList;
class TImageList;

/// What the users of an action take over from it.
struct ActionState {
  QString caption;
  QString hint;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
};

class TAction : public TComponent {
  PELMORA_CLASS(TAction, TComponent);

 public:
  ~TAction() override;

  NOTIFYING_PROPERTY(QString, Caption, Changed);
  NOTIFYING_PROPERTY(QString, Hint, Changed);
  NOTIFYING_PROPERTY(bool, Enabled, Changed, true);
  /// A hidden action that is enabled still answers its shortcut.
  NOTIFYING_PROPERTY(bool, Visible, Changed, true);
  NOTIFYING_PROPERTY(bool, Checked, Changed, false);
  /// In a form file: `ShortCut = 'Ctrl+N'`.
  NOTIFYING_PROPERTY(QKeySequence, ShortCut, Changed);
  /// A name in the icon theme; it wins over ImageIndex.
  NOTIFYING_PROPERTY(QString, IconName, Changed);
  NOTIFYING_PROPERTY(int, ImageIndex, Changed, -1);
  PLAIN_PROPERTY(QString, Category);
  PLAIN_PROPERTY(int, HelpContext, 0);
  QIcon Icon() const;

  TActionList* ActionList() const { return list_; }
  void SetActionList(TActionList* list);
  /// The place in its list; -1 without one.
  int Index() const;

  /// Raises OnUpdate and then, if the action is enabled, OnExecute. False when no handler ran.
  bool Execute();

  TNotifyEvent OnExecute;
  /// Raised before the action runs and before a menu shows it.
  TNotifyEvent OnUpdate;

  /// Calls `changed` now and after every change, with the state before, while `user` lives and is not removed.
  void AddUser(TComponent& user, std::function<void(const ActionState& before)> changed);
  void RemoveUser(const TComponent& user);

  void NestIn(TComponent& parent) override;

 private:
  friend class TActionList;

  struct User {
    Weak<TComponent> component;
    std::function<void(const ActionState&)> changed;
  };

  void Changed();

  Weak<TActionList> list_;
  ActionState state_;
  std::vector<User> users_;
};

class TActionList : public TComponent {
  PELMORA_CLASS(TActionList, TComponent);

 public:
  const std::vector<TAction*>& Actions() const { return actions_; }
  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);

  /// Runs the first enabled action that has this shortcut and a handler.
  bool RunShortCut(const QKeySequence& keys);

  std::vector<TComponent*> NestedComponents() const override { return {actions_.begin(), actions_.end()}; }

 private:
  friend class TAction;

  std::vector<TAction*> actions_;
  Weak<TImageList> images_;
};

}  // namespace pelmora
