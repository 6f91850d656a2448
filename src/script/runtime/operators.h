// What the operators do. Comparisons and NOT give the currency values 1 and 0; AND, OR and XOR work on bits.
#pragma once

#include "script/records.h"

namespace pelmora {

/// The handler of an operator, an array item, or a call that goes to the user library or the caller.
TMathProcedure HandlerOf(TToken token);

/// Currency 1 or 0.
Variant TruthValue(bool holds);
/// A real; raises EMathError for what is no finite number.
Variant RealResult(long double value);

}  // namespace pelmora
