// The built-in functions, as tables. Stored scripts call them by these names, with these argument orders.
#pragma once

#include <initializer_list>
#include <vector>

#include "script/function_registry.h"

namespace pelmora {

struct BuiltIn {
  QString name;
  QString description;
  ScriptFunction function;
  TFuncCategory category = fct_Custom;
  /// When its group is switched on again, a caller's function of the same name stays, and that is no error.
  bool gives_way = false;
};

using BuiltIns = std::vector<BuiltIn>;

/// Those that are always there.
const BuiltIns& CoreFunctions();
const BuiltIns& FunctionsOf(FunctionGroup group);

/// The numbered text of the module, resources/texts/<id>.txt; empty when there is none.
QString LoadStr(int id);

// The tables, each made in a file of its own.
BuiltIns ArithmeticFunctions();
BuiltIns ExpLogFunctions();
BuiltIns TrigonometricFunctions();
BuiltIns DateFunctions();
BuiltIns DataSetFunctions();
BuiltIns StringFunctions();
BuiltIns VariantFunctions();
BuiltIns ConversionFunctions();
BuiltIns FileFunctions();
BuiltIns FileNameFunctions();
BuiltIns SystemFunctions();

// For writing them.
BuiltIns InCategory(TFuncCategory category, BuiltIns rows);
BuiltIns GivingWay(BuiltIns rows);
BuiltIns Joined(std::initializer_list<BuiltIns> tables);
/// For a function that takes any number of arguments but reads the first.
void RequireArguments(size_t count, const QString& function);

}  // namespace pelmora
