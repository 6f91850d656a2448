// Classes by name: their factory, base, published properties and published methods.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/exception.h"
#include "platform/ui/event.h"
#include "platform/ui/object.h"

namespace pelmora {

class TStringList;
class Variant;

/// A property that does not exist, or a value that it cannot take.
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

enum class PropertyKind {
  kInteger,
  kBoolean,
  kChar,
  kEnumeration,
  kSet,
  kFloat,
  kString,
  kColor,
  kShortCut,
  kIntegerList,  ///< std::vector<int>
  kBinary,       ///< QByteArray
  kStrings,      ///< a TStringList that the object owns
  kObject,       ///< a font or another part with published properties of its own
  kCollection,
  kComponent,  ///< a reference to another component
  kEvent,
};

/// One published property. The object given to an operation must be of the class that published it.
class PropertyInfo {
 public:
  QString name;
  PropertyKind kind = PropertyKind::kInteger;
  /// The members of an enumeration or set, by ordinal; "False" and "True" for a Boolean.
  QStringList member_names;
  /// The class of a part, collection or referenced component.
  const TClass& (*object_class)() = nullptr;
  /// Says whether the writer stores the property; null for always.
  std::function<bool(const TObject&)> stored;

  bool IsWritable() const;

  /// Numbers in decimal, members by name, sets as "[a,b]", lists by lines, a component by its name, an event by its
  /// method's name, a part as "(TFont)".
  QString GetText(const TObject& object) const;
  /// Takes what GetText gives. Components and methods are looked up in the object's form. Raises EPropertyError.
  void SetText(TObject& object, const QString& text) const;

  /// Numbers, colours and Booleans as such, everything else as its text.
  Variant GetValue(const TObject& object) const;
  /// Takes a text as SetText does; an enumeration or set also takes its ordinal or bits.
  void SetValue(TObject& object, const Variant& value) const;

  /// The whole number behind an integer, Boolean, character, enumeration, set, colour or shortcut.
  qint64 GetOrdinal(const TObject& object) const;
  void SetOrdinal(TObject& object, qint64 ordinal) const;

  /// The part, collection or referenced component; null for other kinds.
  TObject* GetObject(const TObject& object) const;
  /// Sets a reference, or copies into a part or collection.
  void SetObject(TObject& object, TObject* value) const;

  TStringList* GetStrings(const TObject& object) const;
  EventBase* GetEvent(const TObject& object) const;

  // Filled by Publisher: plain values travel as QVariant, everything else by address.
  std::function<QVariant(TObject&)> read;
  std::function<void(TObject&, const QVariant&)> write;
  std::function<void*(TObject&)> locate;
  std::function<void(TObject&, TObject*)> refer;
};

/// One published method.
struct MethodInfo {
  QString name;
  /// Answers a `std::function` that calls the method on the object for as long as the object lives.
  std::function<std::any(TObject&)> bind;
};

class TClass {
 public:
  TClass(QString name, const TClass* parent);
  TClass(TClass&&) = default;

  const QString& Name() const { return name_; }
  const TClass* Parent() const { return parent_; }
  bool InheritsFrom(const TClass& ancestor) const;
  /// Letter case counts.
  bool InheritsFrom(const QString& class_name) const;

  /// False for an abstract class and for one whose constructor needs arguments.
  bool CanCreate() const { return factory_ != nullptr; }
  /// Runs the C++ constructor only. Components are made with CreateComponent.
  std::unique_ptr<TObject> NewInstance() const;

  /// The name of this class's own form file, without folder and extension; empty when it has none.
  const QString& Definition() const { return definition_; }

  /// Inherited properties first, then in order of declaration.
  const std::vector<const PropertyInfo*>& Properties() const { return properties_; }
  /// In any letter case; null when there is none.
  const PropertyInfo* FindProperty(const QString& name) const;
  /// In any letter case, the most derived class first; null when there is none.
  const MethodInfo* FindMethod(const QString& name) const;
  QStringList MethodNames() const;

 private:
  friend class ClassBuilder;

  QString name_;
  const TClass* parent_;
  std::unique_ptr<TObject> (*factory_)() = nullptr;
  QString definition_;
  std::deque<PropertyInfo> own_properties_;
  std::vector<const PropertyInfo*> properties_;
  QHash<QString, const PropertyInfo*> properties_by_name_;
  QHash<QString, MethodInfo> methods_;
};

/// Lets form files and FindClass reach the class, and its bases, by name.
void RegisterClass(const TClass& type);

template <class... Classes>
void RegisterClasses() {
  (RegisterClass(Classes::Class()), ...);
}

/// Registers the classes of this floor. The application calls it.
void RegisterUiClasses();

/// In any letter case; null when no such class is registered.
const TClass* FindClass(const QString& name);
/// In order of registration.
std::vector<const TClass*> RegisteredClasses();

/// A property together with the object that has it.
struct PropertyRef {
  TObject* object = nullptr;
  const PropertyInfo* info = nullptr;

  explicit operator bool() const { return info != nullptr; }
};

/// Follows a name or a path such as "Font.Color", in any letter case. Empty when there is no such property.
PropertyRef FindProperty(const TObject& object, const QString& path);

// The same by name or path; each raises EPropertyError when the object has no such property.
QString GetPropertyText(const TObject& object, const QString& path);
void SetPropertyText(TObject& object, const QString& path, const QString& text);
Variant GetPropertyValue(const TObject& object, const QString& path);
void SetPropertyValue(TObject& object, const QString& path, const Variant& value);

}  // namespace pelmora
