// Keeps each distinct text of a grid once, so that a cell is four bytes however long its text.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace pelmora {

/// Counted, shared texts. Equal texts have equal ids; the empty text is id 0 and is not counted.
class TextPool {
 public:
  using Id = std::uint32_t;

  /// The id of `text`, to be handed back with Release.
  Id Acquire(const QString& text);
  /// One more user of a text that has one already.
  void Share(Id id) {
    if (id != 0) ++entries_[id].users;
  }
  void Release(Id id);
  /// Valid until the next Acquire or Release.
  const QString& Text(Id id) const { return entries_[id].text; }
  /// Every id is below this.
  Id IdLimit() const { return static_cast<Id>(entries_.size()); }

 private:
  struct Entry {
    QString text;
    std::uint32_t hash = 0;
    std::uint32_t users = 0;
    Id next = 0;  // in the bucket's chain, or among the free entries
  };

  Id& Bucket(std::uint32_t hash) { return buckets_[hash & (buckets_.size() - 1)]; }
  Id NewEntry();

  std::vector<Entry> entries_{1};
  std::vector<Id> buckets_ = std::vector<Id>(16);
  Id first_free_ = 0;
};

}  // namespace pelmora
