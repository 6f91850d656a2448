#include "frame/data/withheld_prices.h"

#include <QRegularExpression>

#include "controls/grid/data_grid.h"
#include "controls/grid/inplace_grid.h"
#include "frame/binding/bound_controls.h"
#include "frame/host_objects.h"
#include "platform/ui/label.h"

namespace pelmora {

bool IsPriceBearing(const QString& name) {
  return name.endsWith(u'价') || name.contains("金额") || name.contains("成本") || name.endsWith("费用");
}

bool MaySeePrices() { return HostSettings->Rights().Unit(RightsString::kPriceTag) & 0xFF; }

bool IsWithheldPrice(const QString& name) { return IsPriceBearing(name.trimmed()) && !MaySeePrices(); }

VariableCallback WithholdingPrices(VariableCallback variables) {
  return [variables = std::move(variables)](const QString& name, Variant& value, TObject* extra) {
    if (!IsWithheldPrice(name)) return variables(name, value, extra);
    value = QString();
    return true;
  };
}

bool MentionsWithheldPrice(const QString& text) {
  if (MaySeePrices()) return false;
  static const QRegularExpression kBracketed(R"(\[([^\[\]]*)\])");
  static const QRegularExpression kNames(R"([^\s()*+\-/,<>=&|'"]+)");
  for (const auto& bracketed : kBracketed.globalMatch(text)) {
    for (const auto& name : kNames.globalMatch(bracketed.captured(1))) {
      if (IsPriceBearing(name.captured())) return true;
    }
  }
  return false;
}

void WithholdPriceColumns(TkvGrid& grid) {
  if (MaySeePrices()) return;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    if (IsPriceBearing(column.DispText()) || IsPriceBearing(column.FieldName())) column.HoldBack();
  }
}

std::vector<TControl*> WithheldPriceControls(const TComponent& owner) {
  std::vector<TControl*> withheld;
  if (MaySeePrices()) return withheld;
  for (TComponent* component : owner.Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    if (control && IsPriceBearing(BoundFieldName(*control))) withheld.push_back(control);
  }
  const size_t bound_count = withheld.size();
  for (TComponent* component : owner.Components()) {
    auto* label = dynamic_cast<TLabel*>(component);
    const auto names = [label](TControl* control) {
      return label->FocusControl() == control || label->Caption() == BoundFieldName(*control);
    };
    if (label && std::any_of(withheld.begin(), withheld.begin() + bound_count, names)) withheld.push_back(label);
  }
  return withheld;
}

void WithholdPriceColumns(TkvInplaceGrid& list) {
  if (MaySeePrices()) return;
  for (int col = 0; col < list.ColCount(); ++col) {
    if (IsPriceBearing(list.GetCells(col, 0))) list.SetObjects(col, 0, 1);
  }
}

}  // namespace pelmora
