/*
 * Implements the operators, array accesses and outside calls of compiled expressions. HandlerOf
 * picks the handler for a token; the handler reads its operands through Args and writes to
 * ResultVar, or into the array itself when an item is set. Invalid operands end in an exception,
 * which AtOperation in the statement runner catches to note the position.
 */
#include "script/runtime/operators.h"

#include <cmath>

#include "platform/core/number_text.h"
#include "script/errors.h"
#include "script/evaluator.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;

long double Real(const Variant& value) { return value.ToDouble(); }
// Cuts the fraction off toward zero, so 7.9 gives 7 and -7.9 gives -7; the rounding then has a
// whole number to convert.
qint64 Whole(const Variant& value) { return RoundToEven(std::trunc(value.ToDouble())); }
// Keeps the low 32 bits: -1 becomes 0xFFFFFFFF.
quint32 Bits(const Variant& value) { return quint32(value.ToInt64()); }
// The ordering is partial: for an unordered pair, "not equal" holds and the other five comparisons
// do not.
std::partial_ordering Order(const Operation& op) { return CompareVariants(op.Arg1(), op.Arg2()); }

// Zero is tested after the fraction is cut off, so a divisor of 0.5 raises as well.
qint64 Divisor(const Variant& value) {
  const qint64 divisor = Whole(value);
  if (divisor == 0) throw EMathError("Division by zero");
  return divisor;
}

// The result cell can be the operand's own cell, and then there is nothing to copy.
void _assign(Operation& op) {
  if (op.ResultVar != op.Args[0]) *op.ResultVar = op.Arg1();
}

// + and - pass over Null, so that an empty field does not wipe out a total.

void _Add(Operation& op) {
  *op.ResultVar = op.Arg1().IsNull() ? op.Arg2() : op.Arg2().IsNull() ? op.Arg1() : op.Arg1() + op.Arg2();
}

// Null on the left counts as zero, so Null - 5 is -5 and not 5.
void _Subtract(Operation& op) {
  *op.ResultVar = op.Arg1().IsNull() ? -op.Arg2() : op.Arg2().IsNull() ? op.Arg1() : op.Arg1() - op.Arg2();
}

void _Negate(Operation& op) { *op.ResultVar = -op.Arg1(); }
void _Multiply(Operation& op) { *op.ResultVar = op.Arg1() * op.Arg2(); }
void _RealDivide(Operation& op) { *op.ResultVar = op.Arg1() / op.Arg2(); }
// The remainder takes the sign of the dividend: -7 modulo 3 is -1.
void _Modulo(Operation& op) { *op.ResultVar = int(Whole(op.Arg1()) % Divisor(op.Arg2())); }
void _IntDiv(Operation& op) { *op.ResultVar = int(Whole(op.Arg1()) / Divisor(op.Arg2())); }

// The exponent loses its fraction first: 2 to the power 3.9 is 8.
void _IntPower(Operation& op) { *op.ResultVar = RealResult(std::pow(Real(op.Arg1()), int(Whole(op.Arg2())))); }
void _power(Operation& op) { *op.ResultVar = RealResult(std::pow(Real(op.Arg1()), Real(op.Arg2()))); }
void _square(Operation& op) { *op.ResultVar = RealResult(Real(op.Arg1()) * Real(op.Arg1())); }
// Multiplies as Variants, unlike the square and the fourth power, which calculate in long double
// and pass through RealResult.
void _third(Operation& op) { *op.ResultVar = op.Arg1() * op.Arg1() * op.Arg1(); }
void _forth(Operation& op) { *op.ResultVar = RealResult(std::pow(Real(op.Arg1()), 4)); }

void _LessThan(Operation& op) { *op.ResultVar = TruthValue(Order(op) < 0); }
void _LessOrEqual(Operation& op) { *op.ResultVar = TruthValue(Order(op) <= 0); }
void _GreatThan(Operation& op) { *op.ResultVar = TruthValue(Order(op) > 0); }
void _GreatOrEqual(Operation& op) { *op.ResultVar = TruthValue(Order(op) >= 0); }
void _IsEqual(Operation& op) { *op.ResultVar = TruthValue(Order(op) == 0); }
void _IsNotEqual(Operation& op) { *op.ResultVar = TruthValue(Order(op) != 0); }
// A logical NOT: 5 gives 0 and 0 gives 1. The bitwise one is _bit_not.
void _not(Operation& op) { *op.ResultVar = TruthValue(CompareVariants(op.Arg1(), 0) == 0); }

// Works on bits in conditions too: 6 and 3 is 2, but 2 and 1 is 0 although neither operand is
// zero.
void _and(Operation& op) { *op.ResultVar = int(Bits(op.Arg1()) & Bits(op.Arg2())); }
void _or(Operation& op) { *op.ResultVar = int(Bits(op.Arg1()) | Bits(op.Arg2())); }
void _xor(Operation& op) { *op.ResultVar = int(Bits(op.Arg1()) ^ Bits(op.Arg2())); }
void _bit_not(Operation& op) { *op.ResultVar = int(~Bits(op.Arg1())); }
// The count is taken modulo 32, because C++ leaves a shift by the full width or more undefined: a
// count of 33 shifts by 1.
void _bit_shl(Operation& op) { *op.ResultVar = int(Bits(op.Arg1()) << Bits(op.Arg2()) % 32); }
// The operand is unsigned here, so zeros move in from the left: -1 shifted right by 28 is 15.
void _bit_shr(Operation& op) { *op.ResultVar = int(Bits(op.Arg1()) >> Bits(op.Arg2()) % 32); }

/// The `count` operands that follow the array, checked against it.
QList<int> CheckedIndexes(const Operation& op, int count) {
  if (!op.Arg1().IsArray()) throw ESyntaxError(_msgIsNotArray + ": " + op.Name);
  const VarArray& array = op.Arg1().AsArray();
  // This must come before the loop, which asks the array for the bounds of each dimension up to
  // count.
  if (count != array.DimensionCount()) throw ESyntaxError(_msgIsNotArrayDim + ": " + op.Name);
  QList<int> indexes;
  // Dimensions count from 1 and Args[0] is the array, so the same number finds both the bounds and
  // the index operand.
  for (int dimension = 1; dimension <= count; ++dimension) {
    const Variant& index = *op.Args[dimension];
    const auto [low, high] = array.BoundsOf(dimension);
    // The index is compared before it becomes an int, so 2.6 is out of range when the upper bound
    // is 2.
    if (CompareVariants(index, low) < 0 || CompareVariants(index, high) > 0)
      throw ESyntaxError(_msgVarArrayOutOfBounds + ": " + op.Name);
    indexes += low + (index - low).ToInt();
  }
  return indexes;
}

void _GetVarArrayItem(Operation& op) {
  const QList<int> indexes = CheckedIndexes(op, op.ArgCount() - 1);
  Variant element = op.Arg1().AsArray().Get(indexes);  // a copy first: a := a[0]
  *op.ResultVar = std::move(element);
}

}  // namespace

void _GetVarArrayPlace(Operation& op) {
  const QList<int> indexes = CheckedIndexes(op, op.ArgCount() - 1);
  Variant element = op.Arg1().AsArray().ElementReference(indexes);
  *op.ResultVar = std::move(element);
}

namespace {

void _SetVarArrayItem(Operation& op) {
  // The operands are the array, the indexes and the new value: a[1, 2] := 9 has four, of which two
  // are indexes.
  const QList<int> indexes = CheckedIndexes(op, op.ArgCount() - 2);
  op.Arg1().AsArray().Set(indexes, *op.Args.back());
}

}  // namespace

// A value that still refers to the item's own array was changed there; any other value is the item's new one,
// an array that a function wrote into the item among them.
void _PutBackVarArrayItem(Operation& op) {
  if (!(op.Args.back()->TypeCode() & kVarByRefFlag)) _SetVarArrayItem(op);
}

void _KeepVarArray(Operation& op) { *op.ResultVar = op.Arg1().IsArray() ? op.Arg1().ArrayReference() : op.Arg1(); }

namespace {

// The function receives copies, so it cannot write into the caller's variables through its
// arguments.
void CallUserFunction(Operation& op) { *op.ResultVar = op.UserFunc->F(op.ArgValues()); }

// A call that nobody answers gives 0.
void CallUnknownFunction(Operation& op) {
  *op.ResultVar = op.Owner->RequireEvaluator().AskCaller(op.Name, op.ArgValues()).value_or(0);
}

}  // namespace

Variant TruthValue(bool holds) { return Variant::FromCurrencyUnits(holds ? Variant::kCurrencyScale : 0); }

// Where long double is wider than double, 1e200 squared is still finite as 1e400, so the result is
// compared with the largest double. Infinity fails the same test.
Variant RealResult(long double value) {
  if (std::isnan(value)) throw EMathError("Invalid floating point operation");
  if (std::fabs(value) > std::numeric_limits<double>::max()) throw EMathError("Floating point overflow");
  return value;
}

// Tokens without a case, such as BldFunc and ObjMethod, have no handler here and raise.
TMathProcedure HandlerOf(TToken token) {
  using enum TToken;
  switch (token) {
    case variab: return _assign;
    case minus: return _Negate;
    case sum: return _Add;
    case diff: return _Subtract;
    case prod: return _Multiply;
    case divis: return _RealDivide;
    case modulo: return _Modulo;
    case IntDiv: return _IntDiv;
    case integerpower: return _IntPower;
    case realpower: return _power;
    case square: return _square;
    case third: return _third;
    case fourth: return _forth;
    case lf_lt: return _LessThan;
    case lf_le: return _LessOrEqual;
    case lf_gt: return _GreatThan;
    case lf_ge: return _GreatOrEqual;
    case lf_eq: return _IsEqual;
    case lf_neq: return _IsNotEqual;
    case lf_xor: return _xor;
    case lf_or: return _or;
    case lf_and: return _and;
    case lf_not: return _not;
    case bit_not: return _bit_not;
    case bit_shl: return _bit_shl;
    case bit_shr: return _bit_shr;
    case GetArrayItem: return _GetVarArrayItem;
    case SetArrayItem: return _SetVarArrayItem;
    case UserFunc: return CallUserFunction;
    case UndefFunc: return CallUnknownFunction;
    default: throw EParserInternalError(_msgInternalError);
  }
}

}  // namespace pelmora
