#include "host/commands/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include "host/database/installation.h"
#include "host/database/sample.h"

namespace pelmora {
namespace {

struct Command {
  QString name;
  bool has_operand;
  QString own_option;
  const char* usage;
  const char* description;
};

const Command kCommands[] = {
    {"", false, "user", "[--user NAME]",
     "Opens the window. When the home folder has no database yet, it makes one with a sample factory.\n"
     "The commands init, import and user prepare a database; each has its own --help.\n"},
    {"init", false, "sample", "init [--sample]",
     "Makes a new database, whose user 管理员 has all rights and no password. It never overwrites one.\n"
     "With --sample it holds a small factory to try things on.\n"},
    {"import", true, "", "import DIR",
     "读入 DIR 中的每个 <TABLE>.csv,UTF-8 或 GBK 编码。第一行是列名;关键字已存在的行会被更新,\n"
     "空着的密码或权限保留原值。数字、分数或日期读不通,或者物料、供应商、仓库、客户在数据库和这次导入中\n"
     "都没有时,指出文件、行和列,什么也不写入。\n"},
    {"user", true, "group", "user NAME [--group GROUP]",
     "Adds a user, or sets a user's password, which is read from the terminal or the standard input.\n"
     "The administrators' group is 管理组. 管理员 gives a new user rights in the window.\n"}};

const Command& CommandNamed(const QString& name) {
  const auto found = std::ranges::find(kCommands, name, &Command::name);
  if (found == std::end(kCommands))
    throw Exception("there is no command " + PrintableLocation(name) + "; see pelmora --help");
  return *found;
}

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  for (const char* name : {"home", "db", "user", "group"}) parser.addOption({name, "", "value"});
  parser.addOptions({QCommandLineOption("sample"), QCommandLineOption(QStringList{"h", "help"})});
  if (!parser.parse(arguments)) throw Exception(parser.errorText());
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

  const Command& command = CommandNamed(line.command);
  const auto is_foreign = [&](const char* option) { return parser.isSet(option) && command.own_option != option; };
  const bool is_sound = words.size() == !command.name.isEmpty() + command.has_operand && line.database != "" &&
                        std::ranges::none_of(std::array{"user", "group", "sample"}, is_foreign);
  if (!is_sound && !line.wants_help) throw Exception(line.Help().section(u'\n', 0, 0));
  return line;
}

QString CommandLine::DatabaseLocation() const { return database.value_or(home + "/pelmora.db"); }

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
             "usage: pelmora [--home DIR] [--db FILE|postgresql://…] %1\n\n%2\n"
             "  --home DIR  the folder of settings, layouts and the default database ($XDG_DATA_HOME/pelmora)\n"
             "  --db DB     a SQLite file or a PostgreSQL address (pelmora.db in the home folder)\n")
      .arg(about.usage, about.description);
}

}  // namespace pelmora
