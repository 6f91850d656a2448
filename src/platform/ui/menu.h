// Menus. The items are plain components; the widgets are built from them each time a menu opens.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <vector>

#include "platform/ui/component.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace pelmora {

class TAction;
class TImageList;
class TMenu;
struct ActionState;

class TMenuItem : public TComponent {
  PELMORA_CLASS(TMenuItem, TComponent);

 public:
  ~TMenuItem() override;

  /// "-" is a separator.
  NOTIFYING_PROPERTY(QString, Caption, Changed);
  NOTIFYING_PROPERTY(bool, Enabled, Changed, true);
  NOTIFYING_PROPERTY(bool, Visible, Changed, true);
  /// Checking a radio item unchecks its siblings of the same GroupIndex.
  NOTIFYING_PROPERTY(bool, Checked, CheckedChanged, false);
  PLAIN_PROPERTY(bool, RadioItem, false);
  PLAIN_PROPERTY(int, GroupIndex, 0);
  PLAIN_PROPERTY(bool, AutoCheck, false);
  /// Shown in bold.
  PLAIN_PROPERTY(bool, Default, false);
  PLAIN_PROPERTY(QString, Hint);
  PLAIN_PROPERTY(int, HelpContext, 0);
  PLAIN_PROPERTY(QKeySequence, ShortCut);
  PLAIN_PROPERTY(QString, IconName);
  PLAIN_PROPERTY(int, ImageIndex, -1);
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  bool IsLine() const { return Caption() == "-"; }

  TMenuItem* Parent() const { return parent_; }
  TMenu* ParentMenu() const;
  /// The place under its parent; -1 without one.
  int MenuIndex() const;
  const std::vector<TMenuItem*>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  /// Raises for an index out of range.
  TMenuItem* Item(int index) const;
  /// By caption, without regard to "&"; null when there is none.
  TMenuItem* Find(const QString& caption) const;

  /// Takes the item from wherever it was. Its owner stays.
  void Add(TMenuItem* item) { Insert(Count(), item); }
  void Insert(int index, TMenuItem* item);
  /// Makes an item that this one owns.
  TMenuItem* Add(const QString& caption, TNotifyEvent on_click = {});
  /// Takes an item out without freeing it.
  void Remove(TMenuItem* item);
  /// Frees all items.
  void Clear();

  /// Unless disabled: OnClick when it is assigned, else the action. An item with items is clicked as it opens.
  virtual void Click();
  TNotifyEvent OnClick;

  /// Replaces the entries of `menu` by this item's visible items.
  void Fill(QMenu& menu);
  bool RunShortCut(const QKeySequence& keys);

  std::vector<TComponent*> NestedComponents() const override { return {items_.begin(), items_.end()}; }
  void NestIn(TComponent& parent) override;
  void SetNestedIndex(int index) override;

 private:
  friend class TMainMenu;
  friend class TMenu;

  void Changed();
  void CheckedChanged();
  void ActionChanged(const ActionState& before);
  QIcon Icon() const;
  void AddEntryTo(QWidget& menu);

  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;
  std::vector<TMenuItem*> items_;
  Weak<TAction> action_;
};

class TMenu : public TComponent {
  PELMORA_CLASS(TMenu, TComponent);

 public:
  TMenu();
  ~TMenu() override;

  /// The root item, whose items are the menu's.
  TMenuItem* Items() const { return root_.get(); }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);

  std::vector<TComponent*> NestedComponents() const override { return root_->NestedComponents(); }

 protected:
  friend class TMenuItem;
  virtual void TopItemsChanged() {}

 private:
  Owned<TMenuItem> root_;
  Weak<TImageList> images_;
};

class TPopupMenu : public TMenu {
  PELMORA_CLASS(TPopupMenu, TMenu);

 public:
  ~TPopupMenu() override;

  /// Raises OnPopup and opens the menu at a point of the screen. It does not wait for the choice.
  virtual void Popup(int x, int y);
  void Popup(QPoint point) { Popup(point.x(), point.y()); }
  bool IsOpen() const;
  void CloseMenu();

  /// The control it was last opened for.
  PLAIN_PROPERTY(Weak<TComponent>, PopupComponent);
  /// Whether a right click on a control that has this menu opens it.
  PLAIN_PROPERTY(bool, AutoPopup, true);
  TNotifyEvent OnPopup;

 private:
  QPointer<QMenu> open_;
};

/// Shown by the form whose Menu it is.
class TMainMenu : public TMenu {
  PELMORA_CLASS(TMainMenu, TMenu);

 public:
  ~TMainMenu() override;

  /// Null while no form shows the menu.
  QMenuBar* Bar() const;
  /// Null takes the bar away.
  void ShowIn(QWidget* window);

 protected:
  void TopItemsChanged() override;

 private:
  QPointer<QMenuBar> bar_;
};

/// A caption as it reads: without the "&" that marks its accelerator.
QString StripHotkey(const QString& caption);

}  // namespace pelmora
