// One function that scripts can call.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "platform/ui/enums.h"
#include "platform/ui/object.h"
#include "script/expr_link.h"

namespace pelmora {

class TScriptEventFunc;
class TScriptRegFuncs;
struct TParserOperation;

PELMORA_ENUM(TFuncCategory, fct_Arithm, fct_Aggregate, fct_ExpLog, fct_Logical, fct_Date, fct_Trigonom, fct_DBFunc,
             fct_UserDef, fct_Custom, fct_Variant, fct_String, fct_Convert, fct_File, fct_System, fct_Internal);

/// The declared type of a native function's parameter or result.
enum class TScriptTypesType {
  typeVoid,
  typeByte,
  typeBoolean,
  typeWord,
  typeSmallInt,
  typeInteger,
  typeLongInt,  ///< an object
  typeDouble,
  typeExtended,
  typeParserType,  ///< whatever an operation handler is given
  typeArray,       ///< any number of arguments; only as the only parameter
  typeString,
  typeVariant,
};

inline constexpr int kAnyCount = -1;

/// Arguments of a call, counted from 0: the one at `First`, or with a `Count` of kAnyCount that one and every
/// one after it. A `First` of -1 holds none.
struct ArgumentSpan {
  int First = -1;
  int Count = 1;

  bool Holds(int index) const { return First >= 0 && index >= First && (Count == kAnyCount || index < First + Count); }
};

/// The code behind a function: `{handler, 2}` works on the operation itself, and `Native` (native_call.h) makes
/// one from a typed routine.
struct ScriptFunction {
  std::function<void(TParserOperation&)> Handler;
  int ArgCnt = 0;
  std::vector<TScriptTypesType> ParamTypes = {};
  TScriptTypesType ResultType = TScriptTypesType::typeVoid;
  /// The arguments that it writes into, or whose array it changes, where they stand: an array item given
  /// there is changed in its own array.
  ArgumentSpan ChangedArguments = {};
};

class TFuncObj : private LinkOwner {
 public:
  explicit TFuncObj(QString name, ScriptFunction function = {});
  ~TFuncObj() override;

  const QString& FuncName() const { return name_; }
  /// Raises when its registry has the name. Callers of the old name compile again.
  void SetFuncName(const QString& name);

  bool IsAssigned() const { return bool(function_.Handler); }
  const std::function<void(TParserOperation&)>& Handler() const { return function_.Handler; }
  int ArgCnt() const { return function_.ArgCnt; }
  TScriptTypesType GetParamType(int index) const;
  TScriptTypesType ResultType() const { return function_.ResultType; }
  bool ChangesArgument(int index) const { return function_.ChangedArguments.Holds(index); }
  /// Callers compile again. Raises for types that no script could pass or take.
  void SetRTFunction(ScriptFunction function);

  TScriptRegFuncs* Owner() const { return owner_; }
  /// The component that this function calls, if any. The two end together.
  TScriptEventFunc* EventFunc() const { return event_func_; }

  QString Descr;
  TFuncCategory Category = fct_Custom;
  TExprLink Link{*this};

 private:
  friend class TScriptEventFunc;
  friend class TScriptRegFuncs;

  QString GetOwnerName() const override { return name_; }
  TComponent* GetHost() const override;

  QString name_;
  ScriptFunction function_;
  TScriptRegFuncs* owner_ = nullptr;
  TScriptEventFunc* event_func_ = nullptr;
};

// For lists of functions that are shown to the user.

inline constexpr char kAllFuncsDesc[] = "All functions";
QString CategoryDescr(TFuncCategory category);
/// The categories worth showing, in the order to show them.
std::vector<TFuncCategory> ListedCategories();
/// What to call the parameters.
QStringList GetParamsDescr(const QString& function_name, int argument_count);

}  // namespace pelmora
