#include "platform/core/pages_ahead.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace pelmora {
namespace {

long OwnFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

/// Takes `bytes` in blocks of a megabyte, as a step does, writes into every page of them, and answers the pages that
/// this thread waited for meanwhile.
long FaultsOfTaking(size_t bytes, std::vector<void*>& taken) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const long before = OwnFaults();
  for (size_t at = 0; at < bytes; at += size_t(1) << 20) {
    auto* block = static_cast<char*>(malloc(size_t(1) << 20));
    taken.push_back(block);
    for (size_t byte = 0; byte < (size_t(1) << 20); byte += page) block[byte] = 1;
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

}  // namespace
}  // namespace pelmora
