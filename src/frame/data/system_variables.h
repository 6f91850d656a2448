// The names that every print format, script and statement may use, such as the company's name.
#pragma once

#include "platform/core/variant.h"

namespace pelmora {

class TObject;

/// Asks, in this order: the host's settings, the user's own values, the company data, the module's options.
/// It has the shape of a VariableCallback.
bool GetSystemVariable(const QString& name, Variant& value, TObject* extra = nullptr);

}  // namespace pelmora
