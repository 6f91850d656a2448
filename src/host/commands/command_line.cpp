/*
 * Turns the arguments of `pelmora` into a checked CommandLine and finds the database it speaks of.
 * Parse reads the options, looks the first word up in kCommands and refuses words or options that
 * do not go with that command. The same table gives Help its text, and the first line of that text
 * doubles as the error for a malformed line. OpenOrMakeDatabase serves the window and may lay a
 * new database first; DatabaseLocation merely names the place.
 */
#include "host/commands/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include "host/database/installation.h"
#include "host/database/sample.h"

namespace pelmora {
namespace {

struct Command {
  QString name;
  bool has_operand;
  // The one of user, group and sample that goes with this command, empty when none does. The
  // options home, db and help go with each command.
  QString own_option;
  const char* usage;
  const char* description;
};

// The entry with the empty name is the window, which is what a line without words finds.
const Command kCommands[] = {
    {"", false, "user", "[--user NAME]",
     "打开窗口。主文件夹中还没有数据库时,先建立一个带示例工厂的数据库。\n"
     "init、import 和 user 三个命令准备数据库,各有自己的 --help。\n"},
    {"init", false, "sample", "init [--sample]",
     "建立一个新数据库,其中的用户 管理员 有全部权限,没有密码。已有的数据库不会被覆盖。\n"
     "加上 --sample 时,数据库中有一个小工厂,可以拿来试用。\n"},
    {"import", true, "", "import DIR",
     "读入 DIR 中的每个 <TABLE>.csv,UTF-8 或 GBK 编码。第一行是列名;关键字已存在的行会被更新,\n"
     "空着的密码或权限保留原值。数字、分数或日期读不通,或者物料、供应商、仓库、客户在数据库和这次导入中\n"
     "都没有时,指出文件、行和列,什么也不写入。\n"},
    {"user", true, "group", "user NAME [--group GROUP]",
     "添加一个用户,或者设置用户的密码,密码从终端或标准输入读入。\n"
     "管理员的用户组是 管理组。新用户的权限由 管理员 在窗口中分配。\n"}};

const Command& CommandNamed(const QString& name) {
  const auto found = std::ranges::find(kCommands, name, &Command::name);
  if (found == std::end(kCommands)) throw Exception("没有命令 " + PrintableLocation(name) + ",请看 pelmora --help");
  return *found;
}

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  for (const char* name : {"home", "db", "user", "group"}) parser.addOption({name, "", "value"});
  parser.addOptions({QCommandLineOption("sample"), QCommandLineOption(QStringList{"h", "help"})});
  if (!parser.parse(arguments)) {
    // An option takes the word after it as its value, so only the last argument can lack one. For
    // `pelmora --db` the list of unknown options is empty and the message names db, with its
    // dashes removed.
    const QStringList unknown = parser.unknownOptionNames();
    // The parser's own words are English; it refuses only an unknown option and one that lacks its value.
    const QString name = QString(arguments.value(arguments.size() - 1)).remove(QRegularExpression("^-+"));
    throw Exception(unknown.isEmpty() ? "选项 " + name + " 后面缺少值,请看 pelmora --help"
                                      : "没有选项 " + unknown.join(", ") + ",请看 pelmora --help");
  }
  // Keeps an option that was not given apart from one given with an empty value.
  const auto given = [&](const char* name) {
    return parser.isSet(name) ? std::optional(parser.value(name)) : std::nullopt;
  };
  const QStringList words = parser.positionalArguments();
  const QString usual_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/pelmora";
  const CommandLine line{.command = words.value(0),
                         .operand = words.value(1),
                         .home = QDir(given("home").value_or(usual_home)).absolutePath(),
                         .database = given("db"),
                         .user = given("user"),
                         .group = given("group"),
                         .wants_sample = parser.isSet("sample"),
                         .wants_help = parser.isSet("help")};

  // An unknown command raises here even with --help, since there is no entry to take the help
  // from.
  const Command& command = CommandNamed(line.command);
  const auto is_foreign = [&](const char* option) { return parser.isSet(option) && command.own_option != option; };
  // The two flags add up to the number of words: 0 for the window, 1 for init, 2 for import and
  // user. An absent --db passes the comparison, an empty one does not.
  const bool is_sound = words.size() == !command.name.isEmpty() + command.has_operand && line.database != "" &&
                        std::ranges::none_of(std::array{"user", "group", "sample"}, is_foreign);
  // With --help a missing operand is no error, so `import --help` gets through.
  if (!is_sound && !line.wants_help) throw Exception(line.Help().section(u'\n', 0, 0));
  return line;
}

QString CommandLine::DatabaseLocation() const { return database.value_or(home + "/pelmora.db"); }

// A location given with --db is opened as it is and never filled. The connection that counts the
// tables is gone before InstallDatabase starts, as it lives no longer than the condition.
std::unique_ptr<Connection> CommandLine::OpenOrMakeDatabase() const {
  const QString location = DatabaseLocation();
  // A first start that was cut short leaves a file without tables.
  if (!database && (!QFile::exists(location) || Connection(location).TableCount() == 0)) {
    InstallDatabase(location, WithSample::kYes);
    LaySampleSettings(home);
  }
  return OpenDatabase(location);
}

QString CommandLine::Help() const {
  const Command& about = CommandNamed(command);
  return QString(
             "用法: pelmora [--home DIR] [--db FILE|postgresql://…] %1\n\n%2\n"
             "  --home DIR  存放设置、布局和默认数据库的主文件夹($XDG_DATA_HOME/pelmora)\n"
             "  --db DB     SQLite 文件或 PostgreSQL 地址(默认是主文件夹中的 pelmora.db)\n")
      .arg(about.usage, about.description);
}

}  // namespace pelmora
