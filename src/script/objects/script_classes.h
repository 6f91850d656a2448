// The constructors, methods and properties that scripts may use beyond published properties.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/component.h"
#include "script/function_object.h"

namespace pelmora {

struct TScriptClass {
  QString ClsName;
  const TScriptClass* ParClass;
  const TClass* RTClass;
};

/// What a script does with a member.
enum class MemberUse { kCallOrRead, kWrite, kConstruct };

struct TScriptClassMember {
  enum class Kind { kConstructor, kMethod, kProperty };

  TScriptClassMember(const TScriptClass& owner, Kind kind, const QString& name, ScriptFunction read,
                     ScriptFunction write);

  bool IsConstructor() const { return kind == Kind::kConstructor; }
  bool Serves(MemberUse use) const;
  TFuncObj& FunctionFor(MemberUse use) { return use == MemberUse::kWrite ? WriteFunc : FuncObj; }

  const TScriptClass& ScriptClass;
  const Kind kind;
  const QString MemberName;
  QString MemberDescr;
  TFuncObj FuncObj;    ///< the constructor, the method, or the property's reader
  TFuncObj WriteFunc;  ///< takes the property's indexes, then its value
};

/// Knows TObject, Exception and EScriptException from the start. Names are found in any case; refusals raise
/// EParserError. The functions are made with `NativeMember`, or are handlers that take the object from `ObjArg`.
class TScriptRegClasses : public TComponent {
  PELMORA_CLASS(TScriptRegClasses, TComponent);

 public:
  TScriptRegClasses();

  /// Without a parent name the parent is TObject.
  void RegisterClassType(const QString& name, const QString& parent_name, const TClass& type);
  /// With its members and descendants. TObject stays.
  void UnregisterClassType(const QString& name);
  /// Null for an unknown name.
  const TClass* GetClass(const QString& name) const;

  /// A constructor hands its object to `KeepForScript`, or to an owner.
  void AddClassConstructor(const QString& class_name, const QString& name, ScriptFunction function,
                           const QString& description = {});
  void AddClassMethod(const QString& class_name, const QString& name, ScriptFunction function,
                      const QString& description = {});
  /// Reader or writer may be `{}`.
  void AddClassProperty(const QString& class_name, const QString& name, ScriptFunction reader, ScriptFunction writer,
                        const QString& description = {});
  void ClearClassMember(const QString& class_name, const QString& name);

  /// The members of all classes, by name.
  const std::vector<std::unique_ptr<TScriptClassMember>>& AllMembers() const { return members_; }
  /// The first of that name, or -1.
  int IndexOfMember(const QString& name) const;
  /// The member of `type` or of its nearest ancestor; null when there is none. `hint` is an earlier answer of
  /// `IndexOfMember`, which may be out of date.
  TScriptClassMember* FindClassMember(const TClass& type, const QString& name, int hint, MemberUse use) const;

 private:
  const TScriptClass* FindScriptClass(const QString& name) const;
  const TScriptClass& RequireClass(const QString& name) const;
  bool IsNamed(int index, const QString& name) const;
  int IndexOfOwnMember(const TScriptClass& owner, const QString& name) const;
  void AddMember(const QString& class_name, TScriptClassMember::Kind kind, const QString& name, ScriptFunction read,
                 ScriptFunction write, const QString& description);
  void RegisterRootMembers();

  std::vector<std::unique_ptr<TScriptClass>> classes_;
  std::vector<std::unique_ptr<TScriptClassMember>> members_;
};

}  // namespace pelmora
