// The side bar of commands, in groups that fold.
#pragma once

#include "platform/ui/collection.h"
#include "platform/ui/panel.h"

namespace pelmora {

/// A command, or a separator when its caption is "-". With an action it shows that action's caption, icon and state.
class TGroupItem : public TCollectionItem {
  PELMORA_CLASS(TGroupItem, TCollectionItem);

 public:
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  /// Its own caption, or else the action's.
  QString Caption() const;
  void SetCaption(const QString& caption);
  /// Both the item and its action must be so.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  NOTIFYING_PROPERTY(TColor, FontColor, Changed, clDefault);
  NOTIFYING_PROPERTY(QString, IconName, Changed);
  PLAIN_PROPERTY(int, Tag, 0);
  bool IsLine() const { return caption_ == "-"; }

  void Click();
  TNotifyEvent OnClick;

 private:
  Weak<TAction> action_;
  QString caption_;
  bool enabled_ = true;
  bool visible_ = true;
};

/// A heading and its items; its height follows from them. A click on the heading folds it.
class TGroup : public TCustomControl {
  PELMORA_CLASS(TGroup, TCustomControl);

 public:
  TGroup();

  CollectionOf<TGroupItem>& Items() { return items_; }
  NOTIFYING_PROPERTY(bool, Opened, ItemsChanged, true);
  /// The panel that goes with the group, for whoever embeds it.
  PLAIN_PROPERTY(Weak<TControl>, LinkedControl);
  /// Empty for an item that is not shown.
  QRect ItemRect(const TGroupItem& item) const;

  /// The user has opened the group.
  TNotifyEvent OnOpen;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  std::optional<QSize> CaptionSize() const override;

 protected:
  void Paint(QPainter& painter) override;
  QString HintAt(QPoint position) const override;
  void MouseLeave() override;

 private:
  friend class TGroupItem;

  struct Row {
    TGroupItem* item;
    QRect box;
  };

  std::vector<Row> Rows() const;
  TGroupItem* ItemAt(QPoint position) const;
  void ItemsChanged();
  void PaintRow(QPainter& painter, const Row& row) const;

  CollectionOf<TGroupItem> items_{this};
  Weak<TGroupItem> hovered_;
  Weak<TGroupItem> pressed_;
};

class TGroupBar : public TScrollBox {
  PELMORA_CLASS(TGroupBar, TScrollBox);

 public:
  TGroupBar();

  std::vector<TGroup*> Groups() const;
  int GroupCount() const { return static_cast<int>(Groups().size()); }
};

}  // namespace pelmora
