// The module's options: the rows of CONFIG, each edited by the control whose field name is its key.
#pragma once

#include <QString>

namespace pelmora {

class DataSet;
class TControl;

/// Empty when there is no such option or the query fails.
QString GetConfigValue(const QString& key);

/// Takes the rows of CONFIG into the settings list again. When the database fails, the options known stay.
void ReloadOptions();

/// A control without a row keeps its text.
void LoadConfigOptions(TControl& container);
/// Writes all or nothing, and then puts the values into the settings list, where the module reads them.
void SaveConfigOptions(TControl& container);

// The same on an open result of CONFIG.
void LoadConfigToControls(DataSet& config, TControl& container);
void SaveControlsToConfig(DataSet& config, TControl& container);

}  // namespace pelmora
