// What a test can ask about the memory of its own process.
#pragma once

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

namespace pelmora {

/// The bytes of the pages that the process has in memory now, those of the heap's free blocks included. The process
/// takes no huge pages from then on: where the system gives them to large blocks, a block that is touched here and
/// there would have megabytes in memory at once.
inline size_t ResidentBytes() {
  static const int kSmallPages = prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  if (kSmallPages != 0) ADD_FAILURE() << "huge pages stay on";
  FILE* statm = fopen("/proc/self/statm", "r");
  size_t pages = 0, resident = 0;
  if (statm == nullptr || fscanf(statm, "%zu %zu", &pages, &resident) != 2) ADD_FAILURE() << "no /proc/self/statm";
  if (statm) fclose(statm);
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace pelmora
