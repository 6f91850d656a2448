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
         "P,风扇,台,成品,自制,,,1.5\nM,轴,根,原料,采购,精达,2,\n"},
        {"CGGYSB.csv", "供应商名,供应商代码,联系人,结算方式\n精达,G1,叶强,月结\n"},
        {"BOMDB.csv", "编号,产品编号\nP->A,P\n"},
        {"BOMDB_ITEM.csv", "编号,子件编号,子件名称,用量,成本价\nP->A,M,,2,\nP->A,X,外购件,1,\nP->B,M,自定名,1,3\n"},
        {"XSDDB_ITEM.csv", "订单号,产品编号,品名规格,数量\nS,P,,5\nS,M,客户名,1\n"},
        {"CGDDB.csv", "订单号,供应商,采购员\nC,精达,吴涛\n"},
        {"CGDDB_ITEM.csv", "订单号,物料编号,数量,单价,金额\nC,M,3,1.5,\nC,P,2,1,7\n"}});
  EXPECT_EQ(Rows("SELECT 产品名称, 产品类别, 工时 FROM BOMDB"), "风扇|成品|1.5");
  EXPECT_EQ(Rows("SELECT 子件编号, 子件名称, 单位, 基数, 成本价, 来源, 厂商 FROM BOMDB_ITEM ORDER BY ID"),
            "M|轴|根|1|2|采购|精达; X|外购件|NULL|NULL|NULL|NULL|NULL; M|自定名|根|1|3|采购|精达");
  EXPECT_EQ(Rows("SELECT 品名规格, 单位 FROM XSDDB_ITEM ORDER BY ID"), "风扇|台; 客户名|根");
  EXPECT_EQ(Rows("SELECT 品名规格, 金额 FROM CGDDB_ITEM ORDER BY ID"), "轴|4.5; 风扇|7");
  EXPECT_EQ(Rows("SELECT 供应商代码, 供应商联系人, 结算方式, 采购员, 汇率, 原币金额 FROM CGDDB"),
            "G1|叶强|月结|吴涛|1|11.5");
  Load({{"SPMCB.csv", "物料编号,品名规格\nM,轴 8mm\n"}});
  EXPECT_EQ(Rows("SELECT 品名规格 FROM CGDDB_ITEM ORDER BY ID"), "轴; 风扇") << "a name once filled is the row's own";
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
               {"XSDDB.csv", "订单号,下单时间\nS,2024-13-01", "XSDDB.csv:2: 字段 下单时间: "}};
  for (const auto& c : cases) {
    const auto load = [&] { Load({{"CKMCB.csv", "仓库名称\n原料仓"}, {c.file, c.content}}); };
    EXPECT_THAT(load, testing::ThrowsMessage<Exception>(testing::HasSubstr(c.message)));
  }
  EXPECT_EQ(Rows("SELECT 仓库名称 FROM CKMCB UNION SELECT 物料编号 FROM SPMCB"), "");
}

}  // namespace
}  // namespace pelmora
