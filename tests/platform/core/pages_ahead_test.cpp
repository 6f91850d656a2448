#include "platform/core/pages_ahead.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "support/memory.h"

namespace pelmora {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

/// Whether the system brings a page in, as a write would, without a write: Linux does from 5.14 on.
bool SystemFaultsPagesIn() {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  void* at = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return false;
  const bool faults_in = madvise(at, page, MADV_POPULATE_WRITE) == 0;
  munmap(at, page);
  return faults_in;
}

/// Has the system refuse to fault pages in for this thread and those that it starts, as one older than that does.
bool RefuseFaultingIn() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_madvise, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, MADV_POPULATE_WRITE, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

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

/// Runs `body` in a process started afresh, which tells its failures. The pages that an earlier test let go stay in
/// the heap, and the heap's limits are set by the first step ahead, so in this process a step would find pages in
/// memory without any.
void InAFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    testing::TestPartResultArray failures;
    {
      const testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
      body();
    }
    for (int at = 0; at < failures.size(); ++at) {
      const testing::TestPartResult& failure = failures.GetTestPartResult(at);
      fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(), failure.message());
    }
    return failures.size();
  };
  EXPECT_EXIT(std::exit(run() == 0 ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(PagesAhead, AStepFindsThePagesThatItTakesAfterwardsInMemory) {
  InAFreshProcess([] {
    constexpr size_t kBytes = size_t(24) << 20;
    const long pages = long(kBytes / size_t(sysconf(_SC_PAGESIZE)));
    std::vector<void*> taken;
    // Without them, each page costs the step a fault: the pages are fresh to the process.
    EXPECT_GT(FaultsOfTaking(kBytes, taken), pages / 2);
    { const PagesAhead ahead(2 * kBytes); }
    if (SystemFaultsPagesIn()) {
      EXPECT_LT(FaultsOfTaking(kBytes, taken), pages / 20);
    } else {
      EXPECT_GT(FaultsOfTaking(kBytes, taken), pages / 2)
          << "this system cannot fault pages in without writing to them, so the step takes its own";
    }
    for (void* block : taken) free(block);
  });
}

// The blocks go back to the heap untouched, and the step takes its pages itself as before.
TEST(PagesAhead, WhereTheSystemCannotFaultPagesInItTouchesNone) {
  InAFreshProcess([] {
    constexpr size_t kBytes = size_t(16) << 20;
    const long pages = long(kBytes / size_t(sysconf(_SC_PAGESIZE)));
    std::thread([&] {
      ASSERT_TRUE(RefuseFaultingIn());
      ASSERT_FALSE(SystemFaultsPagesIn());
      const size_t before = ResidentBytes();
      { const PagesAhead ahead(mallinfo2().fordblks + kBytes); }
      EXPECT_LT(ResidentBytes(), before + kBytes / 8);
      std::vector<void*> taken;
      EXPECT_GT(FaultsOfTaking(kBytes, taken), pages / 2);
      for (void* block : taken) free(block);
    }).join();
  });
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

// A step of many small parts takes a fraction of what was faulted in for it; the heap would keep the rest for nothing.
// What it finds free in the heap decides how much is faulted in, and earlier tests leave some there.
TEST(PagesAhead, GivesBackWhatTheStepTurnedOutNotToTake) {
  InAFreshProcess([] {
    constexpr size_t kBytes = size_t(16) << 20;
    malloc_trim(0);
    const size_t before = ResidentBytes();
    if (SystemFaultsPagesIn()) {
      { const PagesAhead kept(mallinfo2().fordblks + kBytes); }
      EXPECT_GT(ResidentBytes(), before + kBytes / 2) << "what no step says it took stays in the heap";
    }
    {
      PagesAhead ahead(mallinfo2().fordblks + kBytes);
      ahead.Takes(size_t(1) << 20);
    }
    EXPECT_LT(ResidentBytes(), before + kBytes / 4);
  });
}

}  // namespace
}  // namespace pelmora
