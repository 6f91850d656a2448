#include "frame/text/fraction.h"

#include <cmath>

#include "platform/core/exception.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

/// Up to here a denominator is exact and can be written out.
constexpr long double kLargestDenominator = 1e15L;

QString NumberText(long double value) { return FormatDecimal(value, {.decimals = 8}); }

}  // namespace

long double tdFraction::Value() const {
  if (denominator_ == 0) throw EMathError("Floating point division by zero");
  return numerator_ / denominator_;
}

tdFraction& tdFraction::Add(const tdFraction& other) {
  if (denominator_ == other.denominator_) {
    numerator_ += other.numerator_;
  } else {
    numerator_ = numerator_ * other.denominator_ + denominator_ * other.numerator_;
    denominator_ *= other.denominator_;
    KeepInRange();
  }
  return *this;
}

tdFraction& tdFraction::Multiply(const tdFraction& other) {
  numerator_ *= other.numerator_;
  denominator_ *= other.denominator_;
  KeepInRange();
  return *this;
}

// A material that is summed over thousands of paths would multiply its denominator to infinity, and
// denominators below 1 would shrink until they read as 0.
void tdFraction::KeepInRange() {
  const long double size = std::fabs(denominator_);
  if (size > kLargestDenominator || (size != 0 && size < 1e-6L)) *this = Value();
}

int tdFraction::DecimalKind() const { return FormatDecimal(Value(), {.decimals = 10}).contains(u'.'); }

QString tdFraction::ToText() const {
  if (denominator_ == 1 || DecimalKind() == 0) return NumberText(Value());
  return NumberText(numerator_) + u'/' + NumberText(denominator_);
}

}  // namespace pelmora
