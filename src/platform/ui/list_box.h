// Lists of texts to choose from or to tick.
#pragma once

#include "platform/core/string_list.h"
#include "platform/ui/control.h"

class QListWidget;
class QListWidgetItem;

namespace pelmora {

/// The user's change of the current item is a Click; one from code is not. An item keeps its selection and tick while
/// others are added or deleted around it.
class TCustomListBox : public TWinControl {
  PELMORA_CLASS(TCustomListBox, TWinControl);

 public:
  TCustomListBox();

  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  int Count() const { return items_.Count(); }
  void Clear() { items_.Clear(); }

  /// -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  /// -1 where there is none.
  int ItemAtPos(QPoint position) const;
  QRect ItemRect(int index) const;

  NOTIFYING_PROPERTY(bool, MultiSelect, ApplyOptions, false);
  /// Sorts what is there and whatever is added.
  NOTIFYING_PROPERTY(bool, Sorted, ItemsChanged, false);
  /// 0 for the usual height.
  NOTIFYING_PROPERTY(int, ItemHeight, ApplyOptions, 0);
  /// The items on each line.
  NOTIFYING_PROPERTY(int, Columns, ApplyOptions, 1);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, ApplyOptions, bsSingle);

  /// Draws an item in place of its text. The background is done, and the pen has the colour for text.
  Event<void(TObject* sender, QPainter& painter, int index, const QRect& box, bool selected)> OnDrawItem;

 protected:
  void Resize() override;
  QListWidget* List() const;
  /// Raises for an index out of range.
  QListWidgetItem* Row(int index) const;
  virtual void RowAdded(QListWidgetItem& /*row*/) {}

 private:
  void ApplyOptions();
  void ItemsChanged();

  TStringList items_;
  QStringList shown_;
  bool setting_ = false;
};

class TListBox : public TCustomListBox {
  PELMORA_CLASS(TListBox, TCustomListBox);
};

class TCheckListBox : public TCustomListBox {
  PELMORA_CLASS(TCheckListBox, TCustomListBox);

 public:
  TCheckListBox();

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);

  /// The user has changed the tick of the current item.
  TNotifyEvent OnClickCheck;

 protected:
  void RowAdded(QListWidgetItem& row) override;

 private:
  bool ticking_ = false;
};

}  // namespace pelmora
