// Prices, costs and the amounts made of them are for users with the price right. Grids, lists, reports, prints and
// exports all ask this one rule, by the name of a column, field or variable.
#pragma once

#include <QString>
#include <vector>

#include "frame/text/markers.h"

namespace pelmora {

class TComponent;
class TControl;
class TkvGrid;
class TkvInplaceGrid;

/// 单价, 厂商单价, 原币金额, 本位币金额, 直接人工成本, 制造费用: whatever a site calls them.
bool IsPriceBearing(const QString& name);
/// The low byte of the price tag's unit.
bool MaySeePrices();
/// Whether a value of that name is kept from the user who is signed in.
bool IsWithheldPrice(const QString& name);
/// Answers a withheld name with empty text, and leaves the others to `variables`: for what leaves the house.
VariableCallback WithholdingPrices(VariableCallback variables);
/// Whether a name in the text's brackets, also one inside an expression, is withheld: the text of a printed object.
bool MentionsWithheldPrice(const QString& text);

/// Hides the withheld columns, found by header or by field name; they keep their values for the form's own work.
/// Exports and prints leave hidden columns out, and the column choices do not offer these again.
void WithholdPriceColumns(TkvGrid& grid);
/// The same for a drop-down list, whose header row holds the field names.
void WithholdPriceColumns(TkvInplaceGrid& list);
/// The owner's controls bound to a withheld field, and the labels that name them.
std::vector<TControl*> WithheldPriceControls(const TComponent& owner);

}  // namespace pelmora
