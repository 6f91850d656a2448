#include "script/builtins/builtins.h"

#include "platform/core/files.h"
#include "script/errors.h"

namespace pelmora {

const BuiltIns& CoreFunctions() {
  static const BuiltIns core = ArithmeticFunctions();
  return core;
}

const BuiltIns& FunctionsOf(FunctionGroup group) {
  static const BuiltIns groups[] = {DateFunctions(),
                                    ExpLogFunctions(),
                                    TrigonometricFunctions(),
                                    DataSetFunctions(),
                                    Joined({StringFunctions(), VariantFunctions()}),
                                    ConversionFunctions(),
                                    Joined({FileNameFunctions(), FileFunctions()}),
                                    SystemFunctions()};
  return groups[int(group)];
}

QString LoadStr(int id) {
  const QString path = QString(":/resources/texts/%1.txt").arg(id);
  return FileExists(path) ? ReadTextFile(path, TextEncoding::kUtf8) : QString();
}

BuiltIns InCategory(TFuncCategory category, BuiltIns rows) {
  for (BuiltIn& row : rows) row.category = category;
  return rows;
}

BuiltIns GivingWay(BuiltIns rows) {
  for (BuiltIn& row : rows) row.gives_way = true;
  return rows;
}

BuiltIns Joined(std::initializer_list<BuiltIns> tables) {
  BuiltIns all;
  for (const BuiltIns& table : tables) all.insert(all.end(), table.begin(), table.end());
  return all;
}

void RequireArguments(size_t count, const QString& function) {
  if (count == 0) throw EFuncParamsError(_msgMismatchArgs + " " + function);
}

}  // namespace pelmora
