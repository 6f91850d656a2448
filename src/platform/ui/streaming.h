// Between live components and the text format of form_text.h.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "platform/ui/form_text.h"

namespace pelmora {

class TClass;
class TCollection;
class TComponent;

struct ReadOptions {
  /// Whose components references name and whose methods events name. By default RootOf the component.
  TComponent* root = nullptr;
  /// Owns the components made. By default the root.
  TComponent* owner = nullptr;
  /// Whether Loaded runs for the component read into; it always does for those nested in it.
  bool call_loaded = true;
  /// May change the name that a new component is about to get.
  std::function<void(TComponent& component, QString& name)> on_name = {};
  /// When set, a faulty property or component is reported here and skipped instead of raising EReadError.
  std::function<void(const QString& message)> on_error = {};
};

struct WriteOptions {
  bool events = true;
  bool nested = true;
  /// Also writes the properties that have their default value: for finding what was changed since.
  bool defaults = false;
  /// Names of properties to leave out.
  QStringList skip = {};
};

/// The class's own form file, parsed. Raises for a class that has none.
const FormObject& DefinitionOf(const TClass& type);

/// Reads the form files of the component's class and its bases, base first.
void ReadDefinitions(TComponent& component);

/// Sets what `object` holds in an existing component, whose name stays, and makes or changes the nested ones.
void ReadComponent(TComponent& component, const FormObject& object, const ReadOptions& options = {});
void ReadComponent(TComponent& component, const QString& text, const ReadOptions& options = {});
/// Makes the components described, nested in `parent`.
std::vector<TComponent*> ReadNewComponents(TComponent& parent, const std::vector<FormObject>& objects,
                                           const ReadOptions& options = {});
/// Replaces the items by those of a text "< item … end >".
void ReadCollection(TCollection& collection, const QString& text);

FormObject DescribeComponent(const TComponent& component, const WriteOptions& options = {});
QString WriteComponent(const TComponent& component, const WriteOptions& options = {});
QString WriteCollection(const TCollection& collection);

/// The component in whose terms this one's references and handlers are named: the nearest, itself included, that
/// is a form or has a form file, else the outermost owner below the application.
TComponent& RootOf(const TComponent& component);

}  // namespace pelmora
