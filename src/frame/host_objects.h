// The host's objects, which the module borrows from Attach until it is unloaded.
#pragma once

#include "hostapi/db_pool.h"
#include "hostapi/plugin.h"
#include "hostapi/settings_list.h"
#include "platform/core/ini_file.h"

namespace pelmora {

extern tdDBPool* HostDB;
extern SettingsList* HostSettings;
extern TStringList* HostClassList;
extern IniFile* HostSysIni;   ///< section "system"
extern IniFile* HostDataIni;  ///< section "DATA": the company, for prints
extern MakeDateTimeStringFunction MakeDateTimeString;

void KeepHostObjects(const tdAttachInfo& info);

/// The setting "username".
QString CurrentUser();
bool IsAdministrator();
/// The user's limit of that key, such as "4W"; empty when nothing is limited.
QString ScopeLimit(const QString& key);
/// A whole number of the section "system".
int SystemSetting(const QString& key, int fallback = 0);

}  // namespace pelmora
