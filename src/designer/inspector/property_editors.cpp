#include "designer/inspector/property_editors.h"

#include <QFontDatabase>

#include "controls/popups/string_editor.h"
#include "designer/inspector/editor_dialogs.h"
#include "platform/core/date_time.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/edit.h"

namespace pelmora {
namespace {

/// Offers values in a list.
class ChoiceProperty : public TPropertyEditor {
 public:
  ChoiceProperty(const EditedProperty& property, std::function<QStringList()> choices)
      : TPropertyEditor(property), choices_(std::move(choices)) {}
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QStringList GetValues() const override { return choices_(); }

 private:
  std::function<QStringList()> choices_;
};

class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QStringList GetValues() const override {
    QStringList names;
    if (!property_.root) return names;
    for (const TComponent* each : property_.root->Components())
      if (!each->Name().isEmpty() && each->InheritsFrom(property_.info.object_class())) names << each->Name();
    names.sort(Qt::CaseInsensitive);
    return names;
  }
};

class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QStringList GetValues() const override {
    QStringList names = property_.root ? property_.root->ClassType().MethodNames() : QStringList();
    names.sort(Qt::CaseInsensitive);
    return names;
  }
  /// A method whose parameters do not fit must not cost the event its handler.
  void SetValue(const QString& name) override {
    ScopeExit restore([this, before = GetValue()] {
      if (GetValue() != before) TPropertyEditor::SetValue(before);
    });
    TPropertyEditor::SetValue(name);
    restore.Dismiss();
  }
};

class TSetElementProperty : public TPropertyEditor {
 public:
  TSetElementProperty(const EditedProperty& property, int member) : TPropertyEditor(property), member_(member) {}
  QString GetName() const override { return property_.info.member_names[member_]; }
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QStringList GetValues() const override { return {"False", "True"}; }
  QString GetValue() const override { return GetValues()[Bits() >> member_ & 1]; }
  void SetValue(const QString& text) override {
    if (!GetValues().contains(text, Qt::CaseInsensitive)) throw EPropertyError("只能是 True 或 False");
    const qint64 bit = qint64{1} << member_;
    property_.info.SetOrdinal(property_.object,
                              text.startsWith('T', Qt::CaseInsensitive) ? Bits() | bit : Bits() & ~bit);
  }

 private:
  qint64 Bits() const { return property_.info.GetOrdinal(property_.object); }

  int member_;
};

class TSetProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties}; }
  PropertyEditors GetProperties() const override {
    PropertyEditors editors;
    for (int member = 0; member < property_.info.member_names.size(); ++member)
      editors.push_back(std::make_unique<TSetElementProperty>(property_, member));
    return editors;
  }
};

/// A font, or another part with properties of its own.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
  PropertyEditors GetProperties() const override {
    return EditorsOf(*property_.info.GetObject(property_.object), property_.root);
  }
};

class TDateTimeProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  QString GetValue() const override {
    const TDateTime value = property_.info.read(property_.object).toDouble();
    return GetName() == "Date" ? DateToStr(value) : GetName() == "Time" ? TimeToStr(value) : DateTimeToStr(value);
  }
  void SetValue(const QString& text) override {
    property_.info.write(property_.object, GetName() == "Time" ? StrToTime(text) : StrToDateTime(text));
  }
};

class Tkv2StringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paDialog}; }
  void Edit() override {
    if (TkvStringProperty::Handles(GetName())) return void(TkvStringProperty::Edit(property_.object, GetName()));
    EditIn(*CreateOwned<TfrmStringEditor>());
  }

 protected:
  void EditIn(TfrmEdit& dialog) {
    dialog.Memo1->SetText(TPropertyEditor::GetValue());
    if (dialog.ShowModal() == mrOk) SetValue(dialog.Memo1->Text());
  }
};

class TStringsProperty : public Tkv2StringProperty {
 public:
  using Tkv2StringProperty::Tkv2StringProperty;
  TPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  QString GetValue() const override { return "(TStrings)"; }
  void Edit() override { EditIn(*CreateOwned<TfrmEdit>()); }
};

class TCollectionProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  void Edit() override {
    auto& collection = static_cast<TCollection&>(*property_.info.GetObject(property_.object));
    CreateOwned<TfrmCollectionEditor>(collection, property_.root)->ShowModal();
  }
};

template <class Editor, class... Extra>
std::unique_ptr<TPropertyEditor> Make(const EditedProperty& property, Extra... extra) {
  return std::make_unique<Editor>(property, extra...);
}

std::unique_ptr<TPropertyEditor> EditorFor(const EditedProperty& property) {
  const PropertyInfo& info = property.info;
  switch (info.kind) {
    case PropertyKind::kBoolean:
    case PropertyKind::kEnumeration: return Make<ChoiceProperty>(property, [&info] { return info.member_names; });
    case PropertyKind::kColor: return Make<ChoiceProperty>(property, &ColorNames);
    case PropertyKind::kSet: return Make<TSetProperty>(property);
    case PropertyKind::kObject: return Make<TClassProperty>(property);
    case PropertyKind::kStrings: return Make<TStringsProperty>(property);
    case PropertyKind::kCollection: return Make<TCollectionProperty>(property);
    case PropertyKind::kComponent: return Make<TComponentProperty>(property);
    case PropertyKind::kEvent: return Make<TMethodProperty>(property);
    case PropertyKind::kFloat:
      if (QStringList{"Date", "Time", "DateTime"}.contains(info.name)) return Make<TDateTimeProperty>(property);
      break;
    case PropertyKind::kString:
      if (info.name != "Name") return Make<Tkv2StringProperty>(property);
      if (property.object.InheritsFrom(TFont::Class()))
        return Make<ChoiceProperty>(property, [] { return QFontDatabase::families(); });
      break;
    default: break;
  }
  return Make<TPropertyEditor>(property);
}

}  // namespace

PropertyEditors EditorsOf(TObject& object, TComponent* root) {
  PropertyEditors editors;
  for (const PropertyInfo* info : object.ClassType().Properties()) editors.push_back(EditorFor({object, *info, root}));
  std::ranges::sort(editors, {}, [](const auto& editor) { return editor->GetName().toLower(); });
  return editors;
}

}  // namespace pelmora
