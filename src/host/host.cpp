#include "host/host.h"

#include <QDir>

#include "host/database/print_formats.h"
#include "host/database/users.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

void WriteDateTimeLiteral(char* buffer, TDateTime value) {
  qstrncpy(buffer, QuotedStr(FormatDateTime("yyyy-mm-dd hh:nn:ss", value)).toLatin1().constData(), kDateTimeStringSize);
}

}  // namespace

Host::Host(std::unique_ptr<Connection> connection)
    : database_(std::move(connection)), system_settings_(HomePath("system.ini")), data_settings_(HomePath("data.ini")) {
  for (const char* folder : {"cfg", "TEMP", "dot", "attachtemp"}) QDir().mkpath(HomePath(folder));
  LayMissingFormatFiles(HomePath("cfg"));
  database_.Messages() = {ShowMessage, [](const QString& text) { MessageDlg(text, mtWarning, {mbOK}); }};

  SettingsSlots& shared = settings_.Slots();
  shared.messenger = this;
  shared.make_date_time_string = WriteDateTimeLiteral;
  shared.reload_options = [this] { LoadOptions(); };
  shared.is_password_in_group = [this](const QString& group, const QString& password) {
    return IsPasswordInGroup(database_, group, password);
  };
}

Host::~Host() { Application().FreeForms(); }

void Host::SignIn(const QString& user) {
  LoadOptions();
  settings_.SetValue("username", user);
  settings_.SetValue("XQUSER", user);
  settings_.SetValue("userid", ToGbk(user).toHex());  // it goes into file names
  settings_.SetValue("systemdate", DateToStr(Today()));
  settings_.Rights() = user == kAdministrator ? RightsString::All() : RightsString(ReadRights(database_, user));
  settings_.Rights().SetUnit(0, RightsString::kEverySubRight);  // reports without a rights tag ask for this unit
  LoadScopeLimits(user);
}

void Host::LoadOptions() {
  // These two are the openers' own; stored, they would switch rights checks off.
  const auto is_openers = [](const QString& key) { return SameText(key, "QXTAG") || SameText(key, "MUSTDJ"); };
  for (DataSet option(database_, "SELECT IDTYPE, IDVALUE FROM CONFIG"); !option.Eof(); option.Next()) {
    if (!is_openers(option[0].AsString())) settings_.SetValue(option[0].AsString(), option[1].AsString());
  }
  for (const char* key : {"companyname", "encpyname", "address", "phone", "fax"}) {
    settings_.SetValue(key, data_settings_.ReadString("DATA", key, settings_.Value(key)));
  }
  LoadDisplaySettings();
}

// The defaults are written into the file, so that a factory finds where to change them. The file is read again each
// time, so that what a factory changes there holds for the next document.
void Host::LoadDisplaySettings() {
  system_settings_ = IniFile(system_settings_.Path());
  bool completed = false;
  for (const auto& [key, value] : kDisplayDefaults) {
    if (system_settings_.ValueExists(kDisplaySection, key)) continue;
    system_settings_.WriteString(kDisplaySection, key, value);
    completed = true;
  }
  if (completed) system_settings_.Save();
  for (const auto& [key, value] : kDisplayDefaults) {
    settings_.SetValue(key, system_settings_.ReadString(kDisplaySection, key));
  }
}

/// A limit's key is its rights tag and its kind: "521D", "4W".
void Host::LoadScopeLimits(const QString& user) {
  TStringList& limits = settings_.Slots().ScopeLimits;
  limits.Clear();
  for (DataSet limit(database_, {"SELECT Tag, OFFSET, DESSTR FROM CFGOQXB WHERE OWNER=?", {user}}); !limit.Eof();
       limit.Next()) {
    limits.SetValue(limit[0].AsString() + limit[1].AsString(), limit[2].AsString());
  }
}

void Host::Send(const QString& recipient, const QString& text, int) {
  database_.ExecSQL("INSERT INTO NOTICEB (收件人, 内容, 时间) VALUES (?, ?, ?)",
                    {recipient, text, Variant::FromDate(Now())});
}

QList<Host::Notice> Host::Notices() {
  QList<Notice> notices;
  for (DataSet row(database_, {"SELECT ID, 时间, 内容 FROM NOTICEB WHERE 收件人=? ORDER BY ID", {User()}}); !row.Eof();
       row.Next()) {
    notices += Notice{row[0].AsInteger(), FormatDateTime("mm-dd hh:nn  ", row[1].AsDateTime()) + row[2].AsString()};
  }
  return notices;
}

void Host::ForgetNotices(const QList<Notice>& notices) {
  for (const Notice& notice : notices) database_.ExecSQL("DELETE FROM NOTICEB WHERE ID=?", {notice.id});
}

tdAttachInfo Host::AttachInfo() {
  return {.application = &Application(),
          .database = &database_,
          .settings = &settings_,
          .report_designer = &format_designer_,
          .class_list = &class_list_,
          .system_settings = &system_settings_,
          .data_settings = &data_settings_};
}

}  // namespace pelmora
