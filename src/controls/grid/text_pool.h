// Keeps each distinct text of a grid once, so that a cell is four bytes however long its text. A cell can also hold
// a number, kept with the form of its text, or two texts to be joined, whose text is made only when somebody reads it.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pelmora {

/// How a number cell makes its text.
struct NumberForm {
  enum class Kind : std::uint8_t { kDecimals, kShortest };
  enum class Zero : std::uint8_t { kShown, kEmpty, kEmptyWhenNearly };

  Kind kind = Kind::kDecimals;
  Zero zero = Zero::kShown;
  std::uint8_t decimals = 8;

  /// Up to eight decimals, and empty for what is nearly 0: the text of a quantity that planners read as none.
  static constexpr NumberForm Quantity() { return {Kind::kDecimals, Zero::kEmptyWhenNearly, 8}; }
  /// Up to `decimals` decimals, halves away from zero; 0 shows as "0".
  static constexpr NumberForm Decimals(int decimals) {
    return {Kind::kDecimals, Zero::kShown, std::uint8_t(decimals < 0 ? 0 : decimals > 64 ? 64 : decimals)};
  }
  /// Up to eight decimals, and empty for 0 itself only: a usage whose fraction divides out, as tdFraction writes it.
  static constexpr NumberForm Usage() { return {Kind::kDecimals, Zero::kEmpty, 8}; }
  /// The shortest text at 15 digits: "30", "0.3", "1E20".
  static constexpr NumberForm Shortest() { return {Kind::kShortest, Zero::kShown, 0}; }

  bool operator==(const NumberForm&) const = default;
};

/// Counted, shared texts and numbers. Equal texts have equal ids, and so have equal numbers of one form; a number and
/// a text, or two numbers, may still show the same text. The empty text is id 0 and is not counted.
class TextPool {
 public:
  using Id = std::uint32_t;

  /// The id of `text`, to be handed back with Release.
  Id Acquire(const QString& text);
  /// The id of a number shown in `form`; 0 where the form shows it as empty.
  Id AcquireNumber(long double number, NumberForm form);
  /// The id of the text of `head` followed by that of `tail`, which holds both, for a text that one cell alone shows
  /// and that may never be read: it is made when it is first read. It equals no other id, not even where another
  /// shows the same text.
  Id AcquireJoined(Id head, Id tail);
  /// The id in this pool of what `id` holds in `other`, which is only read.
  Id AcquireCopy(const TextPool& other, Id id);
  /// One more user of a text that has one already.
  void Share(Id id) {
    if (id != 0) ++At(id).users;
  }
  void Share(std::span<const Id> ids) {
    // Without a branch for the empty text, whose count nobody reads.
    for (const Id id : ids) ++At(id).users;
  }
  void Release(Id id);

  /// Valid until the next Acquire or Release. The text of a number or of joined texts is made on the first call and
  /// then kept.
  const QString& Text(Id id) const {
    const Entry& entry = At(id);
    if ((entry.is_number || entry.is_joined) && entry.text.isEmpty()) MakeText(id);
    return entry.text;
  }
  /// The same text, made afresh where it is not kept yet and then not kept either: a pool that several threads read
  /// at once must only be read.
  QString TextCopy(Id id) const;
  bool IsNumber(Id id) const { return At(id).is_number; }
  /// Whether the text is made of what the entry holds, so that another id may show the same text.
  bool IsMade(Id id) const { return At(id).is_number || At(id).is_joined; }
  /// What the text of a number cell reads as, which is the number rounded as its form shows it; none for a text.
  std::optional<long double> Number(Id id) const;
  /// The number of a number, or the text read as a cell's number; raises EConvertError for a text that is none.
  long double Value(Id id) const;
  /// Every id is below this.
  Id IdLimit() const { return limit_; }

 private:
  struct Entry {
    QString text;
    double number = 0;  // a double keeps all that the forms show of numbers below 1e13; or the joined ids
    std::uint32_t hash = 0;
    std::uint32_t users = 0;
    Id next = 0;  // in the bucket's chain, or among the free entries
    NumberForm form;
    // In one byte beside the form, which keeps an entry at 48 bytes.
    bool is_number : 1 = false;
    bool is_shared : 1 = true;  // false for a number whose text needs more than its double, which no other one shares
    bool is_joined : 1 = false;
    bool is_linked : 1 = false;  // in a bucket, where lookups find it; a joined text or a free entry is in none
  };
  /// The head and tail that a joined entry holds in the place of its number.
  static std::pair<Id, Id> Joined(const Entry& entry);

  /// The entries lie in blocks of a fixed size, which stay where they are as the pool grows: a large pool is never
  /// moved whole into fresh memory, and its blocks fit among what others gave back. The first block grows up to that
  /// size, so that the many small grids keep small pools.
  static constexpr Id kBlockEntries = 512;
  /// Mutable through a const pool: a number or a joined text makes its text when it is read.
  Entry& At(Id id) const { return blocks_[id / kBlockEntries][id % kBlockEntries]; }

  Id& Bucket(std::uint32_t hash) { return buckets_[hash & (buckets_.size() - 1)]; }
  /// Puts a new entry that lookups are to find into its bucket, with more buckets when they fill.
  void Link(Id id) {
    if (++linked_ > buckets_.size() / 2) Rehash();
    Entry& entry = At(id);
    entry.next = std::exchange(Bucket(entry.hash), id);
    entry.is_linked = true;
  }
  /// Four times the buckets, with every linked entry in them again.
  void Rehash();
  /// Of a text that is not empty, whose hash is known.
  Id Acquire(const QString& text, std::uint32_t hash);
  Id NewEntry();
  /// A number whose text is made when it is read, or, for one that no other shares, `text`.
  Id NewNumber(double number, NumberForm form, const QString& text);
  void MakeText(Id id) const;

  std::vector<std::unique_ptr<Entry[]>> blocks_ = [] {
    std::vector<std::unique_ptr<Entry[]>> blocks;
    blocks.push_back(std::make_unique<Entry[]>(kFirstEntries));
    return blocks;
  }();
  static constexpr Id kFirstEntries = 4;
  Id first_capacity_ = kFirstEntries;  ///< of the first block, until it is full size
  Id limit_ = 1;                       ///< entry 0 is the empty text's
  std::vector<Id> buckets_ = std::vector<Id>(16);
  size_t linked_ = 0;  ///< the entries in buckets
  Id first_free_ = 0;
};

}  // namespace pelmora
