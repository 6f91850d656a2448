/*
 * Numbers distinct byte strings through a hash table with linear probing. Number adds what it does
 * not find, while Find only looks. Both rely on Grow keeping at least half the slots free, since
 * the probe in SlotOf ends only at a match or a free slot.
 */
#include "platform/core/byte_numbers.h"

#include <limits>
#include <stdexcept>

namespace pelmora {
namespace {

constexpr size_t kFirstSlots = 64;

uint64_t Mixed(uint64_t word) {
  word ^= word >> 31;
  word *= 0xBF58476D1CE4E5B9u;
  return word ^ word >> 29;
}

}  // namespace

// Most strings are codes of a few bytes: they are read in words of a fixed size, the last one overlapping the one
// before where the string has no whole number of them.
inline uint32_t ByteNumbers::HashOf(std::string_view bytes) {
  const char* data = bytes.data();
  const size_t size = bytes.size();
  uint64_t hash = 0x9E3779B97F4A7C15u ^ size;
  if (size >= 8) {
    // Stops before the last word, which is read from the end: 16 bytes are read at 0 and 8, 12
    // bytes at 0 and 4.
    for (size_t at = 0; at + 8 < size; at += 8) hash = Mixed(hash ^ WordOf<uint64_t>(bytes, at));
    hash = Mixed(hash ^ WordOf<uint64_t>(bytes, size - 8));
  } else if (size >= 4) {
    hash = Mixed(hash ^ (uint64_t(WordOf<uint32_t>(bytes, 0)) << 32 | WordOf<uint32_t>(bytes, size - 4)));
  } else if (size > 0) {
    hash = Mixed(hash ^
                 (uint64_t(uint8_t(data[0])) << 16 | uint64_t(uint8_t(data[size / 2])) << 8 | uint8_t(data[size - 1])));
  }
  hash *= 0x94D049BB133111EBu;
  return uint32_t(hash >> 32);
}

inline size_t ByteNumbers::SlotOf(std::string_view bytes, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number < 0 || (slot.hash == hash && SameBytes(Bytes(slot.number), bytes))) return at;
  }
}

void ByteNumbers::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : 2 * old.size(), Slot());
  const size_t mask = slots_.size() - 1;
  // The strings are known to be distinct, so the stored hash is enough to place them again.
  for (const Slot& slot : old) {
    if (slot.number < 0) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].number >= 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

ByteNumbers::Numbered ByteNumbers::Number(std::string_view bytes) {
  // Growing comes before the slot is taken, as it would invalidate the reference. Of 64 slots 32
  // may be used; the 33rd string makes it 128.
  if (2 * (ends_.size() + 1) > slots_.size()) Grow();
  const uint32_t hash = HashOf(bytes);
  Slot& slot = slots_[SlotOf(bytes, hash)];
  if (slot.number >= 0) return {slot.number, false};
  // Checked before anything is stored, because ends_ holds 32-bit offsets.
  if (bytes_.size() + bytes.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("ByteNumbers holds at most 4 GiB");
  }
  bytes_.append(bytes);
  ends_.push_back(uint32_t(bytes_.size()));
  slot = {hash, int32_t(ends_.size() - 1)};
  return {slot.number, true};
}

int ByteNumbers::Find(std::string_view bytes) const {
  // Without slots the mask in SlotOf would wrap around and index an empty vector.
  if (slots_.empty()) return -1;
  return slots_[SlotOf(bytes, HashOf(bytes))].number;
}

}  // namespace pelmora
