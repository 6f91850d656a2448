// The names that one compilation can see, and the cells and links it leaves with its evaluator.
#pragma once

#include <QString>
#include <optional>
#include <unordered_set>

#include "script/records.h"

namespace pelmora {

class TExprLink;
class TFuncObj;
class TScriptRegFuncs;
class TScriptUserLib;
class TVarsList;

struct TCompileContext {
  struct Callee {
    TToken token;
    int argument_count;  ///< -1: any
  };
  struct Member {
    TToken token;
    int index;  ///< in the class registry's members, or -1
  };
  struct Target {
    Variant* cell;
    TVariable* variable;  ///< none for an argument cell
  };

  // What the grammar asks.
  bool IsIdentifier(QStringView text) const;
  bool IsDataField(const QString& path, const QString& field) const;
  std::optional<Callee> FindCallee(const QString& name) const;
  Member FindMember(const QString& name) const;

  // Where an operand lives. Each links the evaluator to what it uses.
  Variant* OperandPointer(const QString& identifier);
  Variant* ObjectRefVariable(const QString& path);
  Variant* DataFieldVariable(const QString& path, const QString& field);
  /// What an assignment writes; a new name becomes a local variable.
  std::optional<Target> ResolveTarget(const QString& text);

  const TFuncObj& UseFunction(const QString& name);
  TEvalObj& UseUserFunction(const QString& name);

  CompiledScript& Script;
  TExprLink& Link;
  TVarsList& DataVars;   ///< made for object references and data fields
  TVarsList& LocalVars;  ///< RESULT, and new names that are assigned
  TVarsList* Vars;
  TVarsList* UndefVars;  ///< without it an unknown name is a syntax error
  TScriptRegFuncs* RegFuncs;
  TScriptUserLib* UserLib;
  std::unordered_set<TVariable*> UsedVars = {};
};

}  // namespace pelmora
