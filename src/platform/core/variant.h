// The tagged value of scripts, grid formulas, bound parameters and published properties.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <compare>
#include <memory>
#include <variant>

#include "platform/core/date_time.h"

namespace pelmora {

class Sql;
class VarArray;

/// The numbers are the type codes that scripts see.
enum class VarType : quint16 {
  kEmpty = 0,
  kNull = 1,
  kSmallint = 2,
  kInteger = 3,
  kSingle = 4,
  kDouble = 5,
  kCurrency = 6,
  kDate = 7,
  kWideString = 8,
  kBoolean = 11,
  kVariant = 12,  ///< only as the element type of an array
  kByte = 17,
  kInt64 = 20,
  kString = 0x100,
  kBytes = 0x101,  ///< a blob
  kSql = 0x102,    ///< a statement fragment with its values
  kArray = 0x2000,
};

inline constexpr int kVarByRefFlag = 0x4000;

class Variant {
 public:
  /// Currency is a whole number of ten-thousandths.
  static constexpr qint64 kCurrencyScale = 10'000;

  Variant() = default;
  Variant(bool value) : Variant(VarType::kBoolean, qint64(value)) {}
  Variant(int value) : Variant(VarType::kInteger, qint64(value)) {}
  Variant(qint64 value) : Variant(value == int(value) ? VarType::kInteger : VarType::kInt64, value) {}
  Variant(long value) : Variant(qint64(value)) {}
  Variant(double value) : type_(VarType::kDouble), value_(value) {}
  Variant(long double value) : Variant(double(value)) {}
  Variant(QString text) : type_(VarType::kString), value_(std::move(text)) {}
  Variant(const char* text) : Variant(QString(text)) {}
  Variant(const void*) = delete;  // would silently become a Boolean
  explicit Variant(const Sql& fragment);
  explicit Variant(const VarArray& array);

  static Variant Null() { return {VarType::kNull, 0}; }
  static Variant FromDate(TDateTime value);
  static Variant FromCurrency(long double value);
  static Variant FromCurrencyUnits(qint64 ten_thousandths) { return {VarType::kCurrency, ten_thousandths}; }
  static Variant FromBytes(QByteArray bytes);

  VarType Type() const { return type_; }
  /// The type, for an array with its element type and by-reference flag.
  int TypeCode() const;

  bool IsEmpty() const { return type_ == VarType::kEmpty; }
  bool IsNull() const { return type_ == VarType::kNull; }
  bool IsText() const { return type_ == VarType::kString || type_ == VarType::kWideString; }
  bool IsInteger() const {
    return type_ == VarType::kInteger || type_ == VarType::kInt64 || type_ == VarType::kSmallint ||
           type_ == VarType::kByte;
  }
  bool IsReal() const { return type_ == VarType::kDouble || type_ == VarType::kSingle; }
  bool IsCurrency() const { return type_ == VarType::kCurrency; }
  /// An integer, a real or currency.
  bool IsNumber() const { return IsInteger() || IsReal() || IsCurrency(); }
  bool IsDate() const { return type_ == VarType::kDate; }
  bool IsBoolean() const { return type_ == VarType::kBoolean; }
  bool IsBytes() const { return type_ == VarType::kBytes; }
  bool IsSql() const { return type_ == VarType::kSql; }
  bool IsArray() const { return type_ == VarType::kArray; }

  /// Empty and Null give "", a real its 15 digits, a fragment its rendered text.
  QString ToText() const;
  // The other conversions read Empty as 0 and True as -1, and raise EVariantError for Null and for a
  // text that is no such value. Texts may have thousands separators; reals round halves to even.
  int ToInt() const;
  qint64 ToInt64() const;
  double ToDouble() const;
  qint64 ToCurrencyUnits() const;
  bool ToBool() const;
  TDateTime ToDate() const;
  /// A blob's bytes, or the GBK bytes of anything else's text.
  QByteArray ToBytes() const;
  Variant CastTo(VarType type) const;

  // These raise EVariantError when the value is of another type.
  /// The text itself, where ToText would copy it.
  const QString& AsText() const;
  const Sql& AsSql() const;
  const VarArray& AsArray() const;
  VarArray& AsArray();
  /// A value that shares this array, as do its copies, where any other copy has its own.
  Variant ArrayReference() const;

  /// Same type and same content. Scripts compare with `CompareVariants`.
  bool operator==(const Variant& other) const;

 private:
  struct ArrayBox {
    ArrayBox(std::shared_ptr<VarArray> shared, bool by_reference);
    ArrayBox(const ArrayBox& other);
    ArrayBox& operator=(const ArrayBox& other);
    ArrayBox(ArrayBox&&) noexcept = default;
    ArrayBox& operator=(ArrayBox&&) noexcept = default;
    bool operator==(const ArrayBox& other) const;

    std::shared_ptr<VarArray> array;
    bool is_reference;
  };

  Variant(VarType type, qint64 value) : type_(type), value_(value) {}
  Variant Tagged(VarType type) &&;

  VarType type_ = VarType::kEmpty;
  std::variant<qint64, double, QString, QByteArray, std::shared_ptr<const Sql>, ArrayBox> value_;
};

// Null makes the result Null, and Empty acts as 0 or "". Two texts join under +; otherwise a text is
// converted. An integer result that leaves 32 bits becomes a real, and a date ± a number is a date.
// A zero divisor or a result that is not finite raises EMathError.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);

/// Two texts compare by their GBK bytes, everything else by value. Null equals Null and is below all else.
std::partial_ordering CompareVariants(const Variant& a, const Variant& b);

/// An array of one or more dimensions. Copies are cheap until one is changed.
class VarArray {
 public:
  struct Bounds {
    int low, high;
    bool operator==(const Bounds&) const = default;
  };

  explicit VarArray(QList<Bounds> bounds, VarType element_type = VarType::kVariant);
  /// One dimension, counted from 0.
  static VarArray Of(QList<Variant> elements);

  VarType ElementType() const { return element_type_; }
  int DimensionCount() const { return int(bounds_.size()); }
  /// `dimension` counts from 1.
  Bounds BoundsOf(int dimension) const;
  /// The first index runs fastest.
  const QList<Variant>& Elements() const { return elements_; }

  const Variant& Get(const QList<int>& indexes) const;
  /// An element that is an array as a value that shares it, so that changing that value changes the element
  /// and nothing else; any other element as a copy.
  Variant ElementReference(const QList<int>& indexes);
  /// Converts the value to the element type.
  void Set(const QList<int>& indexes, const Variant& value);
  /// Moves the high bound of the last dimension, keeping the elements that remain.
  void Redim(int high);

  bool operator==(const VarArray&) const = default;

 private:
  void Resize(QList<Bounds> bounds);
  qsizetype OffsetOf(const QList<int>& indexes) const;

  QList<Bounds> bounds_;
  VarType element_type_;
  QList<Variant> elements_;
};

}  // namespace pelmora
