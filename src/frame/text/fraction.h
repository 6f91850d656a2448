// A quantity such as 1/3, multiplied and added down the levels of a BOM without being divided.
#pragma once

#include <QString>

namespace pelmora {

/// Never reduced: 1/3 + 1/6 is 9/18.
class tdFraction {
 public:
  tdFraction(long double numerator = 0, long double denominator = 1)
      : numerator_(numerator), denominator_(denominator) {}

  long double Numerator() const { return numerator_; }
  long double Denominator() const { return denominator_; }
  /// Raises EMathError for a denominator of 0.
  long double Value() const;

  tdFraction& Add(const tdFraction& other);
  tdFraction& Multiply(const tdFraction& other);
  tdFraction operator+(const tdFraction& other) const { return tdFraction(*this).Add(other); }
  tdFraction operator*(const tdFraction& other) const { return tdFraction(*this).Multiply(other); }
  static tdFraction PlusNumber(const tdFraction& fraction, long double number) { return tdFraction(number) + fraction; }

  /// 0 when the quotient is whole to ten decimals.
  int DecimalKind() const;
  /// "2.5", "2" for 6/3, but "1/4": only whole quotients are divided.
  QString ToText() const;
  QString ToTextOrEmpty() const { return numerator_ == 0 ? QString() : ToText(); }

 private:
  void KeepInRange();

  long double numerator_;
  long double denominator_;
};

}  // namespace pelmora
