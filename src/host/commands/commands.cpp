/*
 * Carries out init, import and user and reports the result on standard output. RunCommand is the
 * entry; for user it asks ReadPassword, which talks to the terminal on standard error and falls
 * back to one plain line when the input is no terminal. Failures leave as exceptions.
 */
#include "host/commands/commands.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "host/database/csv_import.h"
#include "host/database/installation.h"
#include "host/database/sample.h"
#include "host/database/users.h"
#include "platform/core/scope_guards.h"

namespace pelmora {
namespace {

void Say(const QString& text) { std::cout << text.toStdString() << '\n'; }

QString ReadLine() {
  std::string line;
  // An input that ends at once must not take someone's password away.
  if (!std::getline(std::cin, line)) throw Exception("没有读到密码;不要密码时输入一个空行");
  // Input piped from a file with Windows line ends would otherwise leave a carriage return in the
  // password.
  if (line.ends_with('\r')) line.pop_back();
  return QString::fromStdString(line);
}

QString ReadPassword() {
  termios usual;
  // This fails when standard input is no terminal; then one line is read, with no prompt and no
  // second entry.
  if (tcgetattr(STDIN_FILENO, &usual) != 0) return ReadLine();
  termios unseen = usual;
  // ECHONL still shows the line break, so the second prompt starts on a line of its own.
  unseen.c_lflag = (unseen.c_lflag & ~ECHO) | ECHONL;
  tcsetattr(STDIN_FILENO, TCSANOW, &unseen);
  // Restores the echo on the throws below as well.
  const ScopeExit restore([&] { tcsetattr(STDIN_FILENO, TCSANOW, &usual); });
  std::cerr << "密码: ";
  const QString password = ReadLine();
  std::cerr << "再输入一次: ";
  if (ReadLine() != password) throw Exception("两次输入的密码不一样");
  return password;
}

}  // namespace

// Expects a parsed line with a command: whatever is neither init nor import is handled as user, so
// the window's empty command must not come here.
void RunCommand(const CommandLine& line) {
  const QString location = line.DatabaseLocation();
  if (line.command == "init") {
    InstallDatabase(location, line.wants_sample ? WithSample::kYes : WithSample::kNo);
    if (line.wants_sample) LaySampleSettings(line.home);
    return Say("已建立数据库 " + PrintableLocation(location));
  }
  const auto database = OpenDatabase(location);
  if (line.command == "import") {
    for (const ImportCount& count : ImportFolder(*database, line.operand)) {
      Say(QString("%1: 新增 %2 行,更新 %3 行").arg(count.table).arg(count.added).arg(count.updated));
    }
  } else {
    const bool is_new = SaveUser(*database, line.operand, ReadPassword(), line.group);
    Say(is_new ? "已添加用户 " + line.operand : "已设置用户 " + line.operand + " 的密码");
  }
}

}  // namespace pelmora
