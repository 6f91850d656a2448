// The boundary between the host and a module. The host loads the library, calls its only entry,
// GetInterface, and then Attach, GetModuleInfo and ApplyRights, in that order.
#pragma once

#include <QString>

#include "platform/core/string_list.h"

namespace pelmora {

class IniFile;
class SettingsList;
class TActionList;
class TApplication;
class TClass;
class TForm;
class TGroupBar;
class TMenuItem;
class TObject;
class TPageControl;
class TPanel;
class tdDBPool;

/// What the host's form-class list keeps with each class name.
struct tdClassData {
  QString text;
  int number = 0;
  const TClass* form_class = nullptr;
  QString second_text;
};

/// What the host lends to the module for as long as that is loaded.
struct tdAttachInfo {
  TApplication* application;
  tdDBPool* database;
  SettingsList* settings;
  TObject* report_designer;
  TStringList* class_list;  ///< each line carries a tdClassData
  IniFile* system_settings;
  IniFile* data_settings;
};

/// The pieces of the module's main window, which the host embeds in its own.
struct tdModuleInfo {
  TGroupBar* group_bar = nullptr;
  TMenuItem* menu_items = nullptr;
  TPanel* main_panel = nullptr;
  TPageControl* rights_pages = nullptr;
  TActionList* action_list = nullptr;
  QString* title = nullptr;  ///< set by the host, written by the module
};

/// The order of the operations is part of the interface.
class TtdPlunInterface {
 public:
  static constexpr int kUsable = 1;
  static constexpr int kNotUsable = -1;

  virtual void GetModuleInfo(tdModuleInfo* info) = 0;
  /// Answers the module's main window, which is never shown itself.
  virtual TForm* Attach(tdAttachInfo* info) = 0;
  /// kUsable when the user's rights leave at least one action.
  virtual int ApplyRights() = 0;
  virtual ~TtdPlunInterface() = default;
};

/// The library's entry. The host owns what it answers.
using GetInterfaceFunction = TtdPlunInterface* (*)();

}  // namespace pelmora
