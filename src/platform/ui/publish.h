// How a class publishes its properties, events and methods. For source files only.
//
//   PELMORA_PUBLISH(TfAddBM) {
//     DEFINITION("department_editor");  // forms/department_editor.form
//     PROPERTY(FieldName);              // FieldName() and SetFieldName()
//     PROPERTY(Width).StoredIf(&Self::HasOwnWidth);
//     PART(Font);                       // Font() answers a reference: a font, TStringList or collection
//     FIELD(TagStr);                    // a public data member
//     EVENT(OnChange);
//     HANDLER(btnOkClick);              // a method that form files may name; it may be private
//   }
//
// The kind follows from the C++ type: bool, integers, double, QChar, QString, a PELMORA_ENUM, an EnumSet of one,
// TColor, QKeySequence, std::vector<int>, QByteArray, or a pointer to a component. A property's default is the
// value it has in a newly constructed object.
#pragma once

#include <QKeySequence>
#include <type_traits>
#include <vector>

#include "platform/ui/class_registry.h"
#include "platform/ui/color.h"
#include "platform/ui/enums.h"

#define PELMORA_PUBLISH(Name)                                                                  \
  const ::pelmora::TClass& Name::Class() {                                                     \
    static const ::pelmora::TClass& type = ::pelmora::Publisher<Name>::Build(#Name, &Publish); \
    return type;                                                                               \
  }                                                                                            \
  void Name::Publish([[maybe_unused]] ::pelmora::Publisher<Name>& publisher)

#define DEFINITION(file) publisher.Definition(file)
#define PROPERTY(Name) \
  publisher.Property(  \
      #Name, +[](Self& o) { return o.Name(); }, [](Self& o, const auto& value) { o.Set##Name(value); })
#define FIELD(Name)   \
  publisher.Property( \
      #Name, +[](Self& o) { return o.Name; }, [](Self& o, const auto& value) { o.Name = value; })
#define PART(Name) \
  publisher.Part(  \
      #Name, +[](Self & o) -> auto& { return o.Name(); })
#define EVENT(Name)        \
  publisher.EventProperty( \
      #Name, +[](Self& o) -> ::pelmora::EventBase& { return o.Name; })
#define HANDLER(Name) publisher.Method(#Name, &Self::Name)

namespace pelmora {

class TCollection;

/// The half of Publisher that needs no C++ type.
class ClassBuilder {
 public:
  /// Further words about the property just published.
  class Published {
   public:
    explicit Published(PropertyInfo& info) : info_(info) {}

    /// Reachable by name, but never written to a file.
    void NotStored() const {
      info_.stored = [](const TObject&) { return false; };
    }
    template <class Owner>
    void StoredIf(bool (Owner::*test)() const) const {
      info_.stored = [test](const TObject& object) { return (static_cast<const Owner&>(object).*test)(); };
    }

   private:
    PropertyInfo& info_;
  };

  void Definition(const char* file) { type_.definition_ = QString::fromUtf8(file); }

 protected:
  ClassBuilder(const char* name, const TClass& parent, std::unique_ptr<TObject> (*factory)());

  PropertyInfo& AddProperty(const char* name, PropertyKind kind, const char* member_names = nullptr);
  void AddMethod(const char* name, std::function<std::any(TObject&)> bind);

  TClass& type_;
};

namespace published {

template <class V>
concept Set = requires {
  typename V::Member;
}
&&std::is_same_v<V, EnumSet<typename V::Member>>;

template <class V>
constexpr PropertyKind KindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return PropertyKind::kBoolean;
  else if constexpr (std::is_same_v<V, TColor>)
    return PropertyKind::kColor;
  else if constexpr (std::is_same_v<V, QChar>)
    return PropertyKind::kChar;
  else if constexpr (std::is_same_v<V, QString>)
    return PropertyKind::kString;
  else if constexpr (std::is_same_v<V, QKeySequence>)
    return PropertyKind::kShortCut;
  else if constexpr (std::is_same_v<V, QByteArray>)
    return PropertyKind::kBinary;
  else if constexpr (std::is_same_v<V, std::vector<int>>)
    return PropertyKind::kIntegerList;
  else if constexpr (std::is_enum_v<V>)
    return PropertyKind::kEnumeration;
  else if constexpr (Set<V>)
    return PropertyKind::kSet;
  else if constexpr (std::is_floating_point_v<V>)
    return PropertyKind::kFloat;
  else {
    static_assert(std::is_integral_v<V>, "this type cannot be published");
    return PropertyKind::kInteger;
  }
}

template <class V>
constexpr const char* MemberNames() {
  if constexpr (std::is_same_v<V, bool>)
    return "False, True";
  else if constexpr (Set<V>)
    return EnumNames(typename V::Member{});
  else if constexpr (KindOf<V>() == PropertyKind::kEnumeration)
    return EnumNames(V{});
  else
    return nullptr;
}

template <class V>
QVariant Pack(const V& value) {
  if constexpr (std::is_same_v<V, QChar>)
    return qint64{value.unicode()};
  else if constexpr (std::is_same_v<V, QKeySequence>)
    return qint64{value.isEmpty() ? 0 : value[0].toCombined()};
  else if constexpr (std::is_same_v<V, std::vector<int>>)
    return QVariantList(value.begin(), value.end());
  else if constexpr (Set<V>)
    return static_cast<qint64>(value.Bits());
  else if constexpr (std::is_floating_point_v<V>)
    return static_cast<double>(value);
  else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    return static_cast<qint64>(value);
  else
    return value;
}

std::vector<int> UnpackIntegers(const QVariant& packed);

template <class V>
V Unpack(const QVariant& packed) {
  if constexpr (std::is_same_v<V, QString>)
    return packed.toString();
  else if constexpr (std::is_same_v<V, QByteArray>)
    return packed.toByteArray();
  else if constexpr (std::is_same_v<V, std::vector<int>>)
    return UnpackIntegers(packed);
  else if constexpr (std::is_same_v<V, QChar> || std::is_same_v<V, QKeySequence>)
    return V(packed.toInt());
  else if constexpr (Set<V>)
    return V::FromBits(packed.toULongLong());
  else if constexpr (std::is_floating_point_v<V>)
    return static_cast<V>(packed.toDouble());
  else
    return static_cast<V>(packed.toLongLong());
}

}  // namespace published

/// What a PELMORA_PUBLISH block talks to.
template <class T>
class Publisher : public ClassBuilder {
 public:
  static const TClass& Build(const char* name, void (*publish)(Publisher&)) {
    Publisher publisher(name);
    publish(publisher);
    return publisher.type_;
  }

  template <class V, class Setter>
  Published Property(const char* name, V (*get)(T&), Setter set) {
    return Value<V>(name, get, set);
  }
  template <class Target, class Setter>
  Published Property(const char* name, Target* (*get)(T&), Setter set) {
    return Reference<Target>(name, get, set);
  }
  template <class Target, class Setter>
  Published Property(const char* name, Weak<Target> (*get)(T&), Setter set) {
    return Reference<Target>(name, get, set);
  }

  template <class P>
  Published Part(const char* name, P& (*get)(T&)) {
    if constexpr (std::is_base_of_v<TObject, P>) {
      PropertyInfo& info = AddProperty(
          name, std::is_convertible_v<P*, TCollection*> ? PropertyKind::kCollection : PropertyKind::kObject);
      info.object_class = &P::Class;
      info.locate = [get](TObject& object) -> void* { return static_cast<TObject*>(&get(Cast(object))); };
      return Published(info);
    } else {
      PropertyInfo& info = AddProperty(name, PropertyKind::kStrings);
      info.locate = [get](TObject& object) -> void* { return static_cast<TStringList*>(&get(Cast(object))); };
      return Published(info);
    }
  }

  Published EventProperty(const char* name, EventBase& (*get)(T&)) {
    PropertyInfo& info = AddProperty(name, PropertyKind::kEvent);
    info.locate = [get](TObject& object) -> void* { return &get(Cast(object)); };
    return Published(info);
  }

  template <class Owner, class Result, class... Args>
  void Method(const char* name, Result (Owner::*method)(Args...)) {
    AddMethod(name, [method](TObject& object) -> std::any {
      return std::function<Result(Args...)>([method, target = Weak<T>(&Cast(object))](Args... args) {
        return target ? (target.get()->*method)(std::forward<Args>(args)...) : Result();
      });
    });
  }

 private:
  explicit Publisher(const char* name) : ClassBuilder(name, T::Inherited::Class(), Factory()) {
    static_assert(std::is_base_of_v<typename T::Inherited, T>);
  }

  static auto Factory() -> std::unique_ptr<TObject> (*)() {
    if constexpr (std::is_default_constructible_v<T>) {
      return []() -> std::unique_ptr<TObject> { return std::unique_ptr<TObject>(new T); };
    } else {
      return nullptr;
    }
  }

  static T& Cast(TObject& object) { return static_cast<T&>(object); }

  template <class V>
  Published Value(const char* name, V (*get)(T&), void (*set)(T&, const V&)) {
    PropertyInfo& info = AddProperty(name, published::KindOf<V>(), published::MemberNames<V>());
    info.read = [get](TObject& object) { return published::Pack(get(Cast(object))); };
    info.write = [set](TObject& object, const QVariant& value) { set(Cast(object), published::Unpack<V>(value)); };
    return Published(info);
  }

  template <class Target, class Getter>
  Published Reference(const char* name, Getter get, void (*set)(T&, Target* const&)) {
    PropertyInfo& info = AddProperty(name, PropertyKind::kComponent);
    info.object_class = &Target::Class;
    info.locate = [get](TObject& object) -> void* {
      Target* const target = get(Cast(object));
      return static_cast<TObject*>(target);
    };
    info.refer = [set](TObject& object, TObject* target) { set(Cast(object), static_cast<Target*>(target)); };
    return Published(info);
  }
};

}  // namespace pelmora
