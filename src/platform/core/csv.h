// Reads comma-separated text as RFC 4180 has it, with any kind of line break.
#pragma once

#include <QStringList>

namespace pelmora {

class CsvReader {
 public:
  explicit CsvReader(QString text) : text_(std::move(text)) {}

  /// The next record, passing over blank lines; false at the end. A misplaced quote raises EConvertError.
  bool Read(QStringList& cells);
  /// Where that record begins, from 1.
  int Line() const { return record_line_; }

 private:
  bool AtCellEnd() const;
  bool SkipLineBreak();
  QString ReadCell();

  QString text_;
  qsizetype at_ = 0;
  int line_ = 1;
  int record_line_ = 1;
};

}  // namespace pelmora
