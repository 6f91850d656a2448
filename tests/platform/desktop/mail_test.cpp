#include "platform/desktop/mail.h"

#include "support/printers.h"
#include "support/programs.h"

namespace pelmora {
namespace {

Mail Order() {
  // The attachment must exist, as its content is looked for in the message.
  WriteFile(HomePath("订单.jpg"), "picture");
  return {"", "", {"a@x.cn"}, {}, {"secret@x.cn"}, "订单 $(reboot)", "您好", {HomePath("订单.jpg")}};
}

TEST(Mail, GoesToSendmailOrTheMailProgramAsArguments) {
  StandInPrograms programs;
  programs.AddSendmail();
  programs.Add("xdg-email", "");

  SendMail(Order());
  EXPECT_EQ(programs.ArgumentsOf("sendmail").join(u' '), "-i -- a@x.cn secret@x.cn");
  for (const QByteArray text : {"您好", "picture"}) EXPECT_TRUE(programs.Message().contains(text.toBase64()));
  // The hidden recipient reaches sendmail as an argument, but must not show in the message.
  EXPECT_FALSE(programs.Message().contains("secret"));

  ComposeMail(Order());
  EXPECT_EQ(
      programs.ArgumentsOf("xdg-email").join(u'|'),
      "--utf8|--subject|订单 $(reboot)|--body|您好|--bcc|secret@x.cn|--attach|" + HomePath("订单.jpg") + "|a@x.cn");
}

TEST(Mail, RefusesSmuggledHeadersAndOptionsAndTellsOfAFailure) {
  StandInPrograms programs;
  programs.AddSendmail();
  // A line break could add a header, and a leading dash could pass as an option.
  for (const char* address : {"a@x.cn\nBcc: b@x.cn", "-oQ/tmp", ""}) {
    Mail mail = Order();
    mail.to = QStringList{address};
    EXPECT_THROW(SendMail(mail), EDesktopError) << address;
  }
  programs.Add("sendmail", "exit 75");
  EXPECT_THROW(SendMail(Order()), EDesktopError);
}

}  // namespace
}  // namespace pelmora
