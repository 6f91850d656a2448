/*
 * Turns the host's settings into the decimals, padding zeros and thousands separators of grid
 * columns. Currency columns follow the amount settings and numeric columns the number settings.
 * ApplyNumberDisplaySettings returns a record of what it gave, which the form hands to
 * FollowNumberDisplaySettings later, so that columns changed in between can be told apart.
 */
#include "frame/grids/number_display.h"

#include <algorithm>

#include "controls/grid/data_grid.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

constexpr int kMostDecimals = 15;

DisplaySettings ReadSettings(const QString& decimals_key, const QString& zeros_key, const QString& thousands_key) {
  // Before the host is attached the defaults apply: 4 decimals, no padding, no separators.
  if (!HostSettings) return {};
  DisplaySettings settings{.fixed_decimals = HostSettings->IsOn(zeros_key),
                           .thousands = HostSettings->IsOn(thousands_key)};
  if (HostSettings->IsOn(decimals_key)) {
    // "20" becomes 15, and "-3" or text that is no number becomes 0. When the key is off, the
    // default of 4 stays.
    settings.decimals = std::clamp(StrToIntDef(HostSettings->Value(decimals_key), 0), 0, kMostDecimals);
  }
  return settings;
}

DisplaySettings SettingsOf(const TCDColumn& column) {
  return column.DataType() == cdCurrency ? GetAmountDisplaySettings() : GetNumberDisplaySettings();
}

bool ShowsNumbers(const TCDColumn& column) { return column.DataType() == cdCurrency || column.DataType() == cdNumeric; }

/// What `shown` gives the column, with the fixed decimals of its design.
DisplaySettings SettingsOf(const TCDColumn& column, const ShownNumbers& shown, bool designed_zeros) {
  DisplaySettings settings = column.DataType() == cdCurrency ? shown.amounts : shown.numbers;
  // The design can only add fixed decimals; it never takes away those the settings ask for.
  settings.fixed_decimals |= designed_zeros;
  return settings;
}

bool Shows(const TCDColumn& column, DisplaySettings settings) {
  // IgnoreZero carries the thousands separator here, as it does in Apply; the two must stay in
  // step or no column would be recognised as unchanged.
  return column.Decimal() == settings.decimals && column.DispZero() == settings.fixed_decimals &&
         column.IgnoreZero() == settings.thousands;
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

ShownNumbers ApplyNumberDisplaySettings(TkvGrid& grid) {
  ShownNumbers shown{.amounts = GetAmountDisplaySettings(), .numbers = GetNumberDisplaySettings()};
  grid.SetDecimal(shown.amounts.decimals);
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    // Read before Apply overwrites it, and noted for columns of every kind so that the list's
    // index is the column's.
    shown.designed_zeros.append(column.DispZero());
    if (ShowsNumbers(column)) Apply(SettingsOf(column, shown, column.DispZero()), column);
  }
  return shown;
}

void FollowNumberDisplaySettings(TkvGrid& grid, ShownNumbers& shown) {
  const ShownNumbers now{GetAmountDisplaySettings(), GetNumberDisplaySettings(), shown.designed_zeros};
  if (now.amounts == shown.amounts && now.numbers == shown.numbers) return;
  grid.SetDecimal(now.amounts.decimals);
  // Columns may have been added or removed since the record was made; those beyond it are left
  // alone.
  const int count = std::min(grid.Columns().Count(), int(now.designed_zeros.size()));
  for (int col = 0; col < count; ++col) {
    TCDColumn& column = *grid.Columns()[col];
    const bool designed_zeros = now.designed_zeros[col];
    // If the settings went from 2 decimals to 3, a column still showing 2 moves to 3, while one
    // its form set to 0 does not match the old settings and stays.
    if (ShowsNumbers(column) && Shows(column, SettingsOf(column, shown, designed_zeros)))
      Apply(SettingsOf(column, now, designed_zeros), column);
  }
  shown = now;
}

void SetColumnKind(TCDColumn& column, const QString& field_name, FieldType type, bool has_date_kind) {
  if (IsNumberType(type)) {
    const bool is_money = field_name.contains("金额") || field_name.contains("总价") || field_name.contains("款");
    column.SetDataType(is_money ? cdCurrency : cdNumeric);
    column.SetAlignment(taRightJustify);
    // Must follow SetDataType, since the kind decides between amount and number settings.
    Apply(SettingsOf(column), column);
  } else if (IsPictureType(type) && (field_name.contains("图") || field_name.contains("片"))) {
    column.SetDataType(cdImage);
  } else {
    // Only what an earlier number put right goes left again: a count or usage kept as text, such as a team's 人数
    // or a BOM's 用量 "1/3", stays where its form put it.
    if (column.DataType() == cdNumeric || column.DataType() == cdCurrency) column.SetAlignment(taLeftJustify);
    // The old kind is checked above before it is replaced here, or the earlier number could no
    // longer be recognised.
    column.SetDataType(type == FieldType::kDateTime && has_date_kind ? cdDateTime : cdString);
  }
}

}  // namespace pelmora
