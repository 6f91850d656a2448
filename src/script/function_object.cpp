/*
 * Holds the name, the code and the links of one callable function, and checks the declared types
 * of that code. A new name or new code drops the links to the callers, which makes them compile
 * again. The free functions at the end supply the texts for lists of functions: category titles,
 * their order and parameter names.
 */
#include "script/function_object.h"

#include <QHash>
#include <algorithm>

#include "platform/core/text.h"
#include "script/errors.h"
#include "script/event_function.h"
#include "script/function_registry.h"

namespace pelmora {

using enum TScriptTypesType;

TFuncObj::TFuncObj(QString name, ScriptFunction function) : name_(std::move(name)) {
  SetRTFunction(std::move(function));
}

TFuncObj::~TFuncObj() {
  if (!event_func_) return;
  // Detached before Free, so that the component's destructor returns at once instead of reaching
  // back into this half-destroyed function.
  event_func_->function_ = nullptr;
  event_func_->Free();
}

void TFuncObj::SetFuncName(const QString& name) {
  if (SameText(name, name_)) return;
  // Rekey raises when the name is taken. It runs before name_ and the links change, so a refused
  // rename leaves the function as it was.
  if (owner_) owner_->Rekey(name_, name);
  name_ = name;
  Link.RemoveExtLinks();
}

TScriptTypesType TFuncObj::GetParamType(int index) const {
  const std::vector<TScriptTypesType>& types = function_.ParamTypes;
  // Without declared types the argument count decides: with an ArgCnt of 2, indexes 0 and 1 give
  // typeParserType and index 2 gives typeVoid, while kAnyCount accepts every index.
  if (types.empty()) return ArgCnt() == kAnyCount || index < ArgCnt() ? typeParserType : typeVoid;
  return size_t(index) < types.size() ? types[index] : typeVoid;
}

void TFuncObj::SetRTFunction(ScriptFunction function) {
  // These two types are allowed only as the sole parameter: {typeArray} passes, {typeInteger,
  // typeArray} raises.
  const auto stands_alone = [](TScriptTypesType type) { return type == typeVoid || type == typeArray; };
  if (function.ParamTypes.size() > 1 && std::ranges::any_of(function.ParamTypes, stands_alone))
    throw EMathParserError(_msgInvalidParamTypes + ": " + name_);
  if (function.ResultType == typeArray) throw EMathParserError(_msgInvalidResultType + ": " + name_);
  // Reached only after both checks, so a rejected function leaves the old code and its callers in
  // place.
  Link.RemoveLinks();
  function_ = std::move(function);
}

TComponent* TFuncObj::GetHost() const { return owner_; }

QString CategoryDescr(TFuncCategory category) {
  // Indexed by the enumerator's value, so the texts must keep the order of TFuncCategory, with one
  // text for each category.
  static constexpr const char* kTexts[] = {"Arithmetic functions", "Aggregate functions",    "Exponent and Logarithmic",
                                           "Logical functions",    "Date time functions",    "Trigonometric functions",
                                           "DB functions",         "User defined functions", "Custom functions",
                                           "Variant functions",    "String functions",       "Convertion functions",
                                           "File functions",       "System functions",       "Internal functions"};
  return kTexts[category];
}

// fct_Internal is the one category left out.
std::vector<TFuncCategory> ListedCategories() {
  return {fct_Arithm,  fct_Aggregate, fct_Convert, fct_Date,     fct_DBFunc,  fct_ExpLog,  fct_File,
          fct_Logical, fct_String,    fct_System,  fct_Trigonom, fct_Variant, fct_UserDef, fct_Custom};
}

QStringList GetParamsDescr(const QString& function_name, int argument_count) {
  static const QHash<QString, QStringList> kNamed = {{"DAYOFWEEK", {"D"}},     {"EXTRACTDAY", {"D"}},
                                                     {"EXTRACTMONTH", {"D"}},  {"EXTRACTYEAR", {"D"}},
                                                     {"IIF", {"L", "A", "B"}}, {"ENCODEDATE", {"YY", "MM", "DD"}},
                                                     {"IPOWER", {"x", "y"}},   {"POWER", {"x", "y"}}};
  if (argument_count == kAnyCount) return {"x1", "x2", "x3", "..."};
  // The lookup is case-sensitive, and the names are cut to the argument count: IIF with 2
  // arguments gives L and A.
  if (kNamed.contains(function_name)) return kNamed[function_name].mid(0, argument_count);
  if (argument_count == 1) return {"x"};
  QStringList names;
  for (int i = 1; i <= argument_count; ++i) names += u'x' + QString::number(i);
  return names;
}

}  // namespace pelmora
