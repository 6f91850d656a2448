// How a value becomes one of a column's type. Both engines store only what has passed through here.
#pragma once

#include <optional>

#include "platform/core/variant.h"
#include "platform/db/field_type.h"

namespace pelmora {

/// The type that a value has by itself; kUnknown for NULL. A whole real counts as an integer.
FieldType TypeOfValue(const Variant& value);

/// Null, or a text, an integer, a real of 15 digits, a date or bytes. Raises EDatabaseError.
Variant ConvertValue(const Variant& value, FieldType type);

/// A number with or without thousands separators, or a fraction "a/b".
std::optional<double> ParseQuantity(const QString& text);

/// The shortest of "2024-03-01", "2024-03-01 08:30:00" and "2024-03-01 08:30:00.250": these sort as
/// their moments do, and a plain date matches midnight in any program.
QString StoredDateText(TDateTime value);

}  // namespace pelmora
