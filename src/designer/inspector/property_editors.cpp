/*
 * Gives each published property an object that reads it, writes it and tells a property list how
 * it can be edited. RegisterPropertyEditors fills a table of property types; EditorsOf then walks
 * an object's class, and EditorFor picks the newest entry that fits or falls back on the kind. An
 * editor keeps references to the object and its PropertyInfo and reads the value afresh when
 * asked, so both must outlive it. Sets and parts hand out further editors through GetProperties.
 */
#include "designer/inspector/property_editors.h"

#include <QFontDatabase>
#include <QKeySequence>

#include "controls/popups/string_editor.h"
#include "designer/inspector/editor_dialogs.h"
#include "platform/core/date_time.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/collection.h"
#include "platform/ui/control.h"
#include "platform/ui/edit.h"
#include "platform/ui/font.h"
#include "platform/ui/modal.h"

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

class TEnumProperty : public ChoiceProperty {
 public:
  // The lambda refers to the PropertyInfo itself, not to the EditedProperty argument, which may be
  // gone by the time GetValues runs.
  explicit TEnumProperty(const EditedProperty& property)
      : ChoiceProperty(property, [&info = property.info] { return info.member_names; }) {}
};

/// Edited in place as it is typed, such as a caption or a name.
using TStringProperty = TPropertyEditor;
using TCaptionProperty = TStringProperty;
using TComponentNameProperty = TStringProperty;
using TTabOrderProperty = TPropertyEditor;
using TCursorProperty = TEnumProperty;

// Offers the root's components whose class suits the property, and nothing without a root. A
// component without a name is left out, as the choice is made by name.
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
    // Runs only if SetValue below raises, since Dismiss follows it. The old handler's name is read
    // here, before the change, and written back only if the value did change.
    ScopeExit restore([this, before = GetValue()] {
      if (GetValue() != before) TPropertyEditor::SetValue(before);
    });
    TPropertyEditor::SetValue(name);
    restore.Dismiss();
  }
};

// Shows one member of a set as a row of its own. With member_ 2 and a set of 5, binary 101, the
// shift gives 1 and so "True"; choosing False writes 5 & ~4, which is 1, and leaves the other
// member in.
class TSetElementProperty : public TPropertyEditor {
 public:
  TSetElementProperty(const EditedProperty& property, int member) : TPropertyEditor(property), member_(member) {}
  QString GetName() const override { return property_.info.member_names[member_]; }
  TPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QStringList GetValues() const override { return {"False", "True"}; }
  QString GetValue() const override { return GetValues()[Bits() >> member_ & 1]; }
  void SetValue(const QString& text) override {
    // Once the whole word is checked, its first letter is enough to tell the two apart.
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
    // The editors share one property: each reads the whole set and changes its own bit, so they do
    // not overwrite one another.
    for (int member = 0; member < property_.info.member_names.size(); ++member)
      editors.push_back(std::make_unique<TSetElementProperty>(property_, member));
    return editors;
  }
};

/// A part with properties of its own.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
  // The inner editors work on the part itself, so an edit needs no write to the outer property.
  // The property must hold a part, as GetObject's result is dereferenced.
  PropertyEditors GetProperties() const override {
    return EditorsOf(*property_.info.GetObject(property_.object), property_.root);
  }
};

class TFontProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override { return TClassProperty::GetAttributes() + paDialog; }
  void Edit() override {
    auto& font = static_cast<TFont&>(*property_.info.GetObject(property_.object));
    const std::optional<QFont> chosen = Modals().RunFontDialog(font.ToQFont());
    if (!chosen) return;
    font.SetName(chosen->family());
    // QFont gives a pixel size of -1 when the size was set in points; QFontInfo then tells the
    // pixels really used. At 96 dots per inch, 9 points make 12.
    font.SetHeight(chosen->pixelSize() > 0 ? chosen->pixelSize() : QFontInfo(*chosen).pixelSize());
    // Starts empty, so a style that was switched off in the dialog is dropped from the font.
    TFontStyles style;
    for (const auto& [has, member] : {std::pair{chosen->bold(), fsBold},
                                      {chosen->italic(), fsItalic},
                                      {chosen->underline(), fsUnderline},
                                      {chosen->strikeOut(), fsStrikeOut}})
      if (has) style = style + member;
    font.SetStyle(style);
  }
};

class TColorProperty : public ChoiceProperty {
 public:
  explicit TColorProperty(const EditedProperty& property) : ChoiceProperty(property, &ColorNames) {}
  TPropertyAttributes GetAttributes() const override { return ChoiceProperty::GetAttributes() + paDialog; }
  void Edit() override {
    const auto color = TColor(property_.info.GetOrdinal(property_.object));
    if (const std::optional<QColor> chosen = Modals().RunColorDialog(ToQColor(color)))
      property_.info.SetOrdinal(property_.object, ToColor(*chosen));
  }
};

class TModalResultProperty : public ChoiceProperty {
 public:
  explicit TModalResultProperty(const EditedProperty& property) : ChoiceProperty(property, &Names) {}
  // The number is an index into Names, so the order there matters: 3 shows as "mrAbort". A value
  // outside the list, such as 11 or -1, shows as its digits.
  QString GetValue() const override {
    const qint64 result = property_.info.GetOrdinal(property_.object);
    return result >= 0 && result < Names().size() ? Names()[result] : QString::number(result);
  }

 private:
  static QStringList Names() {
    return {"mrNone", "mrOk", "mrCancel", "mrAbort",   "mrRetry",   "mrIgnore",
            "mrYes",  "mrNo", "mrAll",    "mrNoToAll", "mrYesToAll"};
  }
};

class TShortCutProperty : public ChoiceProperty {
 public:
  explicit TShortCutProperty(const EditedProperty& property) : ChoiceProperty(property, &ShortCuts) {}
  // The list needs a visible entry for no shortcut, while the property is given an empty text for
  // it.
  void SetValue(const QString& text) override { TPropertyEditor::SetValue(text == "(None)" ? QString() : text); }

 private:
  // Makes 119 entries: "(None)", 78 letters with modifiers, 36 function keys and four more. The
  // empty modifier gives the bare keys F1 to F12.
  static QStringList ShortCuts() {
    QStringList keys = {"(None)"};
    for (const char* modifiers : {"Ctrl+", "Ctrl+Shift+", "Alt+"})
      for (char letter = 'A'; letter <= 'Z'; ++letter) keys << modifiers + QString(letter);
    for (const char* modifiers : {"", "Ctrl+", "Shift+"})
      for (int number = 1; number <= 12; ++number) keys << QString("%1F%2").arg(modifiers).arg(number);
    return keys << "Ins"
                << "Del"
                << "Shift+Del"
                << "Ctrl+Del";
  }
};

class TFontNameProperty : public ChoiceProperty {
 public:
  // The lambda is needed because families has a default argument, which a pointer to the function
  // would not supply.
  explicit TFontNameProperty(const EditedProperty& property)
      : ChoiceProperty(property, [] { return QFontDatabase::families(); }) {}
};

/// A date, a time of day or both, in the look of the rest of the module.
class TDateTimeProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  QString GetValue() const override { return DateTimeToStr(Value()); }
  void SetValue(const QString& text) override { Write(StrToDateTime(text)); }

 protected:
  // Reads the property as a number, so text conversion is left to GetValue and SetValue. The whole
  // part counts days and the fraction is the time of day.
  TDateTime Value() const { return property_.info.read(property_.object).toDouble(); }
  void Write(TDateTime value) { property_.info.write(property_.object, double(value)); }
};

// Shows and changes the whole part only. If the value is 45000.75 and the typed date is day 45010,
// 45010 + 45000.75 - 45000 writes 45010.75.
class TDateProperty : public TDateTimeProperty {
 public:
  using TDateTimeProperty::TDateTimeProperty;
  QString GetValue() const override { return DateToStr(Value()); }
  /// The time of day stays.
  void SetValue(const QString& text) override { Write(int(StrToDate(text)) + Value() - int(Value())); }
};

// The counterpart for the fraction: on 45000.75, typing six in the morning writes 45000 + 0.25.
class TTimeProperty : public TDateTimeProperty {
 public:
  using TDateTimeProperty::TDateTimeProperty;
  QString GetValue() const override { return TimeToStr(Value()); }
  /// The day stays.
  void SetValue(const QString& text) override { Write(int(Value()) + StrToTime(text)); }
};

class Tkv2StringProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override { return {paDialog}; }
  void Edit() override {
    // A property that the string editor handles by name is edited there, given the object itself,
    // and SetValue is not called here. The others get the memo dialog.
    if (TkvStringProperty::Handles(GetName())) return void(TkvStringProperty::Edit(property_.object, GetName()));
    EditIn(*CreateOwned<TfrmStringEditor>());
  }

 protected:
  void EditIn(TfrmEdit& dialog) {
    // Calls the base's GetValue by name, because TStringsProperty overrides it with a fixed text;
    // that would open in the memo and be written back on OK.
    dialog.Memo1->SetText(TPropertyEditor::GetValue());
    if (dialog.ShowModal() == mrOk) SetValue(dialog.Memo1->Text());
  }
};

class TStringsProperty : public Tkv2StringProperty {
 public:
  using Tkv2StringProperty::Tkv2StringProperty;
  TPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  QString GetValue() const override { return "(TStrings)"; }
  // The dialog belongs to a temporary, which lives to the end of the statement and so through the
  // modal run.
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

template <class Editor>
std::unique_ptr<TPropertyEditor> Make(const EditedProperty& property) {
  return std::make_unique<Editor>(property);
}

struct Registration {
  PropertyType type;
  EditorFactory make;
};

std::vector<Registration>& Registrations() {
  // Made at the first call, so a registration during the start-up of another source file finds it
  // ready.
  static std::vector<Registration> registrations;
  return registrations;
}

/// Where nothing is registered: an editor that fits the kind.
std::unique_ptr<TPropertyEditor> PlainEditorFor(const EditedProperty& property) {
  switch (property.info.kind) {
    case PropertyKind::kBoolean:
    case PropertyKind::kEnumeration: return Make<TEnumProperty>(property);
    case PropertyKind::kSet: return Make<TSetProperty>(property);
    case PropertyKind::kObject: return Make<TClassProperty>(property);
    case PropertyKind::kEvent: return Make<TMethodProperty>(property);
    default: return Make<TPropertyEditor>(property);
  }
}

std::unique_ptr<TPropertyEditor> EditorFor(const EditedProperty& property) {
  const std::vector<Registration>& registrations = Registrations();
  // Searched from the back, so the newest fitting entry wins. A font's Name fits both "String" and
  // "TFontName" and gets the latter.
  const auto fitting = std::ranges::find_if(registrations.rbegin(), registrations.rend(),
                                            [&](const Registration& each) { return each.type.Fits(property); });
  return fitting == registrations.rend() ? PlainEditorFor(property) : fitting->make(property);
}

}  // namespace

// The kind must match; names, holder and part count only where they are given. The names ignore
// case, the holder is compared with the class of the edited object, and the part with the class
// the property is declared to hold. PropertyType::name plays no role in the match.
bool PropertyType::Fits(const EditedProperty& property) const {
  const PropertyInfo& info = property.info;
  if (info.kind != kind) return false;
  if (!names.isEmpty() && !std::ranges::any_of(names, [&](const QString& each) { return SameText(each, info.name); }))
    return false;
  if (holder && !property.object.InheritsFrom(holder())) return false;
  return !part || (info.object_class && info.object_class().InheritsFrom(part()));
}

void RegisterPropertyEditor(const PropertyType& type, EditorFactory make) {
  Registrations().push_back({type, std::move(make)});
}

void RegisterPropertyEditors() {
  static bool registered = false;
  // The flag is set before the work. A second run would append the entries again, and they would
  // then win over registrations made in between.
  if (std::exchange(registered, true)) return;
  // The general types first, so that the narrower ones below them win.
  RegisterPropertyEditor({"String", PropertyKind::kString}, Make<Tkv2StringProperty>);
  RegisterPropertyEditor({"TStrings", PropertyKind::kStrings}, Make<TStringsProperty>);
  RegisterPropertyEditor({"TCollection", PropertyKind::kCollection}, Make<TCollectionProperty>);
  RegisterPropertyEditor({"TComponent", PropertyKind::kComponent}, Make<TComponentProperty>);
  // This entry and the next take captions and component names away from "String", so that they are
  // typed in place without a dialog.
  RegisterPropertyEditor({"TCaption", PropertyKind::kString, {"Caption"}, &TControl::Class}, Make<TCaptionProperty>);
  RegisterPropertyEditor({"TComponentName", PropertyKind::kString, {"Name"}, &TComponent::Class},
                         Make<TComponentNameProperty>);
  RegisterPropertyEditor({"TFontName", PropertyKind::kString, {"Name"}, &TFont::Class}, Make<TFontNameProperty>);
  RegisterPropertyEditor({"TColor", PropertyKind::kColor}, Make<TColorProperty>);
  RegisterPropertyEditor({"TCursor", PropertyKind::kEnumeration, {"Cursor"}}, Make<TCursorProperty>);
  // The kind is only kFloat here, so the property's name has to tell a date from a plain number.
  RegisterPropertyEditor({"TDateTime", PropertyKind::kFloat, {"DateTime"}}, Make<TDateTimeProperty>);
  RegisterPropertyEditor({"TDate", PropertyKind::kFloat, {"Date"}}, Make<TDateProperty>);
  RegisterPropertyEditor({"TTime", PropertyKind::kFloat, {"Time"}}, Make<TTimeProperty>);
  // No names and no holder: an object property whose class is TFont or derives from it gets the
  // font dialog beside its inner rows.
  RegisterPropertyEditor({"TFont", PropertyKind::kObject, {}, nullptr, &TFont::Class}, Make<TFontProperty>);
  RegisterPropertyEditor({"TModalResult", PropertyKind::kInteger, {"ModalResult"}}, Make<TModalResultProperty>);
  RegisterPropertyEditor({"TShortCut", PropertyKind::kShortCut}, Make<TShortCutProperty>);
  RegisterPropertyEditor({"TTabOrder", PropertyKind::kInteger, {"TabOrder"}, &TWinControl::Class},
                         Make<TTabOrderProperty>);
}

PropertyEditors EditorsOf(TObject& object, TComponent* root) {
  PropertyEditors editors;
  for (const PropertyInfo* info : object.ClassType().Properties()) editors.push_back(EditorFor({object, *info, root}));
  // Lower case keeps "caption" before "Color"; a plain comparison puts capitals first.
  std::ranges::sort(editors, {}, [](const auto& editor) { return editor->GetName().toLower(); });
  return editors;
}

}  // namespace pelmora
