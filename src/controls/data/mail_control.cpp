#include "controls/data/mail_control.h"

#include <QFileInfo>

#include "platform/core/files.h"
#include "platform/desktop/mail.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TkvMapiControl) {
  PROPERTY(Subject);
  PROPERTY(Body);
  PROPERTY(FromName);
  PROPERTY(FromAdress);
  PART(Recipients);
  PART(CopyTo);
  PART(BlindCopyTo);
  PART(AttachedFiles);
  PART(DisplayFileName).NotStored();
  PROPERTY(ShowDialog);
  PROPERTY(UseAppHandle);
  EVENT(OnUserAbort);
  EVENT(OnMapiError);
  EVENT(OnSuccess);
}

void TkvMapiControl::Reset() {
  Subject_ = Body_ = FromName_ = FromAdress_ = QString();
  for (TStringList* list : {&recipients_, &copy_to_, &blind_copy_to_, &attached_files_, &display_names_}) list->Clear();
}

void TkvMapiControl::Sendmail() {
  display_names_.Clear();
  for (const QString& file : attached_files_) display_names_.Add(QFileInfo(NativePath(file)).fileName());
  const Mail mail{FromName(), FromAdress(), recipients_.Lines(),    copy_to_.Lines(), blind_copy_to_.Lines(),
                  Subject(),  Body(),       attached_files_.Lines()};
  try {
    ShowDialog() ? ComposeMail(mail) : SendMail(mail);
  } catch (const Exception& error) {
    error_text_ = error.Message();
    return OnMapiError(this, kSendFailed);
  }
  OnSuccess(this);
}

}  // namespace pelmora
