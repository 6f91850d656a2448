// Named scripts that other scripts use: functions, which are called, and aliases, whose text is spliced in.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/component.h"
#include "script/evaluator.h"

namespace pelmora {

class IniFile;
class TScriptVars;

/// Names are found in any case.
class TScriptExprList {
 public:
  explicit TScriptExprList(TScriptUserLib& library) : library_(library) {}
  ~TScriptExprList() { ClearEntries(); }

  int Count() const { return int(entries_.size()); }
  TEvalObj& operator[](int index) const { return *entries_.at(index); }
  /// Null when there is none.
  TEvalObj* Find(const QString& name) const;

  /// Raises for a name that this list has, and for a source that does not compile.
  TEvalObj& Add(const QString& name, const QStringList& lines = {});
  /// Adds the entry or replaces its source.
  TEvalObj& AddExpr(const QString& name, const QString& text);
  /// Raises while another entry names it.
  void RemoveFunc(const TEvalObj& entry);
  void ClearEntries();

 private:
  friend class TScriptUserLib;

  void ReadItemsFrom(const IniFile& file, const QString& section);
  void WriteItemsTo(IniFile& file, const QString& section) const;

  TScriptUserLib& library_;
  std::vector<std::unique_ptr<TEvalObj>> entries_;
};

class TScriptUserLib : public TComponent, private ScriptScope {
  PELMORA_CLASS(TScriptUserLib, TComponent);

 public:
  // What the entries can use besides each other.
  TScriptRegFuncs* RegFuncs() const { return functions_; }
  void SetRegFuncs(TScriptRegFuncs* functions);
  TScriptVars* Variables() const { return variables_; }
  void SetVariables(TScriptVars* variables);

  /// Raises EFuncNotFound when there is no such function.
  Variant CallFunction(const QString& name, ArgArray arguments);
  /// Whether the source of another entry names it.
  bool IsReferenced(const TEvalObj& entry) const;
  bool HasIdent(const QString& name) const { return Aliases.Find(name) || Functions.Find(name); }

  /// In between nothing is compiled, so entries can be added in any order.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();
  void Validate(bool force);
  void Invalidate();

  /// Setting it reads that file.
  const QString& IniFile() const { return ini_file_; }
  void SetIniFile(const QString& name);
  /// Replaces the entries by those of the sections "Aliases" and "Functions". A missing file changes nothing.
  void ReadUserLibFrom(const QString& file_name);
  void WriteUserLibTo(const QString& file_name) const;

  /// Lets the user edit the entries in a dialog.
  void Edit();

  TScriptExprList Aliases{*this};
  TScriptExprList Functions{*this};

 protected:
  void Loaded() override;

 private:
  friend class TScriptExprList;

  TComponent* GetHost() const override { return const_cast<TScriptUserLib*>(this); }
  bool GetUpdateEnabled() const override { return update_count_ == 0 && !IsLoading(); }
  TVarsList* ProvideVarsList() override;
  TScriptRegFuncs* ProvideRegFuncs() override { return functions_; }
  TScriptUserLib* ProvideUserLib() override { return this; }
  void ApproveSource() override { Validate(false); }
  void ApproveRename(const TEvalObj& entry, const QString& name) override;

  std::vector<TEvalObj*> Entries() const;
  void DisconnectFrom(const TComponent* component);

  Weak<TScriptRegFuncs> functions_;
  Weak<TScriptVars> variables_;
  QString ini_file_;
  int update_count_ = 0;
};

}  // namespace pelmora
