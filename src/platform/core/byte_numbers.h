// Numbers for the byte strings that a reader of thousands of rows meets again and again: codes, BOM numbers, usages.
// The strings lie one after the other in a single block, and the table beside them holds only each one's hash and
// number, so that a lookup reads two places in memory where a map of nodes chases three or more.
#pragma once

#include <QString>
#include <cstdint>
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

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t number = -1;  ///< -1 while the slot is free
  };

  static uint32_t HashOf(std::string_view bytes);
  /// The slot that holds `bytes`, or the free one where it would go.
  size_t SlotOf(std::string_view bytes, uint32_t hash) const;
  void Grow();

  std::vector<Slot> slots_;     ///< a power of two of them, at most half in use
  std::vector<uint32_t> ends_;  ///< by number, where its bytes end in bytes_
  std::string bytes_;
};

}  // namespace pelmora
