// Numbers for the byte strings that a reader of thousands of rows meets again and again: codes, BOM numbers, usages.
// The strings lie one after the other in a single block, and the table beside them holds only each one's hash and
// number, so that a lookup reads two places in memory where a map of nodes chases three or more.
#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

/// Of a text as it is written, in any case: the bytes of its UTF-16 units. Unlike utf16(), constData() copies no
/// text that lies in the program's data, nor makes a NULL text empty.
inline std::string_view BytesOf(const QString& text) {
  return {reinterpret_cast<const char*>(text.constData()), size_t(text.size()) * sizeof(char16_t)};
}

class ByteNumbers {
 public:
  /// The number of `bytes`, counted from 0 in the order in which they first came, and whether it was given now.
  struct Numbered {
    int number;
    bool is_new;
  };
  Numbered Number(std::string_view bytes);
  /// -1 for bytes that have no number.
  int Find(std::string_view bytes) const;
  /// Lasts until the next number is given.
  std::string_view Bytes(int number) const {
    const uint32_t begin = number == 0 ? 0 : ends_[size_t(number) - 1];
    return {bytes_.data() + begin, ends_[size_t(number)] - begin};
  }
  int Count() const { return int(ends_.size()); }
  /// Whether `bytes` are those of `number`: a quick look whether a string is the one met last.
  bool Holds(int number, std::string_view bytes) const { return SameBytes(Bytes(number), bytes); }

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t number = -1;  ///< -1 while the slot is free
  };

  /// Strings of up to two words are compared a word at a time, the last word overlapping the first where they are
  /// shorter, without a call of memcmp: most are codes, names and units.
  static bool SameBytes(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    if (size != b.size()) return false;
    if (size > 2 * sizeof(uint64_t)) return a == b;
    if (size >= sizeof(uint64_t)) {
      return WordOf<uint64_t>(a, 0) == WordOf<uint64_t>(b, 0) &&
             WordOf<uint64_t>(a, size - sizeof(uint64_t)) == WordOf<uint64_t>(b, size - sizeof(uint64_t));
    }
    if (size >= sizeof(uint32_t)) {
      return WordOf<uint32_t>(a, 0) == WordOf<uint32_t>(b, 0) &&
             WordOf<uint32_t>(a, size - sizeof(uint32_t)) == WordOf<uint32_t>(b, size - sizeof(uint32_t));
    }
    // The first, the middle and the last are all of three or fewer.
    return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
  }
  template <typename Word>
  static Word WordOf(std::string_view bytes, size_t at) {
    Word word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
  }
  static uint32_t HashOf(std::string_view bytes);
  /// The slot that holds `bytes`, or the free one where it would go.
  size_t SlotOf(std::string_view bytes, uint32_t hash) const;
  void Grow();

  std::vector<Slot> slots_;     ///< a power of two of them, at most half in use
  std::vector<uint32_t> ends_;  ///< by number, where its bytes end in bytes_
  std::string bytes_;
};

}  // namespace pelmora
