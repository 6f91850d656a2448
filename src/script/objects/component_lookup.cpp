#include "script/objects/component_lookup.h"

#include <QCoreApplication>
#include <QSize>

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/publish.h"
#include "script/data_source.h"
#include "script/errors.h"
#include "script/objects/object_table.h"
#include "script/objects/script_classes.h"

namespace pelmora {
namespace {

class TScreen : public TObject {
  PELMORA_CLASS(TScreen, TObject);
};

PELMORA_PUBLISH(TScreen) {
  const auto refuse = [](Self&, const int&) { throw ESyntaxError(_msgPropertyIsNotWriteable + ": TScreen"); };
  publisher.Property(
      "Width", +[](Self&) { return ScreenSize().width(); }, refuse);
  publisher.Property(
      "Height", +[](Self&) { return ScreenSize().height(); }, refuse);
}

/// Scripts also run in programs without windows.
bool HasApplication() { return QCoreApplication::instance() != nullptr; }

TComponent* FindFormOrModule(const QString& name) {
  if (!HasApplication()) return nullptr;
  for (TForm* form : Application().Forms())
    if (SameText(form->Name(), name)) return form;
  return Application().FindComponent(name);
}

TObject* FindObject(TComponent* owner, const QString& path) {
  static TScreen screen;
  if (owner && (SameText(path, "Self") || SameText(path, owner->Name()))) return owner;
  if (TComponent* component = FindRTTComp(owner, path)) return component;
  if (HasApplication() && SameText(path, "Application")) return &Application();
  return HasApplication() && SameText(path, "Screen") ? &screen : nullptr;
}

}  // namespace

TComponent* FindRTTComp(const TComponent* owner, const QString& path) {
  const qsizetype point = path.indexOf(u'.');
  if (point >= 0) owner = FindFormOrModule(path.first(point));
  return owner ? owner->FindComponent(path.sliced(point + 1)) : nullptr;
}

QString ComponentPath(const TComponent* owner, const TComponent* component) {
  if (!component) return {};
  if (component->Owner() == owner || !component->Owner()) return component->Name();
  return component->Owner()->Name() + u'.' + component->Name();
}

std::vector<TComponent*> DataModules() {
  std::vector<TComponent*> modules = HasApplication() ? Application().Components() : std::vector<TComponent*>();
  std::erase_if(modules, [](TComponent* component) { return dynamic_cast<TForm*>(component); });
  return modules;
}

TDataSource& GetDataSourceComp(const TComponent* owner, const QString& path) {
  auto* source = dynamic_cast<TDataSource*>(FindRTTComp(owner, path));
  if (!source) throw EMathParserError(_msgWrongDataSource + ": " + path);
  return *source;
}

Field* FindDBField(const TComponent* owner, const QString& path, const QString& field) {
  const auto* source = dynamic_cast<const TDataSource*>(FindRTTComp(owner, path));
  return source ? source->FindField(field) : nullptr;
}

int HandleOfReference(TComponent* owner, const QString& path, const TScriptRegClasses* classes) {
  if (TObject* object = FindObject(owner, path)) return HandleOf(object);
  const TClass* type = FindClass(path);
  if (!type && classes) type = classes->GetClass(path);
  if (!type) throw EMathParserError(_msgWrongComponent + ": " + path);
  return HandleOf(*type);
}

}  // namespace pelmora
