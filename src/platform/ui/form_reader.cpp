/*
 * Applies parsed form trees to live components. Each function at the end makes one FormReader,
 * lets it read, and then calls Finish. Reading sets plain values at once but stores references and
 * events as links, because the component they name may not exist yet. Finish resolves the links,
 * then ends the loading state and calls Loaded. Errors in single steps pass through Attempt, which
 * adds file and line and either throws or reports them and lets reading go on.
 */
#include <QFile>

#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/collection.h"
#include "platform/ui/form.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

using Kind = FormValue::Kind;

QStringList TextsOf(const FormValue& value) {
  QStringList texts;
  for (const FormValue& item : value.items) texts << item.text;
  return texts;
}

bool HasDefinition(const TClass* type) {
  return type && (!type->Definition().isEmpty() || HasDefinition(type->Parent()));
}

}  // namespace

/// One reading, perhaps of several files. References and events are set at its end, so that they may name what
/// comes later and no handler sees half a form.
class FormReader {
 public:
  FormReader(TComponent* target, const ReadOptions& options) : options_(options) {
    // The root is settled first because the owner falls back on it. Without a target both may stay
    // null, and then names are not found.
    if (!options_.root && target) options_.root = &RootOf(*target);
    if (!options_.owner) options_.owner = options_.root;
  }

  // When an error ends the reading before Finish, this still takes the components out of the
  // loading state, though without calling Loaded.
  ~FormReader() {
    for (const Weak<TComponent>& component : loading_)
      if (component) component->loading_ = false;
  }

  void Read(TComponent& component, const FormObject& object) {
    file_ = object.file;
    // A component read from several definitions is listed once, so Loaded runs once. One that is
    // already loading under another reader is left for that reader to end.
    if (!std::exchange(component.loading_, true)) loading_.emplace_back(&component);
    {
      component.BeginReading();
      // EndReading must follow even when a property throws. Guarded surrounds it because it runs
      // while the guard is destroyed, perhaps with another exception on its way.
      const ScopeExit end_reading([&] { Guarded([&] { component.EndReading(); }); });
      ReadProperties(component, object.properties);
    }
    for (const FormObject& child : object.children) ReadNested(component, child);
  }

  TComponent* ReadNested(TComponent& parent, const FormObject& object) {
    file_ = object.file;
    TComponent* component = nullptr;
    Attempt(object.line, object.name, [&] { component = object.inherited ? Existing(object) : Make(parent, object); });
    // If the error was reported and not thrown, there is nothing to read into, so the object's
    // whole subtree is skipped.
    if (!component) return nullptr;
    if (object.index >= 0) component->SetNestedIndex(object.index);
    Read(*component, object);
    return component;
  }

  void ReadItems(TCollection& collection, const FormValue& value) {
    // Checked before Clear, so a value of the wrong kind leaves the existing items alone.
    if (value.kind != Kind::kCollection) throw EPropertyError("a list of items between < and > expected");
    collection.BeginUpdate();
    const ScopeExit end_update([&] { Guarded([&] { collection.EndUpdate(); }); });
    // The items are replaced, not merged with those of an earlier definition. Links to the removed
    // items are passed over in Finish, where their weak pointer is null.
    collection.Clear();
    for (const FormValue& item : value.items) ReadProperties(*collection.Add(), item.properties);
  }

  /// `outer`, the component read into, is loaded last.
  void Finish(TComponent* outer) {
    for (const Link& link : links_) {
      file_ = link.file;
      if (link.object) Attempt(link.line, link.info->name, [&] { Resolve(link); });
    }
    // The partition is stable: all others keep the order of reading, in which a new parent
    // precedes its children.
    std::ranges::stable_partition(loading_, [outer](const Weak<TComponent>& each) { return each != outer; });
    for (const Weak<TComponent>& component : loading_) {
      if (!component) continue;
      component->loading_ = false;
      // call_loaded concerns only the outer component; nested ones get Loaded in any case.
      if (component != outer || options_.call_loaded) component->Loaded();
    }
  }

 private:
  // File and line are kept with the link, since file_ has moved on by the time the link is
  // resolved.
  struct Link {
    Weak<TObject> object;
    const PropertyInfo* info;
    QString target;
    QString file;
    int line;
  };

  TComponent* Find(const QString& name) const {
    // A name among the owner's components hides the same name under the root. The root's own name
    // is tried last.
    for (const TComponent* owner : {options_.owner, options_.root})
      if (TComponent* found = owner ? owner->FindComponent(name) : nullptr) return found;
    return options_.root && SameText(options_.root->Name(), name) ? options_.root : nullptr;
  }

  TComponent* Existing(const FormObject& object) const {
    TComponent* component = Find(object.name);
    if (!component) throw EPropertyError("there is no such component to inherit");
    return component;
  }

  TComponent* Make(TComponent& parent, const FormObject& object) const {
    const TClass* type = FindClass(object.class_name);
    if (!type) throw EPropertyError(QString("class %1 is not registered").arg(object.class_name));
    TComponent* component = CreateComponent(*type, options_.owner);
    // Until Dismiss, an error in naming or nesting frees the new component, so that none is left
    // half made.
    ScopeExit free_on_failure([component] { component->Free(); });
    QString name = object.name;
    if (options_.on_name) options_.on_name(*component, name);
    component->SetName(name);
    component->NestIn(parent);
    free_on_failure.Dismiss();
    return component;
  }

  /// Lists of lines come first, since an ItemIndex or a Text may depend on them.
  void ReadProperties(TObject& object, const std::vector<FormProperty>& properties) {
    for (const bool lines : {true, false}) {
      for (const FormProperty& property : properties) {
        const PropertyRef found = FindProperty(object, property.name);
        // An unknown property counts as not being lines, so it is reported once, in the second
        // pass.
        if (lines != (found && found.info->kind == PropertyKind::kStrings)) continue;
        Attempt(property.line, property.name, [&] {
          if (!found) throw EPropertyError(QString("%1 has no such property").arg(object.ClassName()));
          // A dotted name such as Font.Color can lead to an inner object, so the value goes to
          // found.object and not to the object being read.
          ReadProperty(*found.object, *found.info, property);
        });
      }
    }
  }

  void ReadProperty(TObject& object, const PropertyInfo& info, const FormProperty& property) {
    const FormValue& value = property.value;
    if (info.kind == PropertyKind::kComponent || info.kind == PropertyKind::kEvent) {
      Defer({&object, &info, value.text, file_, property.line});
    } else if (info.kind == PropertyKind::kCollection) {
      ReadItems(static_cast<TCollection&>(*info.GetObject(object)), value);
    } else if (info.kind == PropertyKind::kStrings && value.kind == Kind::kList) {
      info.GetStrings(object)->Assign(TextsOf(value));
    } else if (info.kind == PropertyKind::kString && value.kind == Kind::kList) {
      // A plain string may be written as a list of lines: ('a' 'b') becomes a and b with a line
      // break between them.
      info.SetText(object, TextsOf(value).join(kLineBreak));
    } else {
      // Sets and other lists are passed as one text with commas: [akLeft, akRight] becomes
      // "akLeft,akRight". With no items, the value's own text is used.
      info.SetText(object, value.items.empty() ? value.text : TextsOf(value).join(','));
    }
  }

  void Defer(const Link& link) {
    // The last definition wins. The earlier link is dropped unresolved, so a method or component
    // that only it named need not exist.
    std::erase_if(links_, [&](const Link& each) { return each.info == link.info && each.object == link.object.get(); });
    links_.push_back(link);
  }

  void Resolve(const Link& link) const {
    const bool none = link.target.isEmpty() || SameText(link.target, "nil");
    // A property without an event is a component reference. For both, "nil" or no target clears
    // what was set.
    if (EventBase* event = link.info->GetEvent(*link.object)) {
      if (none) return event->Clear();
      if (options_.root && event->Bind(*options_.root, link.target)) return;
      throw EPropertyError(QString("there is no published method %1").arg(link.target));
    }
    TComponent* target = none ? nullptr : Find(link.target);
    if (!none && !target) throw EPropertyError(QString("there is no component %1").arg(link.target));
    link.info->SetObject(*link.object, target);
  }

  void Attempt(int line, const QString& name, const std::function<void()>& step) const {
    try {
      // Steps nest, as when a collection's property holds items with properties. The inner call
      // has already given its error a place, so the outer one passes it on unchanged, even when
      // on_error is set.
      step();
    } catch (const EReadError&) {
      throw;
    } catch (const std::exception& error) {
      const EReadError placed = ReadErrorAt(file_, line, name, ErrorMessage(error));
      if (!options_.on_error) throw placed;
      options_.on_error(placed.Message());
    }
  }

  ReadOptions options_;
  QString file_;
  std::vector<Weak<TComponent>> loading_;
  std::vector<Link> links_;
};

const FormObject& DefinitionOf(const TClass& type) {
  // Each form is parsed once. Entries of a std::map do not move, so returned references stay valid
  // as more are added. A failed parse stores nothing and is tried again on the next call.
  static std::map<QString, FormObject> parsed;
  const QString name = type.Definition() + ".form";
  if (!parsed.contains(name)) {
    QFile file(":/forms/" + name);
    if (!file.open(QIODevice::ReadOnly)) throw EReadError(QString("%1 has no form file %2").arg(type.Name(), name));
    parsed.emplace(name, ParseFormObject(FromUtf8OrGbk(file.readAll()), name));
  }
  return parsed.at(name);
}

void ReadDefinitions(TComponent& component) {
  // Filled from the front, so the base class comes first and derived definitions can change what
  // it made. Without any definition the component is left untouched and Loaded is not called.
  std::vector<const FormObject*> definitions;
  for (const TClass* type = &component.ClassType(); type; type = type->Parent())
    if (!type->Definition().isEmpty()) definitions.insert(definitions.begin(), &DefinitionOf(*type));
  if (definitions.empty()) return;

  component.SetName(definitions.back()->name);
  // One reader serves all the definitions, so links are resolved and Loaded is called only after
  // the most derived one.
  FormReader reader(&component, {});
  for (const FormObject* definition : definitions) reader.Read(component, *definition);
  reader.Finish(&component);
}

void ReadComponent(TComponent& component, const FormObject& object, const ReadOptions& options) {
  FormReader reader(&component, options);
  reader.Read(component, object);
  reader.Finish(&component);
}

void ReadComponent(TComponent& component, const QString& text, const ReadOptions& options) {
  ReadComponent(component, ParseFormObject(text), options);
}

std::vector<TComponent*> ReadNewComponents(TComponent& parent, const std::vector<FormObject>& objects,
                                           const ReadOptions& options) {
  // The parent is only a place to nest in: it is not put into the loading state here. Sharing one
  // reader lets the new components refer to each other in any order.
  FormReader reader(&parent, options);
  std::vector<TComponent*> made;
  for (const FormObject& object : objects)
    if (TComponent* component = reader.ReadNested(parent, object)) made.push_back(component);
  reader.Finish(nullptr);
  return made;
}

void ReadCollection(TCollection& collection, const QString& text) {
  FormReader reader(collection.Owner(), {});
  // The text is parsed before ReadItems clears the collection, so a syntax error leaves the items
  // as they were.
  reader.ReadItems(collection, ParseFormValue(text));
  reader.Finish(nullptr);
}

TComponent& RootOf(const TComponent& component) {
  const TComponent* owner = component.Owner();
  // Climbs the owners to the nearest component that forms a scope for names: one without an owner
  // or owned by the application, a form, or one whose class or base class has a definition.
  const bool is_root = !owner || owner->InheritsFrom(TApplication::Class()) || component.InheritsFrom(TForm::Class()) ||
                       HasDefinition(&component.ClassType());
  return is_root ? const_cast<TComponent&>(component) : RootOf(*owner);
}

}  // namespace pelmora
