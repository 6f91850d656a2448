// How the inspector shows and edits a property: one editor class for each kind of value.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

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

/// An editor for each published property of the object, sorted by name.
PropertyEditors EditorsOf(TObject& object, TComponent* root);

}  // namespace pelmora
