/*
 * Settles how a field is written in a grid column and applies that to whichever record the field
 * currently stands on. The constructor picks a rule, LeaveCountersUnformatted may then turn a
 * number into plain text, and Text and LoadPicture read through the kept pointers, so field and
 * column must outlive the cell.
 */
#include "frame/grids/field_cells.h"

#include "controls/grid/data_grid.h"
#include "platform/core/text.h"
#include "platform/db/field.h"

namespace pelmora {
namespace {

constexpr TDateTime kLastDayOfNoDate = 10;
/// An empty picture is stored as a stump of some bytes.
constexpr int kLongestEmptyPicture = 70;

}  // namespace

FieldCell::FieldCell(const Field& field, const TCDColumn& column, DatePictures dates)
    : field_(&field), column_(&column), dates_(std::move(dates)) {
  const TkvColumnDataType kind = column.DataType();
  // The field's type is tested before the column's kind, so a date-time field is written as a date
  // even in a numeric column.
  rule_ = field.DataType() == FieldType::kDateTime  ? Rule::kDate
          : kind == cdImage                         ? Rule::kPicture
          : kind == cdCurrency || kind == cdNumeric ? Rule::kNumber
                                                    : Rule::kText;
}

void FieldCell::LeaveCountersUnformatted() {
  const QString& name = field_->FieldName();
  const bool is_counter = UpperCase(name).contains("ID") || name.contains("编号") || name.startsWith("年");
  if (rule_ == Rule::kNumber && column_->DataType() == cdNumeric && is_counter) rule_ = Rule::kText;
}

QString FieldCell::Text() const {
  if (rule_ == Rule::kText) return field_->AsString();
  if (rule_ == Rule::kPicture || field_->IsNull()) return {};
  if (rule_ == Rule::kDate) return DateText();
  // An empty string in a number column stays blank instead of being formatted as a number.
  if (field_->DataType() == FieldType::kString && field_->AsString().isEmpty()) return {};
  return column_->FormatValue(field_->AsFloat());
}

QString FieldCell::DateText() const {
  const TDateTime value = field_->AsDateTime();
  // With bare_time "hh:nn", 0.5 gives "12:00"; with an empty picture it gives nothing.
  if (value <= kLastDayOfNoDate)
    return dates_.bare_time.isEmpty() ? QString() : FormatDateTime(dates_.bare_time, value);
  return value == DateOf(value) ? DateToStr(value) : FormatDateTime(dates_.with_time, value);
}

void FieldCell::LoadPicture(TkvGrid& grid, int col, int row) const {
  const QByteArray bytes = field_->AsBytes();
  grid.SetObjects(col, row, bytes.size() > kLongestEmptyPicture ? CellObject(CellPicture(bytes)) : CellObject());
}

}  // namespace pelmora
