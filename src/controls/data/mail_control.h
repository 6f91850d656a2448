// The component through which a form sends one mail.
#pragma once

#include "platform/core/string_list.h"
#include "platform/ui/component.h"

namespace pelmora {

using TMapiErrEvent = Event<void(TObject* sender, int error_code)>;

class TkvMapiControl : public TComponent {
  PELMORA_CLASS(TkvMapiControl, TComponent);

 public:
  static constexpr int kSendFailed = 2;

  PLAIN_PROPERTY(QString, Subject);
  PLAIN_PROPERTY(QString, Body);
  PLAIN_PROPERTY(QString, FromName);
  PLAIN_PROPERTY(QString, FromAdress);
  // One address or path a line.
  TStringList& Recipients() { return recipients_; }
  TStringList& CopyTo() { return copy_to_; }
  TStringList& BlindCopyTo() { return blind_copy_to_; }
  TStringList& AttachedFiles() { return attached_files_; }
  /// Filled by Sendmail: the names that the receiver sees.
  TStringList& DisplayFileName() { return display_names_; }
  /// Opens the mail in the user's mail program rather than sending it.
  PLAIN_PROPERTY(bool, ShowDialog, false);
  /// Kept in form files, without effect.
  PLAIN_PROPERTY(bool, UseAppHandle, false);

  void Reset();
  /// Raises OnSuccess or OnMapiError, and shows nothing itself.
  void Sendmail();
  /// Why the last Sendmail failed.
  const QString& ErrorText() const { return error_text_; }

  /// A mail program does not tell us what the user did with the mail, so this is never raised here.
  TNotifyEvent OnUserAbort;
  TMapiErrEvent OnMapiError;
  TNotifyEvent OnSuccess;

 private:
  TStringList recipients_;
  TStringList copy_to_;
  TStringList blind_copy_to_;
  TStringList attached_files_;
  TStringList display_names_;
  QString error_text_;
};

}  // namespace pelmora
