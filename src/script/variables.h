// Lists of variables, and the component that holds one for parsers and user libraries to share.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/component.h"
#include "script/variable.h"

namespace pelmora {

class TScriptVars;

/// Owns its variables and keeps them sorted by name. Names are found in any case.
class TVarsList {
 public:
  explicit TVarsList(TScriptVars* holder = nullptr) : VarColl(holder) {}
  TVarsList(const TVarsList&) = delete;
  TVarsList& operator=(const TVarsList&) = delete;
  ~TVarsList() { Clear(); }

  int Count() const { return int(variables_.size()); }
  TVariable& operator[](int index) const { return *variables_.at(index); }
  /// Null when there is none.
  TVariable* FindVariable(const QString& name) const;
  /// The variable of that name, made when it is missing.
  TVariable& CreateVariable(const QString& name, const QString& description = {});
  /// Takes a variable over from its list; a name that is taken gets a number.
  void AddVariable(TVariable& variable);
  /// An unknown name changes nothing.
  void DeleteVariable(const QString& name);
  void Clear();

  /// Null for an unknown name.
  Variant GetVar(const QString& name) const;
  /// Makes the variable when it is new; raises EBadName when it cannot be called so.
  TVariable& SetVar(const QString& name, const Variant& value);

  /// Adds, changes and deletes variables until they equal the given ones.
  void SetVariables(const TVarsList& source);
  /// The same for a copy to edit, whose expressions find components as the source's do.
  void Dedicate(const TVarsList& source);

  void ValidateVariables();
  void InvalidateVariables();
  /// In between nothing is compiled or computed. Every EndUpdate invalidates all variables.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();
  bool UpdateEnabled() const { return update_count_ == 0; }

  TScriptVars* const VarColl;

 private:
  friend class TVariable;
  using Variables = std::vector<std::unique_ptr<TVariable>>;

  TComponent* Host() const;
  Variables::const_iterator PlaceOf(const QString& name) const;
  TVariable& Insert(std::unique_ptr<TVariable> variable);
  std::unique_ptr<TVariable> Take(const TVariable& variable);
  void Rename(TVariable& variable, const QString& name);

  Variables variables_;
  Weak<TComponent> dedicated_to_;
  int update_count_ = 0;
};

class TScriptVars : public TComponent {
  PELMORA_CLASS(TScriptVars, TComponent);

 public:
  // What the variables' expressions can call.
  TScriptRegFuncs* RegFuncs() const { return functions_; }
  void SetRegFuncs(TScriptRegFuncs* functions);
  TScriptUserLib* UserLib() const { return library_; }
  void SetUserLib(TScriptUserLib* library);

  /// Setting it reads that file.
  const QString& IniFile() const { return ini_file_; }
  void SetIniFile(const QString& name);
  /// Replaces the variables by those of the section "Variables". A missing file changes nothing.
  void ReadVariablesFrom(const QString& file_name);
  void WriteVariablesTo(const QString& file_name);

  /// Lets the user edit them in a dialog.
  void EditVariables();

  TVarsList VarsList{this};

 protected:
  void Loaded() override;

 private:
  void DisconnectFrom(const TComponent* component);

  Weak<TScriptRegFuncs> functions_;
  Weak<TScriptUserLib> library_;
  QString ini_file_;
};

}  // namespace pelmora
