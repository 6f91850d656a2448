// The form designer as forms use it: they load their layout when they are made, and offer the administrator to
// design it.
#pragma once

#include <QString>
#include <vector>

namespace pelmora {

class TControl;
class TWinControl;

/// False, changing nothing, when there is no such file or it cannot be read.
bool LoadLayoutFile(TWinControl& container, const QString& file);
/// A failure is shown and leaves the old file.
bool SaveLayoutFile(TWinControl& container, const QString& file);
/// Runs the designer on the container's controls. True when it was left with 存回; the changes stay in this window
/// either way.
bool DesignLayout(TWinControl& container);

/// "cfg/<name of the container's form>.at4"
QString LayoutFileOf(const TWinControl& container);
/// What a design action does: nothing, unless the user is the administrator. True when a layout was saved.
bool DesignAndSaveLayout(TWinControl& container);
/// The data controls that the last design run has made or bound anew, which have not loaded the open record.
std::vector<TControl*> NewlyBoundControls(TWinControl& container);

}  // namespace pelmora
