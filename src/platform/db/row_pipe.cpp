#include "platform/db/row_pipe.h"

#include <algorithm>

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
  if (filling_ && (filling_->rows == kBatchRows || filling_->bytes.capacity() - filling_->bytes.size() < size)) Send();
  if (!filling_) filling_ = EmptyBatch(size);
  Batch& batch = *filling_;
  for (const SentValue& value : row) {
    SentValue& copy = batch.values.emplace_back(value);
    if (value.bytes.empty()) {
      copy.bytes = std::string_view("");
      continue;
    }
    // Within the capacity reserved: no byte moves.
    const size_t at = batch.bytes.size();
    batch.bytes.insert(batch.bytes.end(), value.bytes.begin(), value.bytes.end());
    copy.bytes = {batch.bytes.data() + at, value.bytes.size()};
  }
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
  batch->values.clear();
  batch->values.reserve(kBatchRows * size_t(reader_->ColumnCount()));
  batch->bytes.clear();
  batch->bytes.reserve(std::max(kBatchBytes, bytes));
  batch->rows = 0;
  return batch;
}

void RowPipe::End(std::exception_ptr failure) noexcept {
  const std::lock_guard lock(mutex_);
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
    const size_t width = batch->rows == 0 ? 0 : batch->values.size() / batch->rows;
    const std::span<const SentValue> values = batch->values;
    for (size_t row = 0; row < batch->rows; ++row) reader_->TakeRow(values.subspan(row * width, width));
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
  if (failure_) std::rethrow_exception(failure_);
}

void RowPipe::Stop() noexcept {
  const std::lock_guard lock(mutex_);
  is_stopped_ = true;
  changed_.notify_all();
}

}  // namespace pelmora
