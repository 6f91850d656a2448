// The dialog that asks what to look for in a grid.
#pragma once

#include <QString>

namespace pelmora {

/// Offers `text` and `contains`, and changes them when the user confirms.
bool FindBox(QString& text, bool& contains);

}  // namespace pelmora
