/*
 * Copies rows into batches on one thread and hands them to a reader on another, so that fetching
 * can go on while earlier rows are read. TakeRow fills a batch, Send queues it and waits while too
 * many are queued, and Drain reads it and gives it back for reuse. The mutex guards the queue, the
 * spare batches and the end state; the batch being filled belongs to the fetching thread alone.
 * End must follow the last row, or Drain would go on waiting.
 */
#include "platform/db/row_pipe.h"

#include <algorithm>
#include <cstring>

namespace pelmora {
namespace {

constexpr size_t kBatchRows = 256;
/// Enough for the texts of most batches of wide rows; a batch ends earlier where its rows need more.
constexpr size_t kBatchBytes = 128 * 1024;
/// The batches that the fetching thread may have waiting: enough to keep both threads busy, few enough to stay in
/// the caches.
constexpr size_t kBatchesAhead = 4;

}  // namespace

void RowPipe::TakeRow(std::span<const SentValue> row) {
  if (is_stopped_.load(std::memory_order_relaxed)) throw Stopped();
  size_t size = 0;
  for (const SentValue& value : row) size += value.bytes.size();
  // A row goes whole into one batch, whose buffer cannot grow while views point into it: with 1072
  // bytes left, a row of 1500 starts the next batch.
  if (filling_ && (filling_->rows == kBatchRows || filling_->capacity - filling_->used < size)) Send();
  if (!filling_) filling_ = EmptyBatch(size);
  Batch& batch = *filling_;
  SentValue* copy = batch.values.data() + batch.rows * width_;
  char* bytes = batch.bytes.get() + batch.used;
  for (const SentValue& value : row) {
    *copy = value;
    if (const size_t count = value.bytes.size(); count > 0) {
      std::memcpy(bytes, value.bytes.data(), count);
      copy->bytes = {bytes, count};
      bytes += count;
    } else {
      // Otherwise the copy would keep pointing at the driver's memory.
      copy->bytes = std::string_view("");
    }
    ++copy;
  }
  batch.used = size_t(bytes - batch.bytes.get());
  ++batch.rows;
}

void RowPipe::Send() {
  std::unique_lock lock(mutex_);
  ready_.push_back(std::move(filling_));
  changed_.notify_all();
  changed_.wait(lock, [&] { return ready_.size() < kBatchesAhead || is_stopped_; });
  if (is_stopped_) throw Stopped();
}

std::unique_ptr<RowPipe::Batch> RowPipe::EmptyBatch(size_t bytes) {
  std::unique_ptr<Batch> batch;
  {
    const std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!batch) batch = std::make_unique<Batch>();
  batch->values.resize(kBatchRows * width_);
  if (batch->capacity < bytes) {
    batch->capacity = std::max(kBatchBytes, bytes);
    batch->bytes = std::make_unique_for_overwrite<char[]>(batch->capacity);
  }
  batch->used = 0;
  batch->rows = 0;
  return batch;
}

void RowPipe::End(std::exception_ptr failure) noexcept {
  const std::lock_guard lock(mutex_);
  // Rows fetched before a failure still reach the reader, since Drain raises the failure only once
  // the queue is empty.
  if (filling_ && !is_stopped_) ready_.push_back(std::move(filling_));
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const Stopped&) {
      failure = nullptr;  // the reader's own doing
    } catch (...) {
    }
  }
  failure_ = failure;
  is_ended_ = true;
  changed_.notify_all();
}

void RowPipe::Drain() {
  while (true) {
    std::unique_ptr<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !ready_.empty() || is_ended_; });
      if (ready_.empty()) break;
      batch = std::move(ready_.front());
      ready_.pop_front();
      changed_.notify_all();
    }
    const std::span<const SentValue> values = batch->values;
    // Runs without the lock, so that the next batch can be filled meanwhile. The batch is refilled
    // later, so the reader must copy what it keeps.
    for (size_t row = 0; row < batch->rows; ++row) reader_->TakeRow(values.subspan(row * width_, width_));
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
  if (failure_) std::rethrow_exception(failure_);
}

void RowPipe::Stop() noexcept {
  const std::lock_guard lock(mutex_);
  // Set under the lock although it is atomic: otherwise Send could test it, miss the notification
  // and then sleep.
  is_stopped_ = true;
  changed_.notify_all();
}

}  // namespace pelmora
