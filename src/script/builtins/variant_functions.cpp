// Arrays, and the types of values.
#include "script/builtins/array_locks.h"
#include "script/builtins/builtins.h"
#include "script/errors.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;
using Value = const Variant&;

VarType TypeOfCode(int code) {
  // Refuses codes that 16 bits cannot hold, negative ones included. Otherwise 65537 would pass for
  // type 1.
  if (code != quint16(code)) throw EVariantError("Invalid variant type conversion");
  return VarType(code);
}

/// The arguments are pairs of bounds and then the element type.
Variant VarArrayCreate(ArgArray arguments) {
  // Pairs plus one type always make an odd count of at least three. Any other count answers Null
  // and raises nothing.
  if (arguments.size() < 3 || arguments.size() % 2 == 0) return Variant::Null();
  QList<VarArray::Bounds> bounds;
  // Stops before the last argument, which is the type. For 0, 2, 1, 5, t it reads the bounds 0 to
  // 2 and 1 to 5, and at i = 4 the test 5 < 5 ends the loop.
  for (size_t i = 0; i + 1 < arguments.size(); i += 2) bounds.append({arguments[i].ToInt(), arguments[i + 1].ToInt()});
  return Variant(VarArray(bounds, TypeOfCode(arguments.back().ToInt())));
}

Variant VarArrayOf(ArgArray elements) {
  // Indices start at 0, so three elements get the bounds 0 to 2. No elements give 0 to -1, and the
  // loop below does not run.
  VarArray array({{0, int(elements.size()) - 1}});
  for (int i = 0; i < int(elements.size()); ++i) array.Set({i}, elements[i]);
  return Variant(array);
}

// A value that already has the wanted type is returned as it is. Only a real conversion has its
// code checked by TypeOfCode.
Variant VarAsType(Value value, int code) { return code == value.TypeCode() ? value : value.CastTo(TypeOfCode(code)); }

// These work on the script's own array, not on a copy.
void VarArrayLock(Operation& op) { *op.ResultVar = LockArray(op.Arg1().AsArray()); }
void VarArrayUnlock(Operation& op) { UnlockArray(op.Arg1().AsArray()); }
// The second argument is the new high bound, not a number of elements.
void VarArrayRedim(Operation& op) { op.Arg1().AsArray().Redim(op.Arg2().ToInt()); }
void VarArrayRef(Operation& op) { *op.ResultVar = op.Arg1().ArrayReference(); }

// The conversion is complete before the target is assigned, so one that raises leaves the target's
// old value, and source and target may be the same variable.
void VarCast(Operation& op) { op.Arg1() = VarAsType(op.Arg2(), op.Arg3().ToInt()); }
// Stores a default Variant, which is a different state from the Null that VarArrayCreate answers.
void VarClear(Operation& op) { op.Arg1() = {}; }
void VarCopy(Operation& op) { op.Arg1() = op.Arg2(); }

}  // namespace

BuiltIns VariantFunctions() {
  // Handlers that assign to the first argument, or lock, unlock or resize its array, list argument
  // 0 as changed. VarArrayRef only reads it and does not. VarArrayDimCount tests IsArray and
  // answers 0 for other values, while the two bound functions go straight to AsArray.
  // VarToDateTime wraps its result with FromDate, so the script gets a date value and not a bare
  // number.
  const BuiltIns rows = {
      {"VarArrayCreate", "Creates a Variant array", Native(VarArrayCreate)},
      {"VarArrayDimCount", "Returns number of dimensions of a Variant array",
       Native([](Value value) { return value.IsArray() ? value.AsArray().DimensionCount() : 0; })},
      {"VarArrayHighBound", "Returns high bound for a dimension in a Variant array",
       Native([](Value array, int dimension) { return array.AsArray().BoundsOf(dimension).high; })},
      {"VarArrayLock",
       "Locks a Variant array and returns a pointer to the data",
       {.Handler = VarArrayLock, .ArgCnt = 1, .ChangedArguments = {0}}},
      {"VarArrayLowBound", "Returns the low bound of a dimension in a Variant array",
       Native([](Value array, int dimension) { return array.AsArray().BoundsOf(dimension).low; })},
      {"VarArrayOf", "Creates and fills a one-dimensional Variant array", Native(VarArrayOf)},
      {"VarArrayRedim", "Resizes a Variant array", {.Handler = VarArrayRedim, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"VarArrayRef", "Returns a reference to the specified Variant array", {VarArrayRef, 1}},
      {"VarArrayUnlock", "Unlocks a Variant array", {.Handler = VarArrayUnlock, .ArgCnt = 1, .ChangedArguments = {0}}},
      {"VarAsType", "Converts a Variant to specified type", Native(VarAsType)},
      {"VarCast",
       "Converts a Variant to a specified type, storing the result in a variable",
       {.Handler = VarCast, .ArgCnt = 3, .ChangedArguments = {0}}},
      {"VarClear",
       "Empties a Variant, so that it is unassigned",
       {.Handler = VarClear, .ArgCnt = 1, .ChangedArguments = {0}}},
      {"VarCopy", "Copies a Variant", {.Handler = VarCopy, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"VarFromDateTime", "Returns a Variant containing a specified data and time", Native(Variant::FromDate)},
      {"VarIsArray", "Indicates whether the specified Variant is an array",
       Native([](Value value) { return value.IsArray(); })},
      {"VarIsEmpty", "Indicates whether the specified Variant is unassigned",
       Native([](Value value) { return value.IsEmpty(); })},
      {"VarIsNull", "Indicates whether the specified Variant is Null",
       Native([](Value value) { return value.IsNull(); })},
      {"VarToDateTime", "Converts a specified Variant to a TDateTime value",
       Native([](Value value) { return Variant::FromDate(value.ToDate()); })},
      {"VarToStr", "Converts a Variant to a string", Native([](Value value) { return value.ToText(); })},
      {"VarType", "Returns the type code of a specified Variant", Native([](Value value) { return value.TypeCode(); })},
  };
  return InCategory(fct_Variant, rows);
}

}  // namespace pelmora
