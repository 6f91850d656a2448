// The one way out for mail: the desktop's mail program when the user composes, and sendmail otherwise.
#pragma once

#include <QStringList>

#include "platform/desktop/applications.h"

namespace pelmora {

struct Mail {
  QString from_name, from_address;
  QStringList to, copy_to, blind_copy_to;
  QString subject, body;
  QStringList files;
};

// Both raise EDesktopError when their program is missing or fails, and for a line break in a header.
/// The mail program reads the files only when the user sends, so they must stay.
void ComposeMail(const Mail& mail);
void SendMail(const Mail& mail);

}  // namespace pelmora
