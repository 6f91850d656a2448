#include "platform/core/variant.h"

#include <cmath>
#include <limits>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/sql.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

[[noreturn]] void RaiseConversion() { throw EVariantError("Invalid variant type conversion"); }

double NumberIn(QString text) {
  // Thousands separators go first: "1,234.5" is read as 1234.5.
  if (const auto number = TryStrToDouble(text.remove(u','))) return *number;
  RaiseConversion();
}

[[noreturn]] void RaiseOverflow() { throw EVariantError("Overflow while converting a variant"); }

template <class Integer>
qint64 Within(qint64 value) {
  // Narrows and compares: 300 as a quint8 becomes 44, which differs, so it raises.
  if (value != Integer(value)) RaiseOverflow();
  return value;
}

double SingleOf(double value) {
  // Checked before the cast, because converting a double beyond the float range is undefined.
  // Infinity raises as well; NaN compares false and passes.
  if (std::fabs(value) > std::numeric_limits<float>::max()) RaiseOverflow();
  return float(value);
}

}  // namespace

Variant::ArrayBox::ArrayBox(std::shared_ptr<VarArray> shared, bool by_reference)
    : array(std::move(shared)), is_reference(by_reference) {}

// Copying a plain box clones the array, so the copies change independently. Copying a reference
// shares it.
Variant::ArrayBox::ArrayBox(const ArrayBox& other)
    : ArrayBox(other.is_reference ? other.array : std::make_shared<VarArray>(*other.array), other.is_reference) {}

// Copies first, then moves the copy in, so assigning a box to itself is harmless.
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& other) { return *this = ArrayBox(other); }
// Compares the elements, not the pointers, and ignores whether either box is a reference.
bool Variant::ArrayBox::operator==(const ArrayBox& other) const { return *array == *other.array; }

// The fragment is const, so copies of the value can share it.
Variant::Variant(const Sql& fragment) : type_(VarType::kSql), value_(std::make_shared<const Sql>(fragment)) {}
Variant::Variant(const VarArray& array)
    : type_(VarType::kArray), value_(ArrayBox(std::make_shared<VarArray>(array), false)) {}

// Changes the tag only; the new type must use the slot that is already filled.
Variant Variant::Tagged(VarType type) && {
  type_ = type;
  return std::move(*this);
}

Variant Variant::FromDate(TDateTime value) { return Variant(value).Tagged(VarType::kDate); }
Variant Variant::FromCurrency(long double value) { return FromCurrencyUnits(RoundToEven(value * kCurrencyScale)); }

Variant Variant::FromBytes(QByteArray bytes) {
  Variant blob(VarType::kBytes, 0);
  blob.value_ = std::move(bytes);
  return blob;
}

int Variant::TypeCode() const {
  const auto* box = std::get_if<ArrayBox>(&value_);
  if (!box) return int(type_);
  // An array of integers gives 0x2003, and a reference to it 0x6003.
  return int(type_) | int(box->array->ElementType()) | (box->is_reference ? kVarByRefFlag : 0);
}

QString Variant::ToText() const {
  if (IsText()) return std::get<QString>(value_);
  if (IsInteger()) return IntToStr(ToInt64());
  if (IsReal()) return FloatToStrF(ToDouble(), FloatFormat::kGeneral, type_ == VarType::kSingle ? 7 : 15, 0);
  switch (type_) {
    case VarType::kEmpty:
    case VarType::kNull: return {};
    case VarType::kCurrency: return FormatDecimal(static_cast<long double>(ToCurrencyUnits()) / kCurrencyScale, {4});
    case VarType::kDate: return DateTimeToStr(ToDouble());
    case VarType::kBoolean: return ToBool() ? "True" : "False";
    case VarType::kBytes: return FromGbk(ToBytes());
    case VarType::kSql: return AsSql().Render();
    default: RaiseConversion();
  }
}

int Variant::ToInt() const { return int(Within<int>(ToInt64())); }

qint64 Variant::ToInt64() const {
  if (IsInteger()) return std::get<qint64>(value_);
  // Whole texts skip the double, which would lose digits above 2^53. A text such as "2.5" falls
  // through and is rounded to 2.
  if (const auto whole = IsText() ? TryStrToInt64(ToText()) : std::nullopt) return *whole;
  return RoundToEven(ToDouble());
}

double Variant::ToDouble() const {
  if (const auto* real = std::get_if<double>(&value_)) return *real;
  if (const auto* text = std::get_if<QString>(&value_)) return NumberIn(*text);
  const auto* whole = std::get_if<qint64>(&value_);
  // Null also sits in the whole-number slot, as 0, so it needs its own test. Blobs, fragments and
  // arrays have no such slot.
  if (!whole || IsNull()) RaiseConversion();
  // True is stored as 1 but reads as -1. Currency of 12.5 is stored as 125000 and scaled back.
  return IsCurrency() ? double(*whole) / kCurrencyScale : IsBoolean() ? double(-*whole) : double(*whole);
}

qint64 Variant::ToCurrencyUnits() const {
  // Currency hands out its stored units directly, without a detour through a rounded double.
  return IsCurrency() ? std::get<qint64>(value_) : RoundToEven(static_cast<long double>(ToDouble()) * kCurrencyScale);
}

bool Variant::ToBool() const {
  if (IsText() && SameText(ToText(), "True")) return true;
  if (IsText() && SameText(ToText(), "False")) return false;
  return ToDouble() != 0;
}

TDateTime Variant::ToDate() const {
  if (const auto date = IsText() ? TryStrToDateTime(ToText()) : std::nullopt) return *date;
  return ToDouble();
}

QByteArray Variant::ToBytes() const { return IsBytes() ? std::get<QByteArray>(value_) : ToGbk(ToText()); }

Variant Variant::CastTo(VarType type) const {
  // A kVariant target means that any type will do, as for array elements, so the value stays as it
  // is.
  if (type == type_ || type == VarType::kVariant) return *this;
  switch (type) {
    case VarType::kEmpty: return {};
    case VarType::kNull: return Null();
    case VarType::kByte: return {type, Within<quint8>(ToInt64())};
    case VarType::kSmallint: return {type, Within<qint16>(ToInt64())};
    case VarType::kInteger: return ToInt();
    // Names the type outright, since the qint64 constructor would tag a small number such as 5 as
    // kInteger.
    case VarType::kInt64: return {type, ToInt64()};
    case VarType::kSingle: return Variant(SingleOf(ToDouble())).Tagged(type);
    case VarType::kDouble: return ToDouble();
    case VarType::kCurrency: return FromCurrencyUnits(ToCurrencyUnits());
    case VarType::kDate: return FromDate(ToDate());
    case VarType::kBoolean: return ToBool();
    case VarType::kWideString:
    case VarType::kString: return Variant(ToText()).Tagged(type);
    case VarType::kBytes: return FromBytes(ToBytes());
    // Fragments and arrays cannot be made from other types.
    default: RaiseConversion();
  }
}

const QString& Variant::AsText() const {
  if (!IsText()) RaiseConversion();
  return std::get<QString>(value_);
}

const Sql& Variant::AsSql() const {
  if (!IsSql()) RaiseConversion();
  return *std::get<std::shared_ptr<const Sql>>(value_);
}

const VarArray& Variant::AsArray() const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  return *std::get<ArrayBox>(value_).array;
}

// A change made here shows in every value that shares the array by reference.
VarArray& Variant::AsArray() { return const_cast<VarArray&>(std::as_const(*this).AsArray()); }

Variant Variant::ArrayReference() const {
  // Called only for its check, so that a value of another type raises EVariantError.
  AsArray();
  Variant reference(VarType::kArray, 0);
  reference.value_ = ArrayBox(std::get<ArrayBox>(value_).array, true);
  return reference;
}

bool Variant::operator==(const Variant& other) const {
  // Fragments are compared by content, since comparing the slots would compare pointers. The tags
  // must match too, so an integer 1 differs from a double 1.
  return type_ == other.type_ && (IsSql() ? AsSql() == other.AsSql() : value_ == other.value_);
}

}  // namespace pelmora
