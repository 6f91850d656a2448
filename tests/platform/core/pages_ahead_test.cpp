#include "platform/core/pages_ahead.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/memory.h"

namespace pelmora {
namespace {

long OwnFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

/// Takes `bytes` in blocks, as a step does, writes into every page of them, and answers the pages that this thread
/// waited for meanwhile.
long FaultsOfTaking(size_t bytes, std::vector<void*>& taken, size_t block_bytes = size_t(1) << 20) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const long before = OwnFaults();
  for (size_t at = 0; at < bytes; at += block_bytes) {
    auto* block = static_cast<char*>(malloc(block_bytes));
    taken.push_back(block);
    for (size_t byte = 0; byte < block_bytes; byte += page) block[byte] = 1;
  }
  return OwnFaults() - before;
}

TEST(PagesAhead, AStepFindsThePagesThatItTakesAfterwardsInMemory) {
  constexpr size_t kBytes = size_t(24) << 20;
  const long pages = long(kBytes / size_t(sysconf(_SC_PAGESIZE)));
  std::vector<void*> taken;
  // Without them, each page costs the step a fault: the pages are fresh to the process.
  EXPECT_GT(FaultsOfTaking(kBytes, taken), pages / 2);
  { const PagesAhead ahead(2 * kBytes); }
  EXPECT_LT(FaultsOfTaking(kBytes, taken), pages / 20);
  for (void* block : taken) free(block);
}

TEST(PagesAhead, TakesNothingWhereTheHeapHoldsFreeMemoryAlready) {
  constexpr size_t kBytes = size_t(16) << 20;
  constexpr size_t kSmallBytes = size_t(64) << 10;
  { const PagesAhead first(kBytes); }
  // What an earlier step let go lies free among what it kept, in blocks too small for one of the pages ahead.
  std::vector<void*> kept;
  FaultsOfTaking(2 * kBytes, kept, kSmallBytes);
  for (size_t at = 0; at < kept.size(); at += 2) free(std::exchange(kept[at], nullptr));
  const size_t before = ResidentBytes();
  { const PagesAhead again(kBytes); }
  EXPECT_LT(ResidentBytes(), before + kBytes / 4);
  for (void* block : kept) free(block);
}

// A small run asks for less than one of the blocks: the heap keeps what is faulted in, so more would stay in memory for
// nothing.
TEST(PagesAhead, FaultsInNoMoreThanItIsAskedFor) {
  constexpr size_t kBytes = size_t(1) << 20;
  const size_t before = ResidentBytes();
  { const PagesAhead ahead(mallinfo2().fordblks + kBytes); }
  EXPECT_LT(ResidentBytes(), before + 2 * kBytes);
}

}  // namespace
}  // namespace pelmora
