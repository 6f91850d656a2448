// Components: named objects in a tree of ownership, which form files describe and messages reach.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/ui/class_registry.h"
#include "platform/ui/event.h"
#include "platform/ui/message.h"
#include "platform/ui/object.h"

/// A member that stands for the owned component of the same name: `COMPONENT(TPanel, topGroup);`. It is used like a
/// pointer, and is null until the form file has made the component. Its class need only be declared here.
#define COMPONENT(Type, Name) \
  ::pelmora::Bound<Type> Name { *this, #Name, #Type }

namespace pelmora {

class BoundBase;

/// Made with Create or CreateOwned and ended with Free, because both steps call virtual functions.
class TComponent : public TObject {
  PELMORA_CLASS(TComponent, TObject);

 public:
  ~TComponent() override;

  /// Runs BeforeDestruction, frees the owned components and destroys this one. Safe inside its own event handlers,
  /// as long as the handler touches it no more.
  void Free();

  const QString& Name() const { return name_; }
  /// Raises when the owner already has a component of that name, or it is no identifier.
  void SetName(const QString& name);
  PLAIN_PROPERTY(int, Tag, 0);

  TComponent* Owner() const { return owner_; }
  /// In order of creation.
  const std::vector<TComponent*>& Components() const { return components_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  /// An owned component by name, in any letter case; null when there is none or it is not a T.
  TComponent* FindComponent(const QString& name) const;
  template <class T>
  T* FindComponent(const QString& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  /// Takes over a component, also from another owner.
  void InsertComponent(TComponent* component);
  /// Gives a component up; the caller now owns it.
  void RemoveComponent(TComponent* component);
  /// The names of COMPONENT members for which there is no component.
  QStringList MissingComponents() const;

  /// From the first property read out of a file until Loaded.
  bool IsLoading() const { return loading_; }
  bool IsDestroying() const { return destroying_; }
  /// A control that is being designed, or lies in one, raises no events for the user's input.
  virtual bool IsDesigning() const { return designing_; }
  void SetDesignState(bool designing) { designing_ = designing; }

  /// Has ComponentRemoved of `listener` called when this component goes. A Weak member needs none of this.
  void FreeNotification(TComponent* listener);

  /// Sends a message now and answers its result.
  TParam Perform(int message, TParam wparam = {}, TParam lparam = {});
  /// Sends it from the event loop, unless the component is gone by then.
  void Post(int message, TParam wparam = {}, TParam lparam = {});
  /// An override handles its own numbers and hands the others to its base.
  virtual void WndProc(TMessage& message);

  // The nesting in a form file: controls in their parent, items in their menu, actions in their list.
  virtual std::vector<TComponent*> NestedComponents() const { return {}; }
  virtual void NestIn(TComponent& /*parent*/) {}
  virtual void SetNestedIndex(int /*index*/) {}

 protected:
  /// After the C++ constructor, once the owner is known.
  virtual void AfterConstruction() {}
  /// After everything in the file was read and all references are set. Again after each later read.
  virtual void Loaded() {}
  /// Around the reading of this component's own properties.
  virtual void BeginReading() {}
  virtual void EndReading() {}
  /// First step of Free: the component, its owner and what it owns are still whole.
  virtual void BeforeDestruction() {}
  virtual void ComponentRemoved(TComponent* /*component*/) {}
  virtual bool AllowsTwinNames() const { return false; }

 private:
  friend class BoundBase;
  friend class FormReader;
  friend TComponent* Adopt(std::unique_ptr<TComponent> component, TComponent* owner);

  void BeginDestruction();
  void FreeComponents();
  void NotifyListeners();
  void BindMember(TComponent& component);

  QString name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<BoundBase*> members_;
  std::vector<Weak<TComponent>> listeners_;
  bool loading_ = false;
  bool destroying_ = false;
  bool freeing_ = false;
  bool designing_ = false;
};

class BoundBase {
 public:
  BoundBase(TComponent& owner, const char* name, const char* class_name);
  BoundBase(const BoundBase&) = delete;
  BoundBase& operator=(const BoundBase&) = delete;

 protected:
  /// Raises, naming the member, when there is no component.
  TComponent* Required() const;

  Weak<TComponent> component_;

 private:
  friend class TComponent;

  const char* name_;
  const char* class_name_;
};

template <class T>
class Bound : public BoundBase {
 public:
  using BoundBase::BoundBase;

  T* get() const { return static_cast<T*>(component_.get()); }
  operator T*() const { return get(); }
  T* operator->() const { return static_cast<T*>(Required()); }
  T& operator*() const { return *operator->(); }
};

struct FreeComponent {
  void operator()(TComponent* component) const { component->Free(); }
};

/// A component that no other component owns.
template <class T>
using Owned = std::unique_ptr<T, FreeComponent>;

/// Hands a newly constructed component to its owner and finishes it. If that fails it is freed.
TComponent* Adopt(std::unique_ptr<TComponent> component, TComponent* owner);

/// Makes a component that `owner` frees. For a form this runs all steps up to Construct.
template <class T, class... Args>
T* Create(TComponent* owner, Args&&... args) {
  return static_cast<T*>(Adopt(std::unique_ptr<TComponent>(new T(std::forward<Args>(args)...)), owner));
}

template <class T, class... Args>
Owned<T> CreateOwned(Args&&... args) {
  return Owned<T>(Create<T>(nullptr, std::forward<Args>(args)...));
}

TComponent* CreateComponent(const TClass& type, TComponent* owner);

}  // namespace pelmora
