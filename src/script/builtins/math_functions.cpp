// Arithmetic, aggregates, sets, exponents and trigonometry.
#include <cmath>
#include <numbers>

#include "script/builtins/builtins.h"
#include "script/errors.h"
#include "script/native_call.h"
#include "script/objects/script_errors.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;
using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;

// Rows name a C math function directly. The parameter type fixes the calculation at long double,
// and the result goes to the script as that function gives it.
ScriptFunction OfReal(Real (*function)(Real)) { return Native(function); }

// The sign stays with the fraction because trunc cuts towards zero: -2.75 gives -2.75 - (-2) =
// -0.75.
Real Fraction(Real x) { return x - std::trunc(x); }

Real Cotangent(Real x) {
  // Only an exact zero is caught here, before tan(0) = 0 would become the divisor.
  if (x == 0) throw EMathError("Division by zero");
  return 1 / std::tan(x);
}

/// Between -pi/2 and 3 pi/2.
Real Phase(Real x, Real y) {
  // The vertical axis is handled apart because y / x would divide by zero. The origin also lands
  // here, and since y > 0 is false it answers -pi/2.
  if (x == 0) return y > 0 ? kPi / 2 : -kPi / 2;
  // atan alone cannot tell opposite quadrants apart, so a negative x turns the angle by half a
  // circle. For x = -1, y = -1 the quotient is 1 and the answer is pi/4 + pi = 5 pi/4, where atan2
  // would give -3 pi/4.
  return std::atan(y / x) + (x < 0 ? kPi : 0);
}

// The negative case is taken out first, so TruthValue only has to tell a positive value from the
// rest.
Variant Sign(const Variant& x) {
  const auto order = CompareVariants(x, 0);
  return order < 0 ? Variant(-1) : TruthValue(order > 0);
}

// Assignment runs from right to left: the script's own variable gets the new value first, then the
// result does. The table row has to list argument 0 as changed for this reason.
void Increment(Operation& op) { *op.ResultVar = op.Arg1() = op.Arg1() + 1; }
void Decrement(Operation& op) { *op.ResultVar = op.Arg1() = op.Arg1() - 1; }

// The sum starts from the integer 0, which is also the answer for no arguments. From there
// Variant's own addition decides the type.
Variant Sum(ArgArray values) {
  Variant sum = 0;
  for (const Variant& value : values) sum = sum + value;
  return sum;
}

// The empty case is answered before the division, which would otherwise be by a count of 0.
Variant Average(ArgArray values) { return values.empty() ? Variant(0) : Sum(values) / int(values.size()); }

// With arguments the start is the neutral 1. Without them the answer is 0, in line with Sum and
// Average, and not the mathematical empty product.
Variant Product(ArgArray values) {
  Variant product = values.empty() ? 0 : 1;
  for (const Variant& value : values) product = product * value;
  return product;
}

/// Among equal values the first one wins.
void TakeExtreme(Operation& op, std::partial_ordering beyond) {
  // Args[0] exists only after this check. With no arguments the result variable is left as it was.
  if (op.Args.empty()) return;
  // A pointer follows the best argument so far, so only the final winner is copied. For 3, 7, 7
  // and greater it moves to the second argument and stays, because an equal value is not beyond
  // it.
  const Variant* extreme = op.Args[0];
  for (size_t i = 1; i < op.Args.size(); ++i)
    if (CompareVariants(*op.Args[i], *extreme) == beyond) extreme = op.Args[i];
  *op.ResultVar = *extreme;
}

void Maximum(Operation& op) { TakeExtreme(op, std::partial_ordering::greater); }
void Minimum(Operation& op) { TakeExtreme(op, std::partial_ordering::less); }
// Any condition that does not compare equal to 0 selects the second argument, negative numbers
// included.
void Choose(Operation& op) { *op.ResultVar = CompareVariants(op.Arg1(), 0) != 0 ? op.Arg2() : op.Arg3(); }

// Numbers the script's variables in the order given, so three arguments receive 0, 1 and 2. These
// are the ordinals that SetOf turns into bits. The result variable is not written.
void DeclareSet(Operation& op) {
  for (int i = 0; i < op.ArgCount(); ++i) *op.Args[i] = i;
}

// A set is a 32-bit mask with one bit for each ordinal. Members 0, 2 and 5 give 1 + 4 + 32 = 37,
// repeating a member changes nothing, and member 31 sets the sign bit, which makes the number
// negative.
int SetOf(ArgArray members) {
  quint32 bits = 0;
  // The remainder is taken before the shift and keeps it below 32, as a wider shift would be
  // undefined. Member 33 therefore shares bit 1, and -1 wraps to bit 31.
  for (const Variant& member : members) bits |= 1U << quint32(member.ToInt()) % 32;
  return int(bits);
}

}  // namespace

BuiltIns ArithmeticFunctions() {
  // SQR, POWER and IPOWER borrow the handlers of parser tokens and have no arithmetic of their own
  // here. CEIL and FLOOR pass through ToInt, while TRUNC, INT and ROUND stay floating point. INC
  // and DEC declare argument 0 as changed because their handlers write to it.
  const BuiltIns arithmetic = {
      {"SQR", "Returns square value for x ( = x ^ 2)", {HandlerOf(TToken::square), 1}},
      {"SQRT", "Returns square root value for x", OfReal(sqrtl)},
      {"ABS", "Returns absolute value of x", OfReal(fabsl)},
      {"TRUNC", "Returns integer part of x (same as INT(x))", OfReal(truncl)},
      {"INT", "Returns integer part of x ", OfReal(truncl)},
      {"FRAC", "Returns fractional part value of x", OfReal(Fraction)},
      {"ROUND", "Rounds x to the nearest integer value", OfReal(roundl)},
      {"CEIL", "Returns 'ceil' integer value of x", Native([](double x) { return Variant(std::ceil(x)).ToInt(); })},
      {"FLOOR", "Returns 'floor' integer value of x", Native([](double x) { return Variant(std::floor(x)).ToInt(); })},
      {"SIGN", "Returns sign value of x (=1 if x>0; =0 if x=0; =-1 if x<0)", Native(Sign)},
      {"ZERO", "if x=0 returns 0 else returns 1",
       Native([](const Variant& x) { return TruthValue(CompareVariants(x, 0) != 0); })},
      {"DEC",
       "Decrements a value of x by 1 and returns a new value",
       {.Handler = Decrement, .ArgCnt = 1, .ChangedArguments = {0}}},
      {"INC",
       "Increments a value of x by 1 and returns a new value",
       {.Handler = Increment, .ArgCnt = 1, .ChangedArguments = {0}}},
      {"RADIUS", "Returns radius value of x1 and x2 (=sqrt(sqr(x1)+sqr(x2)))",
       Native([](Real x, Real y) { return std::hypot(x, y); })},
      {"ARG", "Returns argument(phase) value of x1 and x2", Native(Phase)},
      {"POWER", "Raises x to a power of y (y is a floating point value)", {HandlerOf(TToken::realpower), 2}},
      {"IPOWER", "Raises x to a power of y (y is an integer value)", {HandlerOf(TToken::integerpower), 2}},
  };
  // MAX and MIN are raw handlers that copy the winning argument as it is. The other three compute
  // a new value and go through Native.
  const BuiltIns aggregates = {
      {"AVG", "Returns average value of unlimited number of arguments - x1, x2, x3 ...", Native(Average)},
      {"MAX", "Returns maximum value of unlimited number of arguments - x1, x2, x3 ...", {Maximum, kAnyCount}},
      {"MIN", "Returns minimum value of input values x1, x2, x3 ...", {Minimum, kAnyCount}},
      {"SUM", "Returns sum of unlimited number of arguments - x1, x2, x3 ...", Native(Sum)},
      {"PROD", "Returns product of unlimited number of arguments - x1, x2, x3...", Native(Product)},
  };
  // These rows carry their own category, since IIF is logical and the rest belong to the system
  // group. They are therefore joined below without InCategory.
  const BuiltIns others = {
      {"IIF", "if L<>0 then returns A else returns B", {Choose, 3}, fct_Logical},
      {"DECLARESET",
       "Declares an ordinal set",
       {.Handler = DeclareSet, .ArgCnt = kAnyCount, .ChangedArguments = {0, kAnyCount}},
       fct_System},
      {"SETOF", "Makes and returns a set of set type values", Native(SetOf), fct_System},
      {"ExceptObject", "Returns a reference to the object associated with the current exception",
       Native(HandledError::ExceptObject), fct_System},
      {"RaiseExcept", "Raises an exception class", Native(RaiseExcept), fct_System},
  };
  return Joined({InCategory(fct_Arithm, arithmetic), InCategory(fct_Aggregate, aggregates), others});
}

BuiltIns ExpLogFunctions() {
  // The names are easy to confuse: LG is base 10 and LOG is base 2, so LG(100) is 2 and LOG(8) is
  // 3.
  const BuiltIns rows = {
      {"EXP", "Returns exponent value for the x", OfReal(expl)},
      {"LN", "Returns natural logarithm value of x", OfReal(logl)},
      {"LG", "Returns decimal logarithm value of x", OfReal(log10l)},
      {"LOG", "Returns base 2 logarithm value of x", OfReal(log2l)},
  };
  return GivingWay(InCategory(fct_ExpLog, rows));
}

BuiltIns TrigonometricFunctions() {
  // Angles are in radians, as the C functions take them. COTAN is the one row with a function from
  // this file, which raises at zero.
  const BuiltIns rows = {
      {"SIN", "Returns sine value of x", OfReal(sinl)},
      {"COS", "Returns cosine value of x", OfReal(cosl)},
      {"TAN", "Returns tangent value of x", OfReal(tanl)},
      {"COTAN", "Returns cotangent value of x", OfReal(Cotangent)},
      {"ASIN", "Returns arcsine value of x", OfReal(asinl)},
      {"ACOS", "Returns arccosine value of x", OfReal(acosl)},
      {"ATAN", "Returns arctangent value of x", OfReal(atanl)},
      {"SINH", "Returns hyperbolic sine value of x", OfReal(sinhl)},
      {"COSH", "Returns hyperbolic cosine value of x", OfReal(coshl)},
      {"TANH", "Returns hyperbolic tangent value of x", OfReal(tanhl)},
  };
  return GivingWay(InCategory(fct_Trigonom, rows));
}

}  // namespace pelmora
