// Fresh memory that a step is about to take, brought in on another core while the step's own thread works.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace pelmora {

/// Takes up to `bytes` from the heap in blocks, no more than the heap keeps while they lie free and less what it holds
/// free already, and has a thread of its own fault in the pages of each block and give it back to the heap, so that the
/// heap hands those pages out again without the system stopping the step's thread for each one. That thread touches
/// only the blocks that it still holds; the step may take memory in the first of them while the last are being faulted
/// in. Where the system cannot fault pages in without writing to them, the blocks go back as they are, and the step
/// takes its pages as it goes.
class [[nodiscard]] PagesAhead {
 public:
  explicit PagesAhead(size_t bytes);
  PagesAhead(const PagesAhead&) = delete;
  PagesAhead& operator=(const PagesAhead&) = delete;
  /// Waits until every block is back in the heap. What was faulted in beyond what the step took goes back to the
  /// system, if the step has said how much it took.
  ~PagesAhead();

  /// What the step turned out to take, once it knows: a step of many small parts may need a fraction of what it asked
  /// for, and the heap would keep the rest.
  void Takes(size_t bytes) { taken_ = bytes; }

 private:
  struct Block {
    void* start;
    size_t bytes;
  };
  std::vector<Block> blocks_;
  size_t faulted_ = 0;  ///< the blocks' bytes
  size_t taken_ = SIZE_MAX;
  std::thread faulting_;
};

}  // namespace pelmora
