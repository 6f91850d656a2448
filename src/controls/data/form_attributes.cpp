#include "controls/data/form_attributes.h"

#include <QRegularExpression>

#include "platform/core/ini_file.h"
#include "platform/core/text.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kSection[] = "ATT";
constexpr char kStoredLineBreak[] = "$#&$";

}  // namespace

PELMORA_PUBLISH(TkvFormAttr) {
  EVENT(OnBeforeLoadAttrFile);
  EVENT(OnAfterLoadAttrFile);
  EVENT(OnSetAttrEvent);
  EVENT(OnAddAttrEvent);
}

void TkvFormAttr::LoadAttrFile(TComponent* form, const QString& file_name, int keep) {
  form_ = form;
  if (keep == 0 || file_name_.isEmpty()) file_name_ = file_name;
  OnBeforeLoadAttrFile(this);
  LoadAttr();
}

void TkvFormAttr::LoadAttr() {
  if (file_name_.isEmpty()) return;
  const IniFile file(file_name_, TextEncoding::kGbk);
  for (const QString& key : file.Keys(kSection)) {
    SetAttr(key, file.ReadString(kSection, key).replace(kStoredLineBreak, kLineBreak));
  }
  OnAfterLoadAttrFile(this);
}

void TkvFormAttr::SetAttr(const QString& key, const QString& value) {
  const QString attribute = key.section(u'@', 1);
  TComponent* component = form_ ? form_->FindComponent(key.section(u'@', 0, 0)) : nullptr;
  if (!component || attribute.isEmpty()) return;

  bool handled = false;
  OnSetAttrEvent(this, component, attribute, value, handled);
  if (handled) return;

  if (attribute == "list") {
    // Which items of a check list are ticked is for the form's handler alone.
    if (component->InheritsFrom("TCheckListBox")) return;
    if (auto* memo = dynamic_cast<TCustomMemo*>(component)) return memo->SetText(value);
  }
  if (attribute.startsWith(u'*')) return SetMethodValue(*component, attribute.mid(1), value);
  SetPropertyText(*component, attribute, value);
}

void TkvFormAttr::SetMethodValue(TComponent& component, const QString& event, const QString& method) {
  const PropertyInfo* property = component.ClassType().FindProperty(event);
  if (!property || property->kind != PropertyKind::kEvent) {
    throw EPropertyError(QString("Property %1 does not exist").arg(event));
  }
  TComponent* form = dynamic_cast<TForm*>(&component) ? &component : component.Owner();
  EventBase* slot = property->GetEvent(component);
  slot->Clear();
  if (form && !method.startsWith("null")) slot->Bind(*form, Trim(method));
}

void TkvFormAttr::AddAttr(TComponent* component, const QString& attribute, const Variant& value) {
  QString text = value.ToText();
  bool handled = false;
  OnAddAttrEvent(this, component, attribute, text, handled);
  if (handled) return;
  if (file_name_.isEmpty()) throw EFileError("No attribute file is loaded");

  // Read afresh, since another window of the same form may have written meanwhile.
  IniFile file(file_name_, TextEncoding::kGbk);
  const QString key = component->Name() + u'@' + attribute;
  if (text.isEmpty()) {
    if (!file.ValueExists(kSection, key)) return;
    file.DeleteKey(kSection, key);
  } else {
    static const QRegularExpression line_break("\r\n|\r|\n");
    file.WriteString(kSection, key, text.replace(line_break, kStoredLineBreak));
  }
  file.Save();
}

}  // namespace pelmora
