/*
 * Reads and writes a column through the owning DataSet by index, keeping no value itself, so each
 * call sees the current record.
 */
#include "platform/db/field.h"

#include "platform/db/data_set.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

// Numbers and dates skip the conversion, so a date read as a float gives its day number. Other
// values are converted to `type`, with NULL as 0.
double NumberOf(const Variant& value, FieldType type) {
  if (value.IsNumber() || value.IsDate()) return value.ToDouble();
  try {
    const Variant converted = ConvertValue(value, type);
    return converted.IsNull() ? 0 : converted.ToDouble();
  } catch (const EDatabaseError& error) {
    throw EConvertError(error.Message());
  }
}

}  // namespace

bool Field::IsNull() const { return Value().IsNull(); }
Variant Field::Value() const { return owner_->ValueOf(index_); }
QString Field::AsString() const {
  return type_ == FieldType::kBlob ? QString::fromUtf8(AsBytes()) : owner_->TextOf(index_);
}
double Field::AsFloat() const { return NumberOf(Value(), FieldType::kFloat); }
// Goes through the float, so a text is read by the same rules as in AsFloat.
int Field::AsInteger() const { return Variant(AsFloat()).ToInt(); }
TDateTime Field::AsDateTime() const { return NumberOf(Value(), FieldType::kDateTime); }

QByteArray Field::AsBytes() const {
  const Variant value = Value();
  return value.IsBytes() ? value.ToBytes() : value.ToText().toUtf8();
}

void Field::SetValue(const Variant& value) { owner_->SetValueOf(index_, value); }

}  // namespace pelmora
