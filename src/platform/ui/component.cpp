#include "platform/ui/component.h"

#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

bool IsIdentifier(const QString& name) {
  return !IsDigit(name[0]) && std::ranges::all_of(name, [](QChar c) { return c.isLetterOrNumber() || c == '_'; });
}

}  // namespace

PELMORA_PUBLISH(TComponent) {
  PROPERTY(Name).NotStored();
  PROPERTY(Tag);
}

TComponent::~TComponent() {
  CutLifeline();
  members_.clear();
  BeginDestruction();
  FreeComponents();
  NotifyListeners();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Free() {
  if (std::exchange(freeing_, true)) return;
  BeginDestruction();
  Guarded([this] { BeforeDestruction(); });
  FreeComponents();
  NotifyListeners();
  CutLifeline();
  delete this;
}

void TComponent::BeginDestruction() {
  if (std::exchange(destroying_, true)) return;
  for (TComponent* component : components_) component->BeginDestruction();
}

void TComponent::FreeComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // One that is being freed already is what has set this off.
    last->freeing_ ? RemoveComponent(last) : last->Free();
  }
}

void TComponent::NotifyListeners() {
  for (const Weak<TComponent>& listener : std::exchange(listeners_, {}))
    if (listener) Guarded([&] { listener->ComponentRemoved(this); });
}

void TComponent::FreeNotification(TComponent* listener) {
  std::erase_if(listeners_, [listener](const Weak<TComponent>& each) { return !each || each == listener; });
  listeners_.emplace_back(listener);
}

void TComponent::SetName(const QString& name) {
  if (!name.isEmpty() && !IsIdentifier(name))
    throw EPropertyError(QString("'%1' is not a valid component name").arg(name));
  const TComponent* twin = owner_ && !owner_->AllowsTwinNames() ? owner_->FindComponent(name) : nullptr;
  if (twin && twin != this) throw EPropertyError(QString("A component named %1 already exists").arg(name));
  name_ = name;
  if (owner_) owner_->BindMember(*this);
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  const auto found = std::ranges::find_if(components_, [&](TComponent* each) { return SameText(each->name_, name); });
  return found == components_.end() ? nullptr : *found;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->owner_) component->owner_->RemoveComponent(component);
  component->owner_ = this;
  components_.push_back(component);
  BindMember(*component);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (std::erase(components_, component) > 0) component->owner_ = nullptr;
}

void TComponent::BindMember(TComponent& component) {
  if (component.name_.isEmpty()) return;
  for (BoundBase* member : members_) {
    if (component.name_.compare(QLatin1String(member->name_), Qt::CaseInsensitive) != 0) continue;
    if (!component.InheritsFrom(member->class_name_)) {
      throw EPropertyError(QString("%1 is a %2, but %3 uses it as a %4")
                               .arg(component.name_, component.ClassName(), ClassName(), member->class_name_));
    }
    member->component_ = &component;
  }
}

QStringList TComponent::MissingComponents() const {
  QStringList names;
  for (const BoundBase* member : members_)
    if (!member->component_) names << member->name_;
  return names;
}

TParam TComponent::Perform(int message, TParam wparam, TParam lparam) {
  TMessage sent{message, std::move(wparam), std::move(lparam)};
  WndProc(sent);
  return sent.Result;
}

void TComponent::Post(int message, TParam wparam, TParam lparam) {
  RunLater([=, receiver = Weak(this)] {
    if (receiver) receiver->Perform(message, wparam, lparam);
  });
}

void TComponent::WndProc(TMessage&) {}

BoundBase::BoundBase(TComponent& owner, const char* name, const char* class_name)
    : name_(name), class_name_(class_name) {
  owner.members_.push_back(this);
}

TComponent* BoundBase::Required() const {
  if (!component_) throw Exception(QString("The form has no component %1").arg(name_));
  return component_;
}

TComponent* Adopt(std::unique_ptr<TComponent> component, TComponent* owner) {
  TComponent* adopted = component.release();
  ScopeExit free_on_failure([adopted] { adopted->Free(); });
  if (owner) owner->InsertComponent(adopted);
  adopted->AfterConstruction();
  free_on_failure.Dismiss();
  return adopted;
}

TComponent* CreateComponent(const TClass& type, TComponent* owner) {
  if (!type.InheritsFrom(TComponent::Class())) throw Exception(QString("%1 is not a component").arg(type.Name()));
  return Adopt(std::unique_ptr<TComponent>(static_cast<TComponent*>(type.NewInstance().release())), owner);
}

}  // namespace pelmora
