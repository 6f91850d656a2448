// The root of everything that can be reached by name at run time, and weak references to it.
//
// A class joins the registry with PELMORA_CLASS in its declaration and a PELMORA_PUBLISH block (publish.h) in its
// source file. One that leaves both out counts as its nearest published base.
#pragma once

#include <QString>
#include <memory>
#include <type_traits>

namespace pelmora {

class TClass;
template <class T>
class Publisher;

/// Opens the declaration of a published class. What follows it is private.
#define PELMORA_CLASS(Name, Base)                                         \
 public:                                                                  \
  using Inherited = Base;                                                 \
  static const ::pelmora::TClass& Class();                                \
  const ::pelmora::TClass& ClassType() const override { return Class(); } \
                                                                          \
 private:                                                                 \
  using Self = Name;                                                      \
  static void Publish(::pelmora::Publisher<Name>& publisher)

/// A stored value with its accessors, `Name()` and `SetName()`. Belongs in a public section.
#define PLAIN_PROPERTY(Type, Name, ...)                              \
 private:                                                            \
  Type Name##_{__VA_ARGS__};                                         \
                                                                     \
 public:                                                             \
  ::pelmora::Passed<Type> Name() const { return Name##_; }           \
  void Set##Name(::pelmora::Passed<Type> value) { Name##_ = value; } \
  static_assert(true)

/// The same, calling the member function `changed` after each real change.
#define NOTIFYING_PROPERTY(Type, Name, changed, ...)       \
 private:                                                  \
  Type Name##_{__VA_ARGS__};                               \
                                                           \
 public:                                                   \
  ::pelmora::Passed<Type> Name() const { return Name##_; } \
  void Set##Name(::pelmora::Passed<Type> value) {          \
    if (Name##_ == value) return;                          \
    Name##_ = value;                                       \
    changed();                                             \
  }                                                        \
  static_assert(true)

template <class T>
class Weak;

/// How accessors pass a T: small things by value, the rest by reference, a weak reference as a pointer.
template <class T>
struct PassedAs {
  using Type = std::conditional_t<std::is_trivially_copyable_v<T>, T, const T&>;
};
template <class T>
struct PassedAs<Weak<T>> {
  using Type = T*;
};
template <class T>
using Passed = typename PassedAs<T>::Type;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const TClass& Class();
  virtual const TClass& ClassType() const { return Class(); }
  QString ClassName() const;
  bool InheritsFrom(const TClass& ancestor) const;
  /// Letter case counts.
  bool InheritsFrom(const QString& class_name) const;

  /// Copies the published properties that both objects have, except `Name`.
  virtual void Assign(const TObject& source);

  /// What weak references watch: it points at this object until the object is gone.
  const std::shared_ptr<TObject*>& Lifeline() const;

 protected:
  /// Makes every weak reference null now, rather than when the last destructor has run.
  void CutLifeline();

 private:
  mutable std::shared_ptr<TObject*> lifeline_;
};

/// A pointer that becomes null when its target is destroyed. T may be incomplete where the member is declared.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : target_(target), lifeline_(target ? target->Lifeline() : nullptr) {}

  T* get() const { return lifeline_ && *lifeline_ ? target_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<TObject*> lifeline_;
};

}  // namespace pelmora
