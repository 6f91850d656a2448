// How a script asks its caller for what it does not know itself.
#pragma once

#include <QString>
#include <functional>
#include <span>

#include "platform/core/variant.h"

namespace pelmora {

class TObject;

using ArgArray = std::span<const Variant>;

/// Answers the value of a name that no variable list defines.
using TGetVariableEvent = std::function<Variant(TObject* sender, const QString& name)>;
/// Answers a call of a function that neither the registry nor the user library knows.
using TGetFunctionEvent = std::function<Variant(TObject* sender, const QString& name, ArgArray arguments)>;
/// A function that takes any number of arguments.
using TEvaluateFuncEvent = std::function<Variant(ArgArray arguments)>;

}  // namespace pelmora
