// The number of a new document, by the rule of its kind in DJBHRULE.
#pragma once

#include "frame/scripts/script_runner.h"

namespace pelmora {

class TCDBBillInfo2;

/// The rule's beginning (a prefix and parts of `date`, or a script's result) and the next serial number
/// after the highest that is stored under that very beginning: a % or _ in it is no wildcard. Nothing is reserved.
/// Empty without a rule, or when the database fails.
QString MakeBillNumber(const TCDBBillInfo2& kind, TDateTime date, const TGetVariableEvent& variables = {});

}  // namespace pelmora
