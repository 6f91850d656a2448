// What the operators do. Comparisons and NOT give the currency values 1 and 0; AND, OR and XOR work on bits.
#pragma once

#include "script/records.h"

namespace pelmora {

/// The handler of an operator, an array item, or a call that goes to the user library or the caller.
TMathProcedure HandlerOf(TToken token);
/// Delivers an array item that is itself an array as a value that shares it, for what changes it where it
/// stands: a[0][1] := 5, VarArrayRedim(a[0], 3). Any other item is copied, as by GetArrayItem.
void _GetVarArrayPlace(TParserOperation& op);
/// Stores the last operand into the array item it was read from, unless it is an array: that one was
/// changed where it stands.
void _PutBackVarArrayItem(TParserOperation& op);
/// A value that shares the array of the operand, so that an item goes back into the array it was read from
/// even when the operand is given another one meanwhile; anything else is copied.
void _KeepVarArray(TParserOperation& op);

/// Currency 1 or 0.
Variant TruthValue(bool holds);
/// A real; raises EMathError for what is no finite number.
Variant RealResult(long double value);

}  // namespace pelmora
