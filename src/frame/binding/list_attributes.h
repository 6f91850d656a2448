// The entries of a form-attribute file that stand for more than one property.
#pragma once

#include <QString>

namespace pelmora {

class TComponent;

/// A check list takes a comma text of the items to tick; a grid takes "colslist<header>" as that column's cells.
/// False for every other entry, which is the loader's.
bool ApplyListAttribute(TComponent* component, const QString& attribute, const QString& value);

}  // namespace pelmora
