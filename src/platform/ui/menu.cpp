/*
 * Holds menus as a tree of items and builds Qt's menus and entries from it when they are needed. A
 * popup menu gets a new QMenu each time it opens, a submenu is filled as it is about to show, and
 * the menu bar is rebuilt when its top items change. Entries and shortcuts both end in Click,
 * which runs the item's handler or its action. Only the root item knows its menu; the others find
 * it through their parents.
 */
#include "platform/ui/menu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/action.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_support.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The chosen entry may be the one whose handler is rebuilding the menu.
void ClearEntries(QWidget& menu) {
  for (QAction* entry : menu.actions()) {
    // The entry vanishes from the menu at once, but is deleted only when idle.
    menu.removeAction(entry);
    // The entry of a submenu belongs to that submenu, so deleting the submenu takes the entry
    // along. The QPointer turns null if a parent has deleted the object by then.
    RunWhenIdle(
        [owner = QPointer<QObject>(entry->menu() ? static_cast<QObject*>(entry->menu()) : entry)] { delete owner; });
  }
}

}  // namespace

QString StripHotkey(const QString& caption) {
  static const QRegularExpression marker("&(.)");
  // "&File" becomes "File", and "A&&B" becomes "A&B", because the second mark is the character
  // that is kept.
  return QString(caption).replace(marker, "\\1");
}

PELMORA_PUBLISH(TMenuItem) {
  PROPERTY(Action);
  PROPERTY(AutoCheck);
  PROPERTY(Caption);
  PROPERTY(Default);
  PROPERTY(Enabled);
  PROPERTY(GroupIndex);
  PROPERTY(HelpContext);
  PROPERTY(Hint);
  PROPERTY(IconName);
  PROPERTY(ImageIndex);
  PROPERTY(RadioItem);
  PROPERTY(Checked);
  PROPERTY(ShortCut);
  PROPERTY(Visible);
  EVENT(OnClick);
}

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(this);
  // The children are only detached, not deleted, so none is left pointing to a parent that is
  // gone.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
}

void TMenuItem::SetAction(TAction* action) {
  if (action_) action_->RemoveUser(*this);
  action_ = action;
  if (!action) return;
  // The item's own state is passed as the former one, so caption and hint are taken over at once,
  // and the flags where they differ. While loading, the item keeps the values read for it.
  if (!IsLoading()) ActionChanged({Caption(), Hint(), Enabled(), Visible(), Checked()});
  action->AddUser(*this, [this](const ActionState& before) { ActionChanged(before); });
}

// Caption and hint follow only while the item still has the action's former text: when "Save"
// becomes "Save all", an item renamed "Store" keeps its name. A flag is copied only when the
// action's flag has changed, so an item disabled on its own survives a new caption.
void TMenuItem::ActionChanged(const ActionState& before) {
  if (Caption() == before.caption) SetCaption(action_->Caption());
  if (Hint() == before.hint) SetHint(action_->Hint());
  if (action_->Enabled() != before.enabled) SetEnabled(action_->Enabled());
  if (action_->Visible() != before.visible) SetVisible(action_->Visible());
  if (action_->Checked() != before.checked) SetChecked(action_->Checked());
}

TMenu* TMenuItem::ParentMenu() const { return parent_ ? parent_->ParentMenu() : menu_; }

int TMenuItem::MenuIndex() const { return parent_ ? IndexIn(parent_->items_, this) : -1; }

TMenuItem* TMenuItem::Item(int index) const { return items_[CheckedIndex(index, Count())]; }

TMenuItem* TMenuItem::Find(const QString& caption) const {
  const auto found =
      std::ranges::find(items_, StripHotkey(caption), [](TMenuItem* item) { return StripHotkey(item->Caption()); });
  return found == items_.end() ? nullptr : *found;
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  // Leaving the old parent comes first, also when that is this item, so the index counts without
  // the moved one. Moving A in A, B, C to 2 gives B, C, A.
  if (item->parent_) item->parent_->Remove(item);
  items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
  item->parent_ = this;
  item->Changed();
}

TMenuItem* TMenuItem::Add(const QString& caption, TNotifyEvent on_click) {
  auto* item = Create<TMenuItem>(this);
  // Caption and handler are set before adding, so that the menu bar is built from the finished
  // item.
  item->SetCaption(caption);
  item->OnClick = std::move(on_click);
  Add(item);
  return item;
}

void TMenuItem::Remove(TMenuItem* item) {
  if (std::erase(items_, item) == 0) return;
  item->parent_ = nullptr;
  // Set in the root only, so the bar is rebuilt for top items and not for deeper ones.
  if (menu_) menu_->TopItemsChanged();
}

void TMenuItem::Clear() {
  while (!items_.empty()) {
    TMenuItem* item = items_.back();
    Remove(item);
    // An item's destructor leaves its children alive, so they are cleared before it is freed.
    item->Clear();
    item->Free();
  }
}

void TMenuItem::NestIn(TComponent& parent) {
  auto* menu = dynamic_cast<TMenu*>(&parent);
  TMenuItem* above = menu ? menu->Items() : dynamic_cast<TMenuItem*>(&parent);
  if (!above) throw EPropertyError(QString("a %1 cannot hold menu items").arg(parent.ClassName()));
  above->Add(this);
}

void TMenuItem::SetNestedIndex(int index) {
  if (parent_) parent_->Insert(index, this);
}

void TMenuItem::Changed() {
  // Deeper items need no refresh, as their entries are made anew when their submenu opens.
  if (parent_ && parent_->menu_) parent_->menu_->TopItemsChanged();
}

void TMenuItem::CheckedChanged() {
  if (!Checked() || !RadioItem() || !parent_) return;
  // Unchecking a sibling may lead back here, where the first line returns because it is no longer
  // checked.
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->RadioItem() && sibling->GroupIndex() == GroupIndex()) sibling->SetChecked(false);
}

void TMenuItem::Click() {
  if (!Enabled()) return;
  // Done before the handler runs, so that it sees the new state. A radio item stays checked when
  // clicked again.
  if (AutoCheck()) SetChecked(RadioItem() || !Checked());
  if (OnClick || !action_) return OnClick(this);
  action_->Execute();
}

bool TMenuItem::RunShortCut(const QKeySequence& keys) {
  // A disabled item also blocks the shortcuts of everything below it.
  if (!Enabled()) return false;
  if (items_.empty() && ShortCut() == keys) {
    Click();
    return true;
  }
  return std::ranges::any_of(items_, [&](TMenuItem* item) { return item->RunShortCut(keys); });
}

QIcon TMenuItem::Icon() const {
  const TMenu* menu = ParentMenu();
  const QIcon own = ChooseIcon(IconName(), menu ? menu->Images() : nullptr, ImageIndex());
  return own.isNull() && action_ ? action_->Icon() : own;
}

void TMenuItem::Fill(QMenu& menu) {
  ClearEntries(menu);
  // Goes through a copy, because an OnUpdate handler may change the list. Each handler runs just
  // before its entry is made, so the entry shows the fresh state.
  for (TMenuItem* item : std::vector(items_)) {
    if (item->action_) item->action_->OnUpdate(item->action_);
    item->AddEntryTo(menu);
  }
}

void TMenuItem::AddEntryTo(QWidget& menu) {
  if (!Visible()) return;
  const bool in_bar = qobject_cast<QMenuBar*>(&menu);
  // A top item with neither children, handler nor action still opens as a menu, though an empty
  // one.
  QMenu* submenu = !items_.empty() || (in_bar && !OnClick && !action_) ? new QMenu(&menu) : nullptr;
  QAction* entry = submenu ? submenu->menuAction() : new QAction(&menu);
  const QKeySequence keys = ShortCut().isEmpty() && action_ ? action_->ShortCut() : ShortCut();
  // Fusion writes a separator's text on its line.
  if (!IsLine()) entry->setText(keys.isEmpty() || in_bar ? Caption() : Caption() + '\t' + keys.toString());
  entry->setSeparator(IsLine());
  entry->setEnabled(Enabled());
  entry->setCheckable(Checked() || AutoCheck() || RadioItem());
  entry->setChecked(Checked());
  // An exclusive group is what gives the entry a round mark. Each entry has a group of its own, as
  // CheckedChanged takes care of unchecking the others.
  if (RadioItem()) entry->setActionGroup(new QActionGroup(entry));
  if (!in_bar) entry->setIcon(Icon());
  if (Default()) {
    QFont bold;
    bold.setBold(true);
    entry->setFont(bold);
  }
  menu.addAction(entry);

  const auto click = [self = Weak(this), submenu] {
    Guarded([&] {
      if (self) self->Click();
      // Filled after Click, so that the handler can change the children just before they show. The
      // handler may also have deleted the item, hence the second test.
      if (self && submenu) self->Fill(*submenu);
    });
  };
  submenu ? QObject::connect(submenu, &QMenu::aboutToShow, click) : QObject::connect(entry, &QAction::triggered, click);
}

PELMORA_PUBLISH(TMenu) { PROPERTY(Images); }

TMenu::TMenu() : root_(CreateOwned<TMenuItem>()) { root_->menu_ = this; }

// The root is still alive here. Without this, items removed during the rest of the destruction
// would call into a menu already partly destroyed.
TMenu::~TMenu() { root_->menu_ = nullptr; }

void TMenu::SetImages(TImageList* images) { images_ = images; }

PELMORA_PUBLISH(TPopupMenu) {
  PROPERTY(AutoPopup);
  EVENT(OnPopup);
}

TPopupMenu::~TPopupMenu() { CloseMenu(); }

void TPopupMenu::Popup(int x, int y) {
  CloseMenu();
  const Weak self(this);
  OnPopup(this);
  // The handler of OnPopup may fill the menu, but also delete it.
  if (!self) return;
  auto menu = std::make_unique<QMenu>();
  Items()->Fill(*menu);
  if (menu->isEmpty()) return;
  // It hides before the chosen entry runs, so it must outlive this event.
  open_ = menu.release();
  // Holds the pointer of this one menu, not open_, which may point to a newer menu by the time
  // this runs.
  QObject::connect(open_, &QMenu::aboutToHide, [menu = open_] { RunWhenIdle([menu] { delete menu; }); });
  open_->popup({x, y});
}

bool TPopupMenu::IsOpen() const { return open_ && open_->isVisible(); }

void TPopupMenu::CloseMenu() {
  if (IsOpen()) open_->hide();
}

PELMORA_PUBLISH(TMainMenu) {}

TMainMenu::~TMainMenu() { ShowIn(nullptr); }

QMenuBar* TMainMenu::Bar() const { return bar_; }

void TMainMenu::ShowIn(QWidget* window) {
  if (bar_) {
    bar_->hide();
    // bar_ is null from here on, so changes to the items no longer reach the old bar while it
    // waits for deletion.
    RunWhenIdle([bar = std::exchange(bar_, nullptr)] { delete bar; });
  }
  if (!window) return;
  bar_ = new QMenuBar(window);
  bar_->show();
  TopItemsChanged();
}

void TMainMenu::TopItemsChanged() {
  if (!bar_) return;
  ClearEntries(*bar_);
  for (TMenuItem* item : Items()->Items()) item->AddEntryTo(*bar_);
}

}  // namespace pelmora
