// Items shown as icons, or as the rows of a table.
#pragma once

#include <any>

#include "platform/core/string_list.h"
#include "platform/ui/collection.h"
#include "platform/ui/control.h"
#include "platform/ui/image_list.h"

class QAbstractItemView;
class QLineEdit;
class QListView;
class QStandardItemModel;
class QTreeView;

namespace pelmora {

class TListView;

PELMORA_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport);

class TListColumn : public TCollectionItem {
  PELMORA_CLASS(TListColumn, TCollectionItem);

 public:
  NOTIFYING_PROPERTY(QString, Caption, Changed);
  NOTIFYING_PROPERTY(int, Width, Changed, 100);
  NOTIFYING_PROPERTY(TAlignment, Alignment, Changed, taLeftJustify);
};

class TListItem : public TCollectionItem {
  PELMORA_CLASS(TListItem, TCollectionItem);

 public:
  TListItem();

  NOTIFYING_PROPERTY(QString, Caption, Changed);
  NOTIFYING_PROPERTY(int, ImageIndex, Changed, 0);
  /// The texts of the columns after the first.
  TStringList& SubItems() { return sub_items_; }
  std::any Data;

  bool Selected() const;
  /// Adds to the selection where there may be several.
  void SetSelected(bool selected);
  /// Opens the editor for the caption.
  void EditCaption();
  QRect DisplayRect() const;
  void Delete() { Collection()->Delete(Index()); }

 private:
  TListView& View() const;

  TStringList sub_items_;
};

class TListItems : public CollectionOf<TListItem> {
 public:
  explicit TListItems(TListView& view);

  using CollectionOf::Add;
  TListItem* Add(const QString& caption, int image_index = 0);

 private:
  void Update(TCollectionItem* item) override;
  void ItemInserted(int index) override;
  void ItemDeleted(int index) override;

  TListView& view_;
  bool shown_ = false;
};

class TListView : public TWinControl {
  PELMORA_CLASS(TListView, TWinControl);

 public:
  TListView();

  TListItems& Items() { return items_; }
  CollectionOf<TListColumn>& Columns() { return columns_; }
  void Clear() { items_.Clear(); }

  /// The first selected item; null for none.
  TListItem* Selected() const;
  /// Selects that item alone.
  void SetSelected(TListItem* item);
  int ItemIndex() const;
  void SetItemIndex(int index);
  /// From top to bottom.
  std::vector<TListItem*> SelectedItems() const;
  int SelCount() const { return static_cast<int>(SelectedItems().size()); }
  TListItem* GetItemAt(int x, int y) const;
  bool IsEditing() const;

  NOTIFYING_PROPERTY(TViewStyle, ViewStyle, ApplyOptions, vsIcon);
  NOTIFYING_PROPERTY(bool, MultiSelect, ApplyOptions, false);
  /// Unless set, F2 or a click on a selected item edits its caption.
  NOTIFYING_PROPERTY(bool, ReadOnly, ApplyOptions, false);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, ApplyOptions, bsSingle);
  NOTIFYING_PROPERTY(Weak<TImageList>, LargeImages, ApplyOptions);
  NOTIFYING_PROPERTY(Weak<TImageList>, SmallImages, ApplyOptions);

  /// The user has edited a caption. The item still has the old one, and gets what the handler leaves in `text`.
  Event<void(TObject* sender, TListItem* item, QString& text)> OnEdited;
  /// By the user or from code, but not by deleting the item.
  Event<void(TObject* sender, TListItem* item, bool selected)> OnSelectItem;

  bool WantsKey(int, TShiftState) const override { return IsEditing(); }
  void KeyDown(int& key, TShiftState shift) override;

 protected:
  bool InsertTyped(QChar character) override;
  void AlignControls() override;

 private:
  friend class TListItem;
  friend class TListItems;

  QAbstractItemView* CurrentView() const;
  void ApplyOptions();
  void ShowColumns();
  void ShowItem(int index);
  void ShowItems();
  void CaptionEdited(int index, QString text);
  void Select(int index, int command);
  void SelectionChanged();
  QLineEdit* CaptionEditor() const;

  QStandardItemModel* model_;
  QListView* icons_;
  QTreeView* table_;
  CollectionOf<TListColumn> columns_{this};
  TListItems items_{*this};
  std::vector<Weak<TListItem>> selection_;
  bool showing_ = false;
};

}  // namespace pelmora
