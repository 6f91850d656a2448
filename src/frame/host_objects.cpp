/*
 * Holds the pointers to the host's objects for the whole module. KeepHostObjects has to run first,
 * because the functions below use them without a check for null.
 */
#include "frame/host_objects.h"

#include "controls/popups/message_dialog.h"

namespace pelmora {

tdDBPool* HostDB = nullptr;
SettingsList* HostSettings = nullptr;
TStringList* HostClassList = nullptr;
IniFile* HostSysIni = nullptr;
IniFile* HostDataIni = nullptr;
MakeDateTimeStringFunction MakeDateTimeString = nullptr;

void KeepHostObjects(const tdAttachInfo& info) {
  HostDB = info.database;
  HostSettings = info.settings;
  HostClassList = info.class_list;
  HostSysIni = info.system_settings;
  HostDataIni = info.data_settings;
  // Taken once, so a function put into the slot later is not picked up here.
  MakeDateTimeString = HostSettings->Slots().make_date_time_string;
  // Routes the database's warnings to the module's own message dialog.
  HostDB->Messages().show_warning = [](const QString& text) { MessageDlg2(text, mtWarning, {mbOK}); };
}

QString CurrentUser() { return HostSettings->Value("username"); }
bool IsAdministrator() { return CurrentUser() == kAdministrator; }
QString ScopeLimit(const QString& key) { return HostSettings->Slots().ScopeLimits.Value(key); }
int SystemSetting(const QString& key, int fallback) { return HostSysIni->ReadInteger("system", key, fallback); }

}  // namespace pelmora
