#include "support/database.h"

namespace pelmora {
namespace {

class Sample : public DatabaseTest<Contents::kSample> {};
ON_BOTH_ENGINES(Sample);

TEST_P(Sample, NamesOnlyWhatItsMasterDataHas) {
  EXPECT_EQ(
      Rows(
          "SELECT 子件编号 FROM BOMDB_VIEW WHERE 子件名称 IS NULL OR 产品名称 IS NULL "
          "UNION SELECT 产品编号 FROM XSDDB_FX_VIEW WHERE 客户 NOT IN (SELECT 客户名 FROM XSKHB) OR 交货时间<GETDATE() "
          "UNION SELECT 物料编号 FROM CGDDB_VIEW WHERE 品名规格 IS NULL OR 供应商代码 IS NULL "
          "UNION SELECT 物料编号 FROM SPKHBH_VIEW WHERE 类别 NOT IN (SELECT 类别名称 FROM SPLBB) "
          "UNION SELECT 物料编号 FROM WLKC_VIEW WHERE 库存数量<0 OR 仓库名称 NOT IN (SELECT 仓库名称 FROM CKMCB)"),
      "");
  EXPECT_EQ(Rows("SELECT 未交数, 交货时间-CURRENT_DATE FROM WLZT_VIEW WHERE 物料编号='YL-202'"), "60|3");
}

TEST_P(Sample, SlipListsCostUnpricedLinesAndCountReturnsAgainstIssues) {
  Run("INSERT INTO CKLLB (领料单号, 制令单号) VALUES ('L','Z')");
  Run("INSERT INTO CKTLB (退料单号, 制令单号) VALUES ('T','Z')");
  Run("INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量, 单价) VALUES ('L','YL-202',3,70), ('L','YL-202',2,NULL)");
  Run("INSERT INTO CKTLB_ITEM (退料单号, 物料编号, 数量, 金额) VALUES ('T','YL-202',1,69)");
  EXPECT_EQ(Rows("SELECT 成本金额 FROM CKLLB_VIEW WHERE 制令单号='Z'"), "210; 144");
  EXPECT_EQ(Rows("SELECT 成本金额 FROM CKTLB_VIEW"), "69");
  EXPECT_EQ(Rows("SELECT 领料单号, SUM(数量) FROM CKLLALL_VIEW GROUP BY 领料单号 ORDER BY 1"), "L|5; T|-1");
}

}  // namespace
}  // namespace pelmora
