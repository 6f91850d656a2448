/*
 * Merges the texts that the selected controls give for a property into table rows, and writes an
 * edited text back to all of them. A TMultiProps enters itself as its inspector's table and
 * re-reads the rows when the selection changes or is repositioned. An edit goes from SetProperty
 * through SetProp to the controls, from which the rows are then read again.
 */
#include "designer/inspector/property_tables.h"

#include "designer/stage/design_register.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

using enum PropertyKind;

bool IsOneOf(PropertyKind kind, std::initializer_list<PropertyKind> kinds) {
  return std::ranges::find(kinds, kind) != kinds.end();
}

bool IsScalar(PropertyKind kind) {
  return IsOneOf(kind, {kInteger, kColor, kShortCut, kBoolean, kChar, kEnumeration, kFloat});
}

/// Nothing when one of the controls lacks the property.
std::optional<QString> MergedValue(const Selection& controls, const QString& name) {
  std::optional<QString> merged;
  for (const TControl* control : controls) {
    const PropertyInfo* info = control->ClassType().FindProperty(name);
    // No value at all drops the row, whereas an empty text keeps it and shows nothing.
    if (!info) return std::nullopt;
    const QString value = PropValueToStr(*control, *info);
    // Widths of 80, 80 and 90 give "80", "80" again, then an empty text, which a fourth 80 leaves
    // empty. A kind that is neither scalar, set nor string never agrees, so a second control
    // blanks it.
    const bool agrees = (IsScalar(info->kind) || info->kind == kSet) && value == merged;
    if (!merged) {
      merged = value;
    } else if (info->kind != kString && !agrees) {
      merged = QString();
    }
  }
  return merged;
}

}  // namespace

PropertyChoice::PropertyChoice(const QStringList& lines, QStringList only_for_one)
    : out_names(std::move(only_for_one)) {
  for (const QString& line : lines) {
    names << line.section('|', 0, 0);
    // Without a bar indexOf gives -1, so mid(0) takes the whole line and the name doubles as the
    // caption.
    captions << line.mid(line.indexOf('|') + 1);
  }
}

QString PropValueToStr(const TObject& object, const PropertyInfo& property) {
  if (property.kind == kColor) return IntToStr(property.GetOrdinal(object));
  if (property.kind == kStrings) return "(TStrings)";
  return IsOneOf(property.kind, {kBinary, kIntegerList}) ? "Unknown" : property.GetText(object);
}

std::vector<PropertyRow> GetPropTable(const Selection& controls, const PropertyChoice& choice) {
  std::vector<PropertyRow> rows;
  for (int i = 0; i < choice.names.size(); ++i) {
    const QString& name = choice.names[i];
    // The first mention wins: of "Left", "Top" and "left", the third is passed over.
    if (choice.names.first(i).contains(name, Qt::CaseInsensitive)) continue;
    if (controls.size() > 1 && choice.out_names.contains(name, Qt::CaseInsensitive)) continue;
    if (const auto value = MergedValue(controls, name)) rows.push_back({name, choice.captions[i], *value});
  }
  return rows;
}

void SetProp(const Selection& controls, const QString& property, const QString& value) {
  if (property.isEmpty()) return;
  const Exception illegal(QString("%1 is illegal (%2)").arg(value, property));
  for (TControl* control : controls) {
    const PropertyInfo* info = control->ClassType().FindProperty(property);
    if (!info) throw illegal;
    try {
      // An empty number is what the table shows when controls disagree, so writing it back must
      // leave each control its own value. Other kinds, such as sets, are passed over without an
      // error.
      if (info->kind == kString || (IsScalar(info->kind) && !value.isEmpty())) info->SetText(*control, value);
    } catch (const Exception&) {
      throw illegal;
    }
  }
}

PELMORA_PUBLISH(TCustomInspector) {
  PART(SelfProps);
  PART(BtnProps);
  PART(OutProps);
  EVENT(OnBtnClick);
}

TCustomInspector::~TCustomInspector() = default;

void TCustomInspector::SetDesigning(bool designing) {
  if (std::exchange(designing_, designing) != designing) designing ? Show() : Hide();
}

void TCustomInspector::SetRegister(TDesignRegister* design_register) { register_ = design_register; }

void TCustomInspector::SetProperty(const QString& name, const QString& value) {
  if (!table_) return;
  // Posted first: the controls before one that refuses the value have changed too.
  if (register_ && register_->DesignStage()) register_->DesignStage()->Post(kDesignPropertyChanged);
  SetProp(table_->Items(), name, value);
  table_->GetValues();
}

void TCustomInspector::ChangeTarget(TControl& control) {
  if (register_ && register_->Designing()) register_->SelectByInspect(control);
}

// The choice is taken once, so later edits to the inspector's lists reach only a table made after
// them.
TMultiProps::TMultiProps(TCustomInspector& inspector) : inspector_(&inspector), choice_(inspector.GetPropLists()) {
  inspector.table_ = this;
}

void TMultiProps::Changed(TSelectOperation operation) {
  if (operation != opItemDeath) GetValues();
}

void TMultiProps::SetPosition() {
  GetValues();
  if (inspector_) inspector_->SetPosition();
}

}  // namespace pelmora
