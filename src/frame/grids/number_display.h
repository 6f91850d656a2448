// How many decimals amounts and other numbers show, by the host's settings.
#pragma once

#include <QList>

#include "platform/db/field_type.h"

class QString;

namespace pelmora {

class TCDColumn;
class TkvGrid;

struct DisplaySettings {
  int decimals = 4;
  bool fixed_decimals = false;
  bool thousands = false;

  bool operator==(const DisplaySettings&) const = default;
};

/// "JEDEC", "JEWIDEZERO" and "JEDISPCOMMA".
DisplaySettings GetAmountDisplaySettings();
/// "DEC", "WIDEZERO" and "DISPCOMMA".
DisplaySettings GetNumberDisplaySettings();

/// A number as `settings` write it, such as "1,234.50" for an amount.
QString DisplayText(long double value, DisplaySettings settings);

/// What a grid's money and number columns were given, so that they can follow a later change of the settings.
struct ShownNumbers {
  DisplaySettings amounts;
  DisplaySettings numbers;
  /// By column: designed with fixed decimals, which it keeps whatever the settings say.
  QList<bool> designed_zeros;
};

/// Sets the grid's money and number columns. A column designed with fixed decimals keeps them.
ShownNumbers ApplyNumberDisplaySettings(TkvGrid& grid);
/// Sets them anew where the settings have changed since `shown`; a column that its form has set otherwise keeps its
/// own display.
void FollowNumberDisplaySettings(TkvGrid& grid, ShownNumbers& shown);

/// Gives a column the kind, alignment and number display that suit a field. Dates become plain text
/// columns unless `has_date_kind`.
void SetColumnKind(TCDColumn& column, const QString& field_name, FieldType type, bool has_date_kind);

}  // namespace pelmora
