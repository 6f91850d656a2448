#include "platform/ui/collection.h"

#include "platform/core/scope_guards.h"
#include "platform/ui/list_support.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCollectionItem) {}

int TCollectionItem::Index() const { return collection_ ? IndexIn(collection_->items_, this) : -1; }

void TCollectionItem::SetIndex(int index) {
  if (collection_) collection_->Move(Index(), index);
}

void TCollectionItem::Changed() {
  if (collection_) collection_->Changed(this);
}

PELMORA_PUBLISH(TCollection) {}

TCollection::TCollection(const TClass& item_class, TComponent* owner) : item_class_(item_class), owner_(owner) {}

TCollectionItem* TCollection::Item(int index) const { return items_[CheckedIndex(index, Count())].get(); }

TCollectionItem* TCollection::Insert(int index) {
  const auto place = items_.begin() + CheckedIndex(index, Count() + 1);
  TCollectionItem* item =
      items_.emplace(place, static_cast<TCollectionItem*>(item_class_.NewInstance().release()))->get();
  item->collection_ = this;
  ItemInserted(index);
  Changed(nullptr);
  return item;
}

void TCollection::Delete(int index) {
  items_.erase(items_.begin() + CheckedIndex(index, Count()));
  ItemDeleted(index);
  Changed(nullptr);
}

void TCollection::Move(int from, int to) {
  if (CheckedIndex(from, Count()) == CheckedIndex(to, Count())) return;
  MoveWithin(items_, from, to);
  ItemMoved(from, to);
  Changed(nullptr);
}

void TCollection::Clear() {
  {
    const ScopedValue updating(updating_, updating_ + 1);
    while (Count() > 0) Delete(Count() - 1);
  }
  Changed(nullptr);
}

void TCollection::Assign(const TObject& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (!other || other == this) return;
  {
    const ScopedValue updating(updating_, updating_ + 1);
    Clear();
    for (const auto& item : other->items_) Add()->Assign(*item);
  }
  Changed(nullptr);
}

void TCollection::EndUpdate() {
  --updating_;
  Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* item) {
  if (!IsUpdating()) Update(item);
}

void TCollection::Update(TCollectionItem*) {
  if (OnChange) OnChange();
}

}  // namespace pelmora
