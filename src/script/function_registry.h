// The functions that a script may call. A new registry holds all built-in ones.
#pragma once

#include <QString>
#include <bitset>
#include <map>
#include <memory>

#include "platform/ui/component.h"
#include "script/function_object.h"

namespace pelmora {

class TScriptRegClasses;

/// The built-in functions that can be switched off together.
enum class FunctionGroup { kDate, kExpLog, kTrigonom, kDataSet, kString, kConvert, kFile, kSystem };

/// Names are found in any case. Adding a name that is taken raises EBadName.
class TScriptRegFuncs : public TComponent {
  PELMORA_CLASS(TScriptRegFuncs, TComponent);

 public:
  TScriptRegFuncs();
  ~TScriptRegFuncs() override;

  /// Null when there is none.
  TFuncObj* FindFunction(const QString& name) const;
  /// By name.
  std::vector<TFuncObj*> FuncList() const;

  TFuncObj& AddFunction(const QString& name, ScriptFunction function, const QString& description = {},
                        TFuncCategory category = fct_Custom);
  /// The same, but only an invalid name raises: other refusals are shown to the user.
  void AddStdFunction(const QString& name, ScriptFunction function, const QString& description = {},
                      TFuncCategory category = fct_Custom);
  /// Its `EventFunc` takes the handler.
  TFuncObj& CreateEventFuncObj(TComponent* owner, const QString& name, const QString& description = {},
                               TFuncCategory category = fct_Custom);
  /// Takes a function over; a name that is taken gets a number.
  TFuncObj& AddFuncObj(std::unique_ptr<TFuncObj> function);
  std::unique_ptr<TFuncObj> RemoveFuncObj(TFuncObj& function);
  void ClearFunction(const QString& name);
  void ClearAllFunctions();

  bool DateFuncs() const { return HasGroup(FunctionGroup::kDate); }
  void SetDateFuncs(bool on) { SetRegFuncType(FunctionGroup::kDate, on); }
  bool ExpLogarithmFuncs() const { return HasGroup(FunctionGroup::kExpLog); }
  void SetExpLogFuncs(bool on) { SetRegFuncType(FunctionGroup::kExpLog, on); }
  bool TrigonomFuncs() const { return HasGroup(FunctionGroup::kTrigonom); }
  void SetTrigonomFuncs(bool on) { SetRegFuncType(FunctionGroup::kTrigonom, on); }
  bool DBFuncs() const { return HasGroup(FunctionGroup::kDataSet); }
  void SetDBFuncs(bool on) { SetRegFuncType(FunctionGroup::kDataSet, on); }
  bool VariantAndStringFuncs() const { return HasGroup(FunctionGroup::kString); }
  void SetStringFuncs(bool on) { SetRegFuncType(FunctionGroup::kString, on); }
  bool ConvertFuncs() const { return HasGroup(FunctionGroup::kConvert); }
  void SetConvertFuncs(bool on) { SetRegFuncType(FunctionGroup::kConvert, on); }
  bool FileFuncs() const { return HasGroup(FunctionGroup::kFile); }
  void SetFileFuncs(bool on) { SetRegFuncType(FunctionGroup::kFile, on); }
  bool SystemFuncs() const { return HasGroup(FunctionGroup::kSystem); }
  void SetSystemFuncs(bool on) { SetRegFuncType(FunctionGroup::kSystem, on); }

  /// Without a class registry, scripts reach only published properties and the components of forms.
  TScriptRegClasses* RegClasses() const { return classes_; }
  void SetRegClasses(TScriptRegClasses* classes);

 private:
  friend class TFuncObj;

  bool HasGroup(FunctionGroup group) const { return !switched_off_[size_t(group)]; }
  void SetRegFuncType(FunctionGroup group, bool on);
  void AddBuildInFuncs(FunctionGroup group);
  void RemoveBuildInFuncs(FunctionGroup group);
  void RequireFreeName(const QString& name) const;
  TFuncObj& AddNewFuncObject(const QString& name, ScriptFunction function, const QString& description,
                             TFuncCategory category);
  void Rekey(const QString& old_name, const QString& new_name);

  std::map<QString, std::unique_ptr<TFuncObj>> functions_;  // by upper-case name
  std::bitset<8> switched_off_;
  Weak<TScriptRegClasses> classes_;
};

}  // namespace pelmora
