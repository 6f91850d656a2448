#include "frame/grids/number_display.h"

#include <algorithm>

#include "controls/grid/data_grid.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

constexpr int kMostDecimals = 15;

DisplaySettings ReadSettings(const QString& decimals_key, const QString& zeros_key, const QString& thousands_key) {
  if (!HostSettings) return {};
  DisplaySettings settings{.fixed_decimals = HostSettings->IsOn(zeros_key),
                           .thousands = HostSettings->IsOn(thousands_key)};
  if (HostSettings->IsOn(decimals_key)) {
    settings.decimals = std::clamp(StrToIntDef(HostSettings->Value(decimals_key), 0), 0, kMostDecimals);
  }
  return settings;
}

DisplaySettings SettingsOf(const TCDColumn& column) {
  return column.DataType() == cdCurrency ? GetAmountDisplaySettings() : GetNumberDisplaySettings();
}

void Apply(DisplaySettings settings, TCDColumn& column) {
  column.SetDecimal(settings.decimals);
  column.SetDispZero(settings.fixed_decimals);
  column.SetIgnoreZero(settings.thousands);
}

}  // namespace

DisplaySettings GetAmountDisplaySettings() { return ReadSettings("JEDEC", "JEWIDEZERO", "JEDISPCOMMA"); }
DisplaySettings GetNumberDisplaySettings() { return ReadSettings("DEC", "WIDEZERO", "DISPCOMMA"); }

QString DisplayText(long double value, DisplaySettings settings) {
  return FormatDecimal(
      value, {.decimals = settings.decimals, .keeps_zeros = settings.fixed_decimals, .thousands = settings.thousands});
}

void ApplyNumberDisplaySettings(TkvGrid& grid) {
  grid.SetDecimal(GetAmountDisplaySettings().decimals);
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    if (column.DataType() != cdCurrency && column.DataType() != cdNumeric) continue;
    DisplaySettings settings = SettingsOf(column);
    settings.fixed_decimals |= column.DispZero();
    Apply(settings, column);
  }
}

void SetColumnKind(TCDColumn& column, const QString& field_name, FieldType type, bool has_date_kind) {
  if (IsNumberType(type)) {
    const bool is_money = field_name.contains("金额") || field_name.contains("总价") || field_name.contains("款");
    column.SetDataType(is_money ? cdCurrency : cdNumeric);
    column.SetAlignment(taRightJustify);
    Apply(SettingsOf(column), column);
  } else if (IsPictureType(type) && (field_name.contains("图") || field_name.contains("片"))) {
    column.SetDataType(cdImage);
  } else {
    // Only what an earlier number put right goes left again: a count or usage kept as text, such as a team's 人数
    // or a BOM's 用量 "1/3", stays where its form put it.
    if (column.DataType() == cdNumeric || column.DataType() == cdCurrency) column.SetAlignment(taLeftJustify);
    column.SetDataType(type == FieldType::kDateTime && has_date_kind ? cdDateTime : cdString);
  }
}

}  // namespace pelmora
