// Runs numbered inputs in child processes, so that a crash or a hang ends only its batch and is found again by
// its number. Whatever makes an input from its number must give the same input each time.
#pragma once

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace pelmora {

struct FuzzTally {
  unsigned inputs = 0;
  int stopped = 0;  ///< took longer than two seconds
  int crashed = 0;
};

/// Calls `run(number)` from `first` on, `batch` numbers to a process, until `seconds` have passed. `report` hears
/// of each number whose process crashed or had to be stopped; the batch goes on after it.
template <class Run, class Report>
FuzzTally RunInBatches(int seconds, unsigned first, unsigned batch, Run run, Report report) {
  auto& next =
      *static_cast<unsigned*>(mmap(nullptr, sizeof first, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  FuzzTally tally;
  next = first;
  for (const QDeadlineTimer end(seconds * 1000); !end.hasExpired(); ++next) {
    if (fork() == 0) {
      for (const unsigned stop = next + batch; next < stop; ++next) {
        alarm(2);
        run(next);
      }
      std::_Exit(0);
    }
    int status = 0;
    wait(&status);
    if (status == 0) continue;
    const bool is_slow = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    ++(is_slow ? tally.stopped : tally.crashed);
    report(next, is_slow);
  }
  tally.inputs = next - first;
  munmap(&next, sizeof next);
  return tally;
}

inline std::ostream& operator<<(std::ostream& out, const FuzzTally& tally) {
  return out << tally.inputs << " inputs, " << tally.stopped << " stopped, " << tally.crashed << " crashes";
}

}  // namespace pelmora
