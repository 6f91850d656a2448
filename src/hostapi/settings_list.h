// The host's settings list: the user's values, the module's options, and the objects that both share.
#pragma once

#include <QRegularExpression>
#include <functional>
#include <map>
#include <vector>

#include "hostapi/rights.h"
#include "platform/core/date_time.h"
#include "platform/core/string_list.h"
#include "platform/ui/component.h"

namespace pelmora {

class TAction;
class TCheckBox;
class TForm;
class TWinControl;

/// A list or report that the host opens after start-up.
struct tdStartupForm {
  const TClass* form_class;
  QString filter;
  int flags;
};

/// Takes notices to other users.
class Messenger {
 public:
  virtual ~Messenger() = default;
  virtual void Send(const QString& recipient, const QString& text, int flags = 0) = 0;
};

/// The lists of actions that a module offers to the host's other modules; the numbers are their slots.
enum class SharedActions { kStockInDocuments = 5, kStockOutDocuments, kStockInLists, kStockOutLists };

/// Writes a date and time as a complete SQL literal into a buffer of `kDateTimeStringSize` bytes.
using MakeDateTimeStringFunction = void (*)(char* buffer, TDateTime value);
inline constexpr int kDateTimeStringSize = 256;

/// The object slots. They are apart from the lines, so removing a line never shifts one.
struct SettingsSlots {
  std::vector<tdStartupForm> startup_forms;                            ///< 0
  TStringList ScopeLimits;                                             ///< 1: name=value, such as 4W=原材料
  Messenger* messenger = nullptr;                                      ///< 2
  std::vector<Weak<TWinControl>> navigation_buttons;                   ///< 4
  std::map<SharedActions, std::vector<Weak<TAction>>> shared_actions;  ///< 5 to 8
  QRegularExpression regular_expression;                               ///< 9
  Owned<TComponent> script_parser;                                     ///< 10
  Weak<TCheckBox> open_rights_box;                                     ///< 12
  Weak<TForm> workflow_form;                                           ///< 17

  MakeDateTimeStringFunction make_date_time_string = nullptr;
  /// Whether some member of the user group has this password. Only the host can tell: it keeps hashes.
  std::function<bool(const QString& group, const QString& password)> is_password_in_group;
  /// From the host: reads the options of CONFIG again, which another desk or an import may have changed.
  std::function<void()> reload_options;
  /// From the module: the rights tags of the forms that the actions with this tag open. Some differ from it.
  std::function<QList<int>(int action_tag)> form_tags_of;
};

/// How the module shows numbers, as the section [display] of system.ini holds it. Until a factory changes it there,
/// amounts read as on paper, 3,750.00, and quantities keep up to four decimals, unpadded, and have separators, 1,250.5.
inline constexpr struct {
  const char *key, *value;
} kDisplayDefaults[] = {{"JEDEC", "2"}, {"JEWIDEZERO", "1"}, {"JEDISPCOMMA", "1"},
                        {"DEC", "4"},   {"WIDEZERO", ""},    {"DISPCOMMA", "1"}};
inline constexpr char kDisplaySection[] = "display";

/// Keys are found in any case. An absent key reads as empty text.
class SettingsList {
 public:
  QString Value(const QString& key) const { return lines_.Value(key); }
  void SetValue(const QString& key, const QString& value) { lines_.SetValue(key, value); }
  /// A flag is on when its value is not empty.
  bool IsOn(const QString& key) const { return !Value(key).isEmpty(); }

  /// The key "quanxian", which holds bytes.
  RightsString& Rights() { return rights_; }
  SettingsSlots& Slots() { return slots_; }

 private:
  TStringList lines_;
  RightsString rights_;
  SettingsSlots slots_;
};

/// Sets a key for the length of a scope, and puts back what it held.
class [[nodiscard]] ScopedSetting {
 public:
  ScopedSetting(SettingsList& settings, QString key, const QString& value)
      : settings_(settings), key_(std::move(key)), before_(settings.Value(key_)) {
    settings_.SetValue(key_, value);
  }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;
  ~ScopedSetting() { settings_.SetValue(key_, before_); }

 private:
  SettingsList& settings_;
  QString key_;
  QString before_;
};

}  // namespace pelmora
