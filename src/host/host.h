// What the host lends to its module: the database, the settings of the user who signed in, and the
// two settings files of the home folder.
#pragma once

#include <memory>

#include "host/formats/format_designer.h"
#include "hostapi/db_pool.h"
#include "hostapi/plugin.h"
#include "hostapi/settings_list.h"
#include "platform/core/ini_file.h"

namespace pelmora {

class Host final : private Messenger {
 public:
  explicit Host(std::unique_ptr<Connection> connection);
  /// Frees every form first, since forms use all that is here.
  ~Host() override;

  /// Fills the settings list for this user, whose password the caller has checked.
  void SignIn(const QString& user);
  QString User() const { return settings_.Value("username"); }

  /// The notices that wait for the user, oldest first. They stay until `ForgetNotices`.
  struct Notice {
    int id;
    QString text;
  };
  QList<Notice> Notices();
  void ForgetNotices(const QList<Notice>& notices);

  tdDBPool& Database() { return database_; }
  SettingsList& Settings() { return settings_; }
  tdAttachInfo AttachInfo();

 private:
  void Send(const QString& recipient, const QString& text, int flags) override;
  void LoadOptions();
  void LoadDisplaySettings();
  void LoadScopeLimits(const QString& user);

  tdDBPool database_;
  FormatDesigner format_designer_{database_};
  SettingsList settings_;
  TStringList class_list_;
  IniFile system_settings_;
  IniFile data_settings_;
};

}  // namespace pelmora
