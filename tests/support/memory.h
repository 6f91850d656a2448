// What a test can ask about the memory of its own process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace pelmora {

/// The bytes of the pages that the process has in memory now, those of the heap's free blocks included.
inline size_t ResidentBytes() {
  FILE* statm = fopen("/proc/self/statm", "r");
  size_t pages = 0, resident = 0;
  if (statm == nullptr || fscanf(statm, "%zu %zu", &pages, &resident) != 2) ADD_FAILURE() << "no /proc/self/statm";
  if (statm) fclose(statm);
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace pelmora
