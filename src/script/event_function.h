// A script function that is answered by an event. TScriptRegFuncs::CreateEventFuncObj makes one.
#pragma once

#include "platform/ui/component.h"
#include "script/callbacks.h"
#include "script/function_object.h"

namespace pelmora {

class TScriptEventFunc : public TComponent {
  PELMORA_CLASS(TScriptEventFunc, TComponent);

 public:
  explicit TScriptEventFunc(TFuncObj& function);
  ~TScriptEventFunc() override;

  QString FuncName() const { return function_->FuncName(); }
  void SetFuncName(const QString& name) { function_->SetFuncName(name); }
  QString FuncDescr() const { return function_->Descr; }
  void SetFuncDescr(const QString& description) { function_->Descr = description; }
  TFuncCategory FuncCategory() const { return function_->Category; }
  void SetFuncCategory(TFuncCategory category) { function_->Category = category; }

  /// Without a handler the function is 0.
  void SetOnEvaluate(TEvaluateFuncEvent handler);

 private:
  friend class TFuncObj;

  TFuncObj* function_;
};

}  // namespace pelmora
