/*
 * Hands a message to one of two outside programs. Both ways begin with CheckHeaders, because
 * names, addresses and the subject end up in header lines and argument lists. ComposeMail turns
 * the fields into xdg-email options and returns once that program has started. SendMail builds the
 * whole MIME message in memory, feeds it to sendmail's standard input and waits for the exit code.
 */
#include "platform/desktop/mail.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kSendTimeoutMs = 60'000;
/// No line of Base64 begins like this.
constexpr char kBoundary[] = "=_part";

// Blind copies count here because sendmail gets its recipients as arguments. MessageOf writes no
// header for them, so the other recipients do not see them.
QStringList RecipientsOf(const Mail& mail) { return mail.to + mail.copy_to + mail.blind_copy_to; }

// A line break would begin a new header in the message. An address with a leading "-" would be
// read as an option by xdg-email, whose recipients follow without a "--".
void CheckHeaders(const Mail& mail) {
  const QString headers = (RecipientsOf(mail) << mail.from_name << mail.from_address << mail.subject).join(u' ');
  if (headers.contains(u'\r') || headers.contains(u'\n')) throw EDesktopError("邮件的主题和地址中不能有换行");
  for (const QString& address : RecipientsOf(mail)) {
    if (address.isEmpty() || address.startsWith(u'-')) throw EDesktopError("邮件地址有误: " + address);
  }
}

QString Program(const QString& name) {
  QString path = QStandardPaths::findExecutable(name);
  // A user's PATH often lacks this directory, where sendmail usually lives.
  if (path.isEmpty()) path = QStandardPaths::findExecutable(name, {"/usr/sbin"});
  if (path.isEmpty()) throw EDesktopError("无法发送邮件: 这台电脑上没有 " + name);
  return path;
}

/// In short pieces of whole characters, each on a line of its own.
QByteArray EncodedWords(const QString& text) {
  // Ten characters take at most 40 bytes of UTF-8, so 56 of Base64 and 68 with the wrapping, below
  // the 75 that an encoded word may have. Counting in UCS-4 keeps surrogate pairs whole.
  constexpr int kCharactersInAWord = 10;
  const QList<uint> characters = text.toUcs4();
  QByteArrayList words;
  for (qsizetype at = 0; at < characters.size(); at += kCharactersInAWord) {
    const QList<uint> piece = characters.mid(at, kCharactersInAWord);
    words += "=?UTF-8?B?" +
             QString::fromUcs4(reinterpret_cast<const char32_t*>(piece.constData()), piece.size()).toUtf8().toBase64() +
             "?=";
  }
  return words.join("\n ");
}

// The headers must end with a line break, since the blank line after the last one starts the
// content.
QByteArray Part(const QByteArray& headers, const QByteArray& content) {
  constexpr int kLineLength = 76;
  QByteArray part = "--" + QByteArray(kBoundary) + '\n' + headers + "Content-Transfer-Encoding: base64\n\n";
  const QByteArray encoded = content.toBase64();
  for (qsizetype at = 0; at < encoded.size(); at += kLineLength) part += encoded.mid(at, kLineLength) + '\n';
  return part;
}

QByteArray MessageOf(const Mail& mail) {
  QByteArray message;
  if (!mail.from_address.isEmpty())
    message += "From: " + EncodedWords(mail.from_name) + " <" + mail.from_address.toUtf8() + ">\n";
  if (!mail.to.isEmpty()) message += "To: " + mail.to.join(",\n ").toUtf8() + '\n';
  if (!mail.copy_to.isEmpty()) message += "Cc: " + mail.copy_to.join(",\n ").toUtf8() + '\n';
  message += "Subject: " + EncodedWords(mail.subject) + "\nMIME-Version: 1.0\n";
  message += "Content-Type: multipart/mixed; boundary=\"" + QByteArray(kBoundary) + "\"\n\n";
  message += Part("Content-Type: text/plain; charset=UTF-8\n", mail.body.toUtf8());
  for (const QString& file : mail.files) {
    // Percent-encoding leaves plain ASCII, so quotes, line breaks and other scripts in a file name
    // cannot disturb the header.
    const QByteArray name = QUrl::toPercentEncoding(QFileInfo(NativePath(file)).fileName());
    message += Part("Content-Type: " + QMimeDatabase().mimeTypeForFile(file).name().toUtf8() +
                        "\nContent-Disposition: attachment; filename*=UTF-8''" + name + '\n',
                    ReadFile(file));
  }
  return message + "--" + kBoundary + "--\n";
}

}  // namespace

void ComposeMail(const Mail& mail) {
  CheckHeaders(mail);
  QStringList arguments{"--utf8"};
  const auto add = [&](const char* option, const QStringList& values) {
    for (const QString& value : values) {
      if (!value.isEmpty()) arguments << option << value;
    }
  };
  add("--subject", {mail.subject});
  add("--body", {mail.body});
  add("--cc", mail.copy_to);
  add("--bcc", mail.blind_copy_to);
  add("--attach", mail.files);
  // It may not return before the mail program ends, which is why we cannot wait for its answer.
  if (!QProcess::startDetached(Program("xdg-email"), arguments + mail.to)) throw EDesktopError("无法启动邮件程序");
}

void SendMail(const Mail& mail) {
  CheckHeaders(mail);
  if (RecipientsOf(mail).isEmpty()) throw EDesktopError("邮件没有收件人");
  const QByteArray message = MessageOf(mail);
  QProcess sendmail;
  // With "-i" a line holding a single dot does not end the message.
  sendmail.start(Program("sendmail"), QStringList{"-i", "--"} + RecipientsOf(mail));
  sendmail.write(message);
  // The end of input tells sendmail that the message is complete; without it both sides would wait
  // until the timeout.
  sendmail.closeWriteChannel();
  if (!sendmail.waitForFinished(kSendTimeoutMs) || sendmail.exitStatus() != QProcess::NormalExit ||
      sendmail.exitCode() != 0) {
    throw EDesktopError("邮件发送失败: " + Trim(QString::fromLocal8Bit(sendmail.readAllStandardError())));
  }
}

}  // namespace pelmora
