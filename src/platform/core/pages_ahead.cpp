#include "platform/core/pages_ahead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pelmora {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)

namespace {

/// The blocks that are faulted in, and the size from which the heap maps a block of its own instead, which goes back
/// to the system when it is freed.
constexpr size_t kBlockBytes = size_t(4) << 20;
constexpr size_t kMappedBytes = 2 * kBlockBytes;
/// The most that is faulted in ahead, and the free space that the heap keeps at its top: more goes back to the system
/// as soon as it lies free there.
constexpr size_t kMostBytes = size_t(32) << 20;
constexpr size_t kKeptTopBytes = 2 * kMostBytes;

/// The heap moves these limits by itself as large blocks come and go, from far below. Until it has, it would map the
/// blocks afresh, and the larger of the step's own, instead of taking the pages faulted in for them, and give those
/// pages back to the system as soon as they lie free at its top.
void KeepPagesInTheHeap() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, int(kMappedBytes));
    mallopt(M_TRIM_THRESHOLD, int(kKeptTopBytes));
  });
}

/// Brings the whole pages of a block in, as a write would, without writing. False where the system cannot.
bool FaultIn(void* block, size_t bytes) {
  const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (uintptr_t(block) + bytes) & ~(page - 1);
  return to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
}

}  // namespace

PagesAhead::PagesAhead(size_t bytes) {
  if (bytes == 0) return;
  // What lies free in the heap already, as after an earlier step, is mostly in memory: the step takes that first.
  const size_t wanted = std::min(bytes, kMostBytes);
  const size_t lacking = wanted - std::min(wanted, mallinfo2().fordblks);
  if (lacking == 0) return;
  KeepPagesInTheHeap();
  // The last block is only what is still lacking: the heap keeps what is faulted in, wanted or not.
  blocks_.reserve((lacking + kBlockBytes - 1) / kBlockBytes);
  for (size_t taken = 0; taken < lacking; taken += kBlockBytes) {
    const size_t block_bytes = std::min(kBlockBytes, lacking - taken);
    void* block = malloc(block_bytes);
    if (block == nullptr) break;
    blocks_.push_back({block, block_bytes});
    faulted_ += block_bytes;
  }
  try {
    faulting_ = std::thread([this] {
      bool can_fault_in = true;
      for (const Block& block : blocks_) {
        can_fault_in = can_fault_in && FaultIn(block.start, block.bytes);
        free(block.start);
      }
    });
  } catch (const std::system_error&) {
    // Without a thread of its own, the step takes its pages as it goes.
    for (const Block& block : blocks_) free(block.start);
  }
}

PagesAhead::~PagesAhead() {
  if (faulting_.joinable()) faulting_.join();
  // Less than a block more is not worth the walk through the heap that giving it back takes.
  if (taken_ < faulted_ && faulted_ - taken_ > kBlockBytes) malloc_trim(0);
}

#else

PagesAhead::PagesAhead(size_t) {}

PagesAhead::~PagesAhead() = default;

#endif

}  // namespace pelmora
