/*
 * Checks that the sample contents agree with themselves, mostly by reading the views that join
 * slips, stock and master data. Expected dates are relative to today, so the results do not age.
 * The last test adds slips of its own and follows them through the cost and issue views.
 */
#include "platform/core/date_time.h"
#include "support/database.h"

namespace pelmora {
namespace {

class Sample : public DatabaseTest<Contents::kSample> {};
ON_BOTH_ENGINES(Sample);

TEST_P(Sample, NamesOnlyWhatItsMasterDataHas) {
  // Each branch selects the codes of rows that break one rule, so the empty result means that none
  // does, and a failure prints the offending codes.
  EXPECT_EQ(
      Rows(
          "SELECT 子件编号 FROM BOMDB_VIEW WHERE 子件名称 IS NULL OR 产品名称 IS NULL "
          "UNION SELECT 产品编号 FROM XSDDB_FX_VIEW WHERE 客户 NOT IN (SELECT 客户名 FROM XSKHB) OR 交货时间<GETDATE() "
          "UNION SELECT 物料编号 FROM CGDDB_VIEW WHERE 品名规格 IS NULL OR 供应商代码 IS NULL "
          "UNION SELECT 物料编号 FROM SPKHBH_VIEW WHERE 类别 NOT IN (SELECT 类别名称 FROM SPLBB) "
          "UNION SELECT 物料编号 FROM WLKC_VIEW WHERE 库存数量<0 OR 仓库名称 NOT IN (SELECT 仓库名称 FROM CKMCB) "
          "UNION SELECT 物料编号 FROM SCKDB_ITEM WHERE 品名规格 IS NULL OR 单位 IS NULL "
          "UNION SELECT 物料编号 FROM CKLLALL_VIEW WHERE 品名规格 IS NULL OR 金额 IS NULL "
          "UNION SELECT 产品编号 FROM CKJCB_ITEM WHERE 品名规格 IS NULL OR 成本金额 IS NULL "
          "UNION SELECT 供应商 FROM CGSGB WHERE 供应商代码 IS NULL UNION SELECT 客户 FROM SCTZB WHERE 客户代码 IS "
          "NULL"),
      "");
  EXPECT_EQ(Rows("SELECT 未交数, 交货时间-CURRENT_DATE FROM WLZT_VIEW WHERE 物料编号='YL-202'"), "60|3");
}

// The fans of its one manufacturing order are made, issued for and shipped, so its stock is what the opening
// stock alone would leave.
TEST_P(Sample, ItsManufacturingOrderIsIssuedForAndReceivedInFull) {
  // The number carries the year and month of three days ago, so in the first days of a month it
  // still names the month before.
  EXPECT_EQ(Rows("SELECT 制令单号, 已生产入库数 FROM SCKDB"), "ZL" + FormatDateTime("yymm", Today() - 3) + "0001|50");
  // Only these two materials were issued in a quantity other than the one the order needs.
  EXPECT_EQ(Rows("SELECT 物料编号, 已领数量 FROM SCKDB_ITEM WHERE 已领数量<>总用量 ORDER BY 1"),
            "YL-304|48; YL-406|326");
  EXPECT_EQ(Rows("SELECT 已生产入库数, 已交数 FROM XSDDB_ITEM WHERE 订单号='SO-1002' AND 产品编号='CP-FB40'"), "50|50");
  EXPECT_EQ(
      Rows("SELECT 物料编号, 库存数量 FROM WLKC_VIEW WHERE 物料编号 IN ('CP-FB40','BC-JT01','YL-406') ORDER BY 1"),
      "BC-JT01|80; CP-FB40|0; YL-406|28000");
  EXPECT_EQ(Rows("SELECT 占料单号, 物料编号, 占料数量 FROM WLZL_VIEW"), "SO-1002|YL-405|60");
  // The rest of the wall fans are ordered made on a second order, and all still to come.
  EXPECT_EQ(Rows("SELECT 物料编号, 未交数, 销售订单 FROM WLZT_VIEW WHERE 单据类型='制令单'"), "CP-FB40|350|SO-1002");
}

TEST_P(Sample, SlipListsCostUnpricedLinesAndCountReturnsAgainstIssues) {
  Run("INSERT INTO CKLLB (领料单号, 制令单号) VALUES ('L','Z')");
  Run("INSERT INTO CKTLB (退料单号, 制令单号) VALUES ('T','Z')");
  Run("INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量, 单价) VALUES ('L','YL-202',3,70), ('L','YL-202',2,NULL)");
  Run("INSERT INTO CKTLB_ITEM (退料单号, 物料编号, 数量, 金额) VALUES ('T','YL-202',1,69)");
  // The priced line costs 3 × 70 = 210. The line without a price costs 144, or 72 apiece, so its
  // price does not come from its neighbour on the slip.
  EXPECT_EQ(Rows("SELECT 成本金额 FROM CKLLB_VIEW WHERE 制令单号='Z'"), "210; 144");
  EXPECT_EQ(Rows("SELECT 成本金额 FROM CKTLB_VIEW WHERE 制令单号='Z'"), "69");
  // The view puts return slips under the same number column as issues, with their quantity
  // negated: 3 + 2 = 5 for L and -1 for T.
  EXPECT_EQ(Rows("SELECT 领料单号, SUM(数量) FROM CKLLALL_VIEW WHERE 制令单号='Z' GROUP BY 领料单号 ORDER BY 1"),
            "L|5; T|-1");
}

}  // namespace
}  // namespace pelmora
