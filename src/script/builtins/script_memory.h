// The memory that scripts allocate. An address is a place in a table of blocks, never one of the process, and
// every access is checked against the block's bounds.
#pragma once

#include <span>

namespace pelmora {

/// A block of zero bytes; 0 for no bytes.
int AllocMem(int size);
/// Keeps the bytes that remain and answers the new address. Address 0 allocates, size 0 frees.
int ReallocMem(int address, int size);
/// Raises unless the bytes lie within one block.
std::span<char> MemoryAt(int address, int count);

}  // namespace pelmora
