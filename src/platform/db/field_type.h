// The type of a result's column.
#pragma once

namespace pelmora {

/// The ordinals are kept in lists and layouts. Our engines report only kString, kInteger, kFloat,
/// kDateTime, kAutoInc and kBlob.
enum class FieldType {
  kUnknown = 0,
  kString = 1,
  kSmallint = 2,
  kInteger = 3,
  kWord = 4,
  kBoolean = 5,
  kFloat = 6,
  kCurrency = 7,
  kBcd = 8,
  kDate = 9,
  kTime = 10,
  kDateTime = 11,
  kAutoInc = 14,
  kBlob = 15,
  kMemo = 16,
  kGraphic = 17,
  kLargeint = 25,
};

constexpr bool IsNumberType(FieldType type) {
  using enum FieldType;
  return type == kInteger || type == kFloat || type == kCurrency || type == kBcd || type == kAutoInc;
}

constexpr bool IsPictureType(FieldType type) { return type == FieldType::kBlob || type == FieldType::kGraphic; }

}  // namespace pelmora
