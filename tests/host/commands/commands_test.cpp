#include <gmock/gmock.h>

#include <QProcess>
#include <QRegularExpression>

#include "host/database/installation.h"
#include "host/database/users.h"
#include "platform/core/files.h"
#include "support/database.h"

namespace pelmora {
namespace {

using testing::HasSubstr;

/// Runs the built program, without a display.
class Commands : public DatabaseTest<Contents::kEmpty> {
 protected:
  /// What it printed.
  std::string Pelmora(int status, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/pelmora",
                  QStringList{"--home", HomeFolder(), "--db", Location()} + arguments);
    program.write(input);
    program.closeWriteChannel();
    EXPECT_TRUE(program.waitForFinished());
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), status) << output;
    EXPECT_TRUE(status == 0 || std::ranges::count(output, '\n') == 1) << output;
    return output;
  }
};
ON_BOTH_ENGINES(Commands);

TEST_P(Commands, InitLaysADatabaseOnceAndImportFillsIt) {
  WriteFile(HomePath("data/CKMCB.csv"), "仓库名称\n原料仓\n新仓\n", MissingFolders::kMake);
  EXPECT_THAT(Pelmora(1, {"import", HomePath("data")}), HasSubstr("pelmora init"));
  Pelmora(0, {"init", "--sample"});
  EXPECT_EQ(Pelmora(0, {"import", HomePath("data")}), "CKMCB: 新增 1 行,更新 1 行\n");
  EXPECT_THAT(Pelmora(1, {"init"}), HasSubstr("不会被覆盖"));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM CKMCB"), "4");

  Run("UPDATE SCHEMA_VERSION SET version=version+1");
  EXPECT_THAT(Pelmora(1, {"import", HomePath("data")}), HasSubstr("请先升级"));
}

TEST_P(Commands, ADatabaseGetsTheFormatOfEachKindThatHasNoneWhenItIsOpened) {
  Pelmora(0, {"init"});
  const QString count = Rows("SELECT COUNT(*) FROM PRINTS");
  Run("DELETE FROM PRINTS WHERE owner='fdCDD'");
  Run("UPDATE PRINTS SET name='外协', DEFT='' WHERE owner='fdZZD'");
  Pelmora(0, {"user", "张三"}, "first\n");
  EXPECT_EQ(Rows("SELECT owner, name, DEFT FROM PRINTS WHERE owner IN ('fdCDD', 'fdZZD') ORDER BY owner"),
            "fdCDD|标准格式|V; fdZZD|外协|");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRINTS"), count);
}

TEST_P(Commands, UserStoresOnlyAHashAndKeepsGroupAndRights) {
  Pelmora(0, {"init"});
  const auto database = OpenDatabase(Location());
  EXPECT_TRUE(CheckPassword(*database, "管理员", ""));
  EXPECT_EQ(ReadRights(*database, "管理员"), QByteArray(2000, '\xFF'));

  EXPECT_EQ(Pelmora(0, {"user", "张三", "--group", "计划组"}, "first\n"), "已添加用户 张三\n");
  const QByteArray rights("\0\0\x3F\0", 4);
  StoreRights(*database, "张三", rights);
  EXPECT_EQ(Pelmora(0, {"user", "张三"}, "密 码\r\n"), "已设置用户 张三 的密码\n");
  EXPECT_THAT(Pelmora(1, {"user", "张三"}), HasSubstr("没有读到密码"));
  Pelmora(1, {"user", "计划组"}, "x\n");

  EXPECT_EQ(ListUsers(*database), QStringList({"管理员", "张三"}));
  EXPECT_TRUE(Rows("SELECT 密码 FROM STDLB WHERE 用户名='张三'").startsWith("$argon2id$"));
  EXPECT_TRUE(IsPasswordInGroup(*database, "计划组", "密 码"));
  EXPECT_FALSE(IsPasswordInGroup(*database, "管理组", "密 码"));
  for (const char* wrong : {"first", ""}) EXPECT_FALSE(CheckPassword(*database, "张三", wrong)) << wrong;
  for (const char* nobody : {"计划组", "李四"}) EXPECT_FALSE(CheckPassword(*database, nobody, "")) << nobody;
  EXPECT_EQ(ReadRights(*database, "张三"), rights);
}

TEST_P(Commands, ExplainThemselvesAndNeverPrintAPassword) {
  EXPECT_THAT(Pelmora(0, {"import", "--help"}), HasSubstr("读入 DIR 中的每个 <TABLE>.csv"));
  // Every word the program says is Chinese, but for names, options and addresses.
  const QRegularExpression english("[A-Za-z]{3,}");
  for (const QStringList& asking : {QStringList{"--help"}, {"init", "--help"}, {"user", "--help"}}) {
    QString help = QString::fromStdString(Pelmora(0, asking));
    for (const char* name : {"pelmora", "home", "sample", "init", "import", "user", "group", "help", "postgresql",
                             "TABLE", "NAME", "GROUP", "FILE", "DIR", "DB", "XDG_DATA_HOME", "SQLite", "PostgreSQL"})
      help.remove(name);
    EXPECT_FALSE(help.contains(english)) << help.toStdString();
  }
  const struct {
    QStringList arguments;
    const char* message;
  } wrong[] = {{{"import"}, "用法: pelmora"},
               {{"init", "--group", "x"}, "用法: pelmora"},
               {{"fly"}, "没有命令 fly"},
               {{"--fast"}, "没有选项 fast"},
               {{"--home"}, "选项 home 后面缺少值"}};
  for (const auto& [arguments, message] : wrong) EXPECT_THAT(Pelmora(1, arguments), HasSubstr(message));
  EXPECT_THAT(Pelmora(1, {}), HasSubstr("没有可用的显示"));
  for (const char* address : {"postgresql://me:s3cret@127.0.0.1:1/mrp", "postgresql://127.0.0.1:1/mrp?password=s3cret",
                              "postgresql://me:s3cret%zz@[/mrp", "postgresql://me:x@s3cret@127.0.0.1:1/mrp",
                              "postgresql://me:s3cret/x@127.0.0.1:1/mrp"}) {
    EXPECT_THAT(Pelmora(1, {"--db", address, "init"}), Not(HasSubstr("s3cret")));
  }
}

}  // namespace
}  // namespace pelmora
