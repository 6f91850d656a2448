#include "host/database/csv_import.h"

#include <gmock/gmock.h>

#include "host/database/users.h"
#include "platform/core/files.h"
#include "platform/core/gbk.h"
#include "support/database.h"

namespace pelmora {
namespace {

class Import : public DatabaseTest<Contents::kInstalled> {
 protected:
  void Load(std::initializer_list<std::pair<QString, QByteArray>> files) {
    const QTemporaryDir folder;
    for (const auto& [name, content] : files) WriteFile(folder.filePath(name), content);
    ImportFolder(Db(), folder.path());
  }
};
ON_BOTH_ENGINES(Import);

TEST_P(Import, ReadsQuotesAndBothEncodingsAndUpdatesByKey) {
  Load({{"spmcb.CSV",
         "\xEF\xBB\xBF物料编号,品名规格,成本价\r\nM1,\"管 1/2\"\",\n镀锌\",\"1,200.5\"\r\n\r\n,,\r\nM2,3\"钉,"},
        {"XSDDB_ITEM.csv", "id,订单号,产品编号,数量,已交数\n7,S,M1,10,99\n,S,M2,5,\n"},
        {"STDLB.csv", "用户名,密码\n张三,secret\n"}});
  Load({{"SPMCB.csv", ToGbk("计量单位,物料编号\n根,M1\n")},
        {"XSDDB_ITEM.csv", "ID,数量\n7,12\n"},
        {"XSCHB.csv", "订单号,产品编号,数量,时间\nS,m1,3,2024/3/1\nS,m1,3,\n"}});
  EXPECT_EQ(Rows("SELECT 品名规格, 计量单位, 成本价 FROM SPMCB ORDER BY 物料编号"),
            "管 1/2\",\n镀锌|根|1200.5; 3\"钉|NULL|NULL");
  EXPECT_EQ(Rows("SELECT ID, 数量, 已交数 FROM XSDDB_ITEM ORDER BY ID"), "7|12|6; 8|5|0");
  EXPECT_TRUE(CheckPassword(Db(), "张三", "secret"));
}

TEST_P(Import, FillsWhatTheRowsLeaveEmptyFromTheMasterData) {
  Load({{"SPMCB.csv",
         "物料编号,品名规格,计量单位,类别,物料来源,主供应商,成本价,标准工时\n"
         "P,风扇,台,成品,自制,,,1.5\nM,轴,根,原料,采购,精达,2,\nX,,,,,,,\n"},
        {"CGGYSB.csv", "供应商名,供应商代码,联系人,结算方式,币别\n精达,G1,叶强,月结,\n远洋,G2,,,USD\n"},
        {"STBZB.csv", "货币符号,汇率\nUSD,7.1\n"},
        {"CGSGB.csv", "申购单号,供应商\nR,远洋\n"},
        {"BOMDB.csv", "编号,产品编号\nP->A,P\n"},
        {"BOMDB_ITEM.csv", "编号,子件编号,子件名称,用量,成本价\nP->A,M,,2,\nP->A,X,外购件,1,\nP->B,M,自定名,1,3\n"},
        {"XSDDB_ITEM.csv", "订单号,产品编号,品名规格,数量\nS,P,,5\nS,M,客户名,1\n"},
        {"CGDDB.csv", "订单号,供应商,采购员,币别\nC,精达,吴涛,\nD,远洋,,\nE,远洋,,RMB\n"},
        {"CGDDB_ITEM.csv", "订单号,物料编号,数量,单价,金额\nC,M,3,1.5,\nC,P,2,1,7\nD,M,10,2,\nE,M,10,2,\n"}});
  EXPECT_EQ(Rows("SELECT 产品名称, 产品类别, 工时 FROM BOMDB"), "风扇|成品|1.5");
  EXPECT_EQ(Rows("SELECT 子件编号, 子件名称, 单位, 基数, 成本价, 来源, 厂商 FROM BOMDB_ITEM ORDER BY ID"),
            "M|轴|根|1|2|采购|精达; X|外购件||1|NULL||; M|自定名|根|1|3|采购|精达");
  EXPECT_EQ(Rows("SELECT 品名规格, 单位 FROM XSDDB_ITEM ORDER BY ID"), "风扇|台; 客户名|根");
  EXPECT_EQ(Rows("SELECT 品名规格, 金额 FROM CGDDB_ITEM ORDER BY ID"), "轴|4.5; 风扇|7; 轴|20; 轴|20");
  // The rate is the currency's, and a supplier without one leaves it empty, to count as 1.
  EXPECT_EQ(Rows("SELECT 供应商代码, 供应商联系人, 结算方式, 采购员, 币别, 汇率, 原币金额, 本位币金额 FROM CGDDB "
                 "ORDER BY 订单号"),
            "G1|叶强|月结|吴涛||NULL|11.5|11.5; G2|||NULL|USD|7.1|20|142; G2|||NULL|RMB|1|20|20");
  EXPECT_EQ(Rows("SELECT 供应商代码, 币别, 汇率 FROM CGSGB"), "G2|USD|7.1");
  Load({{"SPMCB.csv", "物料编号,品名规格\nM,轴 8mm\n"}});
  EXPECT_EQ(Rows("SELECT 品名规格 FROM CGDDB_ITEM ORDER BY ID"), "轴; 风扇; 轴; 轴")
      << "a name once filled is the row's own";
}

TEST_P(Import, NamesWhatIsWrongAndWritesNothing) {
  const struct {
    const char *file, *content, *message;
  } cases[] = {{"NOSUCH.csv", "a\n1", "NOSUCH.csv: 没有名为 NOSUCH 的表"},
               {"WLKC_VIEW.csv", "物料编号\nM", "没有名为 WLKC_VIEW 的表"},
               {"SPMCB.csv", "", "SPMCB.csv:1: 缺少标题行"},
               {"SPMCB.csv", "物料编号,颜色\nM,红", "SPMCB.csv:1: 字段 颜色: "},
               {"SPMCB.csv", "品名规格\n轴", "SPMCB.csv:1: 缺少关键字段 物料编号"},
               {"SPMCB.csv", "物料编号,备注,单重\nM,\"a\nb\",1\nN,,重", "SPMCB.csv:4: 字段 单重: '重' 不是有效的数字"},
               {"SPMCB.csv", "物料编号,备注\n,x", "SPMCB.csv:2: 字段 物料编号: 关键字段不能为空"},
               {"SPMCB.csv", "物料编号\nM,1", "SPMCB.csv:2: 有 2 列,而标题行有 1 列"},
               {"SPMCB.csv", "物料编号\nM\n\"N\nO", "SPMCB.csv:3: 引号没有结束"},
               {"XSDDB.csv", "订单号,下单时间\nS,2024-13-01", "XSDDB.csv:2: 字段 下单时间: "},
               {"XSDDB_ITEM.csv", "订单号,数量\nS,一个", "XSDDB_ITEM.csv:2: 字段 数量: '一个' 不是有效的数字"},
               {"XSDDB_ITEM.csv", "订单号,已交数\nS,多", "XSDDB_ITEM.csv:2: 字段 已交数: "},
               {"JCRECORD.csv", "年份,月份\n2024,1.5", "JCRECORD.csv:2: 字段 月份: "},
               {"CGDDB_ITEM.csv", "订单号,交货时间\nC,下周", "CGDDB_ITEM.csv:2: 字段 交货时间: "},
               {"BOMDB_ITEM.csv", "编号,子件编号,用量\nP->A,M,1/3\nP->A,N,一个",
                "BOMDB_ITEM.csv:3: 字段 用量: '一个' 不是有效的数字或分数"},
               {"BOMDB_ITEM.csv", "编号,子件编号,损耗量\nP->A,M,1/0",
                "BOMDB_ITEM.csv:2: 字段 损耗量: '1/0' 不是有效的数字或分数"}};
  for (const auto& c : cases) {
    const auto load = [&] { Load({{"CKMCB.csv", "仓库名称\n原料仓"}, {c.file, c.content}}); };
    EXPECT_THAT(load, testing::ThrowsMessage<Exception>(testing::HasSubstr(c.message)));
  }
  EXPECT_EQ(Rows("SELECT 仓库名称 FROM CKMCB UNION SELECT 物料编号 FROM SPMCB"), "");
}

TEST_P(Import, RefusesACodeThatNamesNothingUnlessTheImportBringsIt) {
  const QByteArray materials = "物料编号\nM\n";
  const struct {
    const char *file, *content, *message;
  } cases[] = {
      {"BOMDB.csv", "编号,产品编号\nP->A,P", "BOMDB.csv:2: 字段 产品编号: 没有物料 P"},
      {"BOMDB_ITEM.csv", "编号,子件编号,用量\nP->A,m,1\nP->A,X,1", "BOMDB_ITEM.csv:3: 字段 子件编号: 没有物料 X"},
      {"XSDDB_ITEM.csv", "订单号,产品编号\nS,M\nS,X", "XSDDB_ITEM.csv:3: 字段 产品编号: 没有物料 X"},
      {"CKQTB.csv", "物料编号,仓库名称,数量\nM,原料仓,1\nM,成品仓,1", "CKQTB.csv:3: 字段 仓库名称: 没有仓库 成品仓"},
      {"CKQTB.csv", "物料编号,仓库名称,数量\nY,原料仓,1", "CKQTB.csv:2: 字段 物料编号: 没有物料 Y"},
      {"CGDDB.csv", "订单号,供应商\nC,精达", "CGDDB.csv:2: 字段 供应商: 没有供应商 精达"},
      {"spmcb.csv", "物料编号,主供应商\nM,精达", "spmcb.csv:2: 字段 主供应商: 没有供应商 精达"},
      {"XSDDB.csv", "订单号,客户\nS,远洋", "XSDDB.csv:2: 字段 客户: 没有客户 远洋"},
      {"BOMTHB.csv", "物料编号,替代编号\nM,X", "BOMTHB.csv:2: 字段 替代编号: 没有物料 X"},
      {"BOMTHB.csv", "物料编号,替代编号\nY,M", "BOMTHB.csv:2: 字段 物料编号: 没有物料 Y"},
      {"SPFLOWB.csv", "产品编号,品名规格\nY,轴", "SPFLOWB.csv:2: 字段 产品编号: 没有物料 Y"},
      {"SCCHPCB_ITEM.csv", "单号,客户\nH,远洋", "SCCHPCB_ITEM.csv:2: 字段 客户: 没有客户 远洋"}};
  for (const auto& c : cases) {
    const auto load = [&] { Load({{"CKMCB.csv", "仓库名称\n原料仓"}, {"SPMCB.csv", materials}, {c.file, c.content}}); };
    EXPECT_THAT(load, testing::ThrowsMessage<Exception>(testing::HasSubstr(c.message))) << c.file;
  }
  EXPECT_EQ(Rows("SELECT 仓库名称 FROM CKMCB UNION SELECT 物料编号 FROM SPMCB"), "");

  // BOMDB_ITEM.csv comes before the SPMCB.csv that brings its component, and an empty supplier names nobody.
  Load({{"BOMDB_ITEM.csv", "编号,子件编号,用量\nP->A,M,1\n"}, {"SPMCB.csv", "物料编号,主供应商\nm,\n"}});
  EXPECT_EQ(Rows("SELECT 子件编号 FROM BOMDB_ITEM"), "M");
}

TEST_P(Import, NamesTheLineAndTheByteThatAreNeitherUtf8NorGbk) {
  const struct {
    QByteArray content;
    const char* message;
  } cases[] = {
      {"物料编号,品名规格\nM,轴\nN,caf\xE9\n", "SPMCB.csv:3: 第 6 个字节 0xE9 既不是 UTF-8 也不是 GBK 文字"},
      {ToGbk("物料编号,品名规格\nM,轴\n") + "N,\x80\n", "SPMCB.csv:3: 第 3 个字节 0x80 既不是 UTF-8 也不是 GBK 文字"}};
  for (const auto& c : cases) {
    EXPECT_THAT(
        [&] {
          Load({{"SPMCB.csv", c.content}});
        },
        testing::ThrowsMessage<Exception>(testing::HasSubstr(c.message)));
  }
  EXPECT_EQ(Rows("SELECT 物料编号 FROM SPMCB"), "");
}

TEST_P(Import, AnEmptyPasswordOrRightsCellKeepsWhatTheUserHas) {
  Load({{"STDLB.csv", "用户名,密码,权限\n张三,secret,abc\n李四,,\n"}});
  Load({{"STDLB.csv", "用户名,用户组,密码,权限\n张三,计划组,,\n李四,计划组,new,xyz\n"}});
  EXPECT_TRUE(CheckPassword(Db(), "张三", "secret"));
  EXPECT_EQ(ReadRights(Db(), "张三"), "abc");
  EXPECT_TRUE(CheckPassword(Db(), "李四", "new"));
  EXPECT_EQ(ReadRights(Db(), "李四"), "xyz");
  EXPECT_EQ(Rows("SELECT 用户组 FROM STDLB WHERE 用户名 IN ('张三', '李四')"), "计划组; 计划组");
}

}  // namespace
}  // namespace pelmora
