// The questions that BOMs raise, put to the user through the record picker.
#pragma once

#include <QString>

namespace pelmora {

class TkvGrid;

/// A real material in the place of a phantom part; empty when the user cancels.
QString PickPhantomReplacement(const QString& phantom);

/// Has the user choose among the BOMs of `material` for the row's BOM cell. Cancelling leaves the cell.
/// True when the cell was changed.
bool PickBomOfLine(TkvGrid& grid, int row, const QString& material);

}  // namespace pelmora
