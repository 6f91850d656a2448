// Ordered lists of published items: a grid's columns, a group's commands.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/object.h"

namespace pelmora {

class TCollection;
class TComponent;

/// An item is constructed without arguments and joins its collection afterwards.
class TCollectionItem : public TObject {
  PELMORA_CLASS(TCollectionItem, TObject);

 public:
  /// Null while the item is being constructed, and in the item that only shows the defaults.
  TCollection* Collection() const { return collection_; }
  int Index() const;
  void SetIndex(int index);

 protected:
  /// Tells the collection that a property has changed.
  void Changed();

 private:
  friend class TCollection;

  TCollection* collection_ = nullptr;
};

class TCollection : public TObject {
  PELMORA_CLASS(TCollection, TObject);

 public:
  TCollection(const TClass& item_class, TComponent* owner);

  TComponent* Owner() const { return owner_; }
  const TClass& ItemClass() const { return item_class_; }

  int Count() const { return static_cast<int>(items_.size()); }
  /// Raises for an index out of range.
  TCollectionItem* Item(int index) const;
  TCollectionItem* Add() { return Insert(Count()); }
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Move(int from, int to);
  void Clear();
  /// Replaces the items by copies of another collection's.
  void Assign(const TObject& source) override;

  /// Between the two, Update waits. The reader brackets a whole list in them.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  bool IsUpdating() const { return updating_ > 0; }

  /// For an owner that needs no collection class of its own: raised by Update.
  std::function<void()> OnChange;

 protected:
  /// After a change of one item, or (null) of the list itself.
  virtual void Update(TCollectionItem* item);
  // Each at once, also between BeginUpdate and EndUpdate.
  virtual void ItemInserted(int /*index*/) {}
  virtual void ItemDeleted(int /*index*/) {}
  virtual void ItemMoved(int /*from*/, int /*to*/) {}

 private:
  friend class TCollectionItem;

  void Changed(TCollectionItem* item);

  const TClass& item_class_;
  TComponent* owner_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  int updating_ = 0;
};

/// A collection that hands its items out with their own type.
template <class ItemType>
class CollectionOf : public TCollection {
 public:
  explicit CollectionOf(TComponent* owner) : TCollection(ItemType::Class(), owner) {}

  ItemType* Item(int index) const { return static_cast<ItemType*>(TCollection::Item(index)); }
  ItemType* operator[](int index) const { return Item(index); }
  ItemType* Add() { return static_cast<ItemType*>(TCollection::Add()); }
  ItemType* Insert(int index) { return static_cast<ItemType*>(TCollection::Insert(index)); }

  /// A snapshot, for loops.
  std::vector<ItemType*> Items() const {
    std::vector<ItemType*> items;
    for (int i = 0; i < Count(); ++i) items.push_back(Item(i));
    return items;
  }
};

}  // namespace pelmora
