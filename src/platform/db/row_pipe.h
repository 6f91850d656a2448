// The rows of a result on their way from the thread that fetches them from the engine to the one that reads them.
// A driver's bytes last only until its next row, so the rows are copied, a batch at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db/row_sink.h"

namespace pelmora {

class RowPipe final : public RowSink {
 public:
  /// Whose rows they are. Set on the fetching thread before its first row, once the query is known.
  void SetReader(RowSink& reader) {
    reader_ = &reader;
    width_ = size_t(reader.ColumnCount());
  }

  // On the fetching thread.
  int ColumnCount() const override { return reader_->ColumnCount(); }
  FieldType TypeOf(int column) const override { return reader_->TypeOf(column); }
  /// Raises once the reader has stopped, which ends the query.
  void TakeRow(std::span<const SentValue> row) override;
  /// After the last row, or with what ended the query.
  void End(std::exception_ptr failure) noexcept;

  // On the reading thread.
  /// Hands the reader every row, in their order, until the fetching ends; raises what ended it.
  void Drain();
  /// The reader takes no more rows: the fetching ends at its next row.
  void Stop() noexcept;

 private:
  struct Batch {
    std::vector<SentValue> values;  ///< row after row
    std::unique_ptr<char[]> bytes;  ///< where the values' bytes lie
    size_t capacity = 0, used = 0;  ///< of `bytes`
    size_t rows = 0;
  };
  struct Stopped {};

  void Send();
  std::unique_ptr<Batch> EmptyBatch(size_t bytes);

  size_t width_ = 0;  ///< the values of a row

  RowSink* reader_ = nullptr;
  std::unique_ptr<Batch> filling_;  ///< by the fetching thread
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Batch>> ready_;
  std::vector<std::unique_ptr<Batch>> spare_;  ///< read, to be filled again
  std::exception_ptr failure_;
  bool is_ended_ = false;
  std::atomic<bool> is_stopped_ = false;
};

}  // namespace pelmora
