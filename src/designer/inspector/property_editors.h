// How the inspector shows and edits a property: one editor class for each kind of value.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/class_registry.h"
#include "platform/ui/component.h"
#include "platform/ui/enums.h"

namespace pelmora {

PELMORA_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paReadOnly);
using TPropertyAttributes = EnumSet<TPropertyAttribute>;

struct EditedProperty {
  TObject& object;
  const PropertyInfo& info;
  /// Whose components and methods may be chosen; it may be null.
  TComponent* root;
};

class TPropertyEditor;
using PropertyEditors = std::vector<std::unique_ptr<TPropertyEditor>>;

/// The base edits a value as its text.
class TPropertyEditor {
 public:
  explicit TPropertyEditor(const EditedProperty& property) : property_(property) {}
  virtual ~TPropertyEditor() = default;

  const EditedProperty& Property() const { return property_; }
  virtual QString GetName() const { return property_.info.name; }
  virtual TPropertyAttributes GetAttributes() const { return {}; }
  virtual QString GetValue() const { return property_.info.GetText(property_.object); }
  /// Raises for a text that the property cannot take.
  virtual void SetValue(const QString& text) { property_.info.SetText(property_.object, text); }
  virtual QStringList GetValues() const { return {}; }
  virtual PropertyEditors GetProperties() const { return {}; }
  /// Runs the dialog.
  virtual void Edit() {}

 protected:
  EditedProperty property_;
};

/// The type of a property, as editors are registered for it. Where the kind does not tell the type, the part's
/// class, the class that holds the property or the property's names do.
struct PropertyType {
  QString name;
  PropertyKind kind;
  QStringList names = {};
  const TClass& (*holder)() = nullptr;
  const TClass& (*part)() = nullptr;

  bool Fits(const EditedProperty& property) const;
};

using EditorFactory = std::function<std::unique_ptr<TPropertyEditor>(const EditedProperty& property)>;

/// For every property of that type. A later registration wins over an earlier one that also fits.
void RegisterPropertyEditor(const PropertyType& type, EditorFactory make);
/// The module's own registrations, once, before any designer window opens.
void RegisterPropertyEditors();

/// An editor for each published property of the object, sorted by name: the registered one, else the plain one for
/// its kind.
PropertyEditors EditorsOf(TObject& object, TComponent* root);

}  // namespace pelmora
