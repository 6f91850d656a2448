#include "platform/core/csv.h"

#include "platform/core/exception.h"

namespace pelmora {

bool CsvReader::Read(QStringList& cells) {
  cells.clear();
  while (SkipLineBreak()) continue;
  if (at_ == text_.size()) return false;
  record_line_ = line_;
  for (cells << ReadCell(); at_ < text_.size() && text_.at(at_) == u','; cells << ReadCell()) ++at_;
  return true;
}

bool CsvReader::AtCellEnd() const {
  return at_ == text_.size() || text_.at(at_) == u',' || text_.at(at_) == u'\r' || text_.at(at_) == u'\n';
}

bool CsvReader::SkipLineBreak() {
  const QStringView rest = QStringView(text_).sliced(at_);
  if (!rest.startsWith(u'\r') && !rest.startsWith(u'\n')) return false;
  at_ += rest.startsWith(u"\r\n") ? 2 : 1;
  ++line_;
  return true;
}

QString CsvReader::ReadCell() {
  const qsizetype start = at_;
  if (AtCellEnd() || text_.at(at_) != u'"') {
    while (!AtCellEnd()) ++at_;
    return text_.sliced(start, at_ - start);
  }
  do {  // a doubled quote reads as one quoted stretch following another
    at_ = text_.indexOf(u'"', at_ + 1) + 1;
    if (at_ == 0) throw EConvertError("引号没有结束");
  } while (at_ < text_.size() && text_.at(at_) == u'"');
  if (!AtCellEnd()) throw EConvertError("结束的引号之后应当是逗号或换行");
  QString cell = text_.sliced(start + 1, at_ - start - 2).replace("\"\"", "\"");
  line_ += int(cell.count(u'\n'));
  return cell;
}

}  // namespace pelmora
