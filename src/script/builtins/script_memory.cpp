/*
 * Gives scripts blocks of bytes under made-up addresses, kept in a map ordered by starting
 * address. AllocMem and ReallocMem both place a new block, and MemoryAt turns an address and a
 * count into a span of the block that holds them. Such a span ends with its block, so it must not
 * be kept across a ReallocMem of that address.
 */
#include "script/builtins/script_memory.h"

#include <map>
#include <vector>

#include "script/builtins/byte_text.h"
#include "script/errors.h"

namespace pelmora {
namespace {

constexpr qint64 kFirstAddress = 0x4000'0000;
constexpr qint64 kGap = 16;  // so that running off one block does not reach the next

[[noreturn]] void RaiseBadAddress() { throw EMathParserError("Invalid memory address"); }

struct Memory {
  /// The first free stretch from `start` on.
  qint64 FreeAddress(qint64 start, int size) const {
    // The blocks come in address order, so the first wide enough hole wins. With start at 0, size
    // 8, a 4-byte block at 0 and another at 100, start moves to 4 + 16 = 20, and 100 >= 20 + 8 +
    // 16 ends the search.
    for (const auto& [address, bytes] : blocks) {
      if (address >= start + size + kGap) break;
      start = std::max(start, address + qint64(bytes.size()) + kGap);
    }
    return start;
  }

  /// Addresses are used again as late as possible, so that a stale one is refused.
  int Place(std::vector<char> bytes) {
    const int size = int(bytes.size());
    // Normally `next` lies beyond every block and is free. Only after the addresses have started
    // over can blocks lie ahead, and then a hole is searched for.
    qint64 address = !blocks.empty() && blocks.rbegin()->first >= next ? FreeAddress(next, size) : next;
    if (address + size > INT32_MAX) address = FreeAddress(kFirstAddress, size);
    if (address + size > INT32_MAX) throw EMathParserError("Out of memory");
    next = address + size + kGap;
    blocks[int(address)] = std::move(bytes);
    return int(address);
  }

  std::map<int, std::vector<char>> blocks;
  qint64 next = kFirstAddress;
} memory;

}  // namespace

int AllocMem(int size) { return ReallocMem(0, size); }

int ReallocMem(int address, int size) {
  const auto block = memory.blocks.find(address);
  if (address != 0 && block == memory.blocks.end()) RaiseBadAddress();
  std::vector<char> bytes(CheckedSize(size));
  if (address != 0) std::copy_n(block->second.begin(), std::min(bytes.size(), block->second.size()), bytes.begin());
  // The new block is placed while the old one still exists, so the two addresses differ, and
  // running out of addresses leaves the old block intact.
  const int moved = bytes.empty() ? 0 : memory.Place(std::move(bytes));
  memory.blocks.erase(address);
  return moved;
}

std::span<char> MemoryAt(int address, int count) {
  if (count <= 0) return {};
  // The block before the first one that starts after the address is the only one that can contain
  // it.
  const auto after = memory.blocks.upper_bound(address);
  if (after == memory.blocks.begin()) RaiseBadAddress();
  auto& [start, bytes] = *std::prev(after);
  // Counting in 64 bits keeps a large offset plus count from overflowing.
  if (qint64(address) - start + count > qint64(bytes.size())) RaiseBadAddress();
  return std::span(bytes).subspan(address - start, count);
}

}  // namespace pelmora
