// How many decimals amounts and other numbers show, by the host's settings.
#pragma once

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

/// Sets the grid's money and number columns. A column designed with fixed decimals keeps them.
void ApplyNumberDisplaySettings(TkvGrid& grid);

/// Gives a column the kind, alignment and number display that suit a field. Dates become plain text
/// columns unless `has_date_kind`.
void SetColumnKind(TCDColumn& column, const QString& field_name, FieldType type, bool has_date_kind);

}  // namespace pelmora
