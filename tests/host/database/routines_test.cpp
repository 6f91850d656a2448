/*
 * Runs the stored routines against the sample contents, once for each engine. A test first writes
 * the rows its case needs, then calls the routine through SQL text or through the database's
 * procedure interface, and compares the answer as text. In that text columns are joined by "|",
 * rows by "; ", and a missing value reads NULL. Procedures that leave their result in a table are
 * checked by reading that table afterwards.
 */
#include "support/database.h"

namespace pelmora {
namespace {

class Routines : public DatabaseTest<Contents::kSample> {};
ON_BOTH_ENGINES(Routines);

TEST_P(Routines, FunctionsAnswerFromTheDocuments) {
  Run("INSERT INTO CFGOQXB VALUES ('张三','501','UR','李四,王五'), ('张三','171','D','7')");
  const auto price = [](const char* supplier, int days) {
    // The date is counted from today, so the expected prices hold on whatever day the test runs.
    // Two days back gives 0.92 and three days back 0.95; a supplier without a price of its own
    // gets the 参考进价 set below, 1.05.
    return Sql("SELECT dbo.getwljj(?, ?, ?, ?)", {supplier, "YL-301", DateToStr(Today() + days), 0});
  };
  Run("UPDATE SPMCB SET 参考进价=1.05 WHERE 物料编号='YL-301'");
  const std::pair<Sql, const char*> cases[] = {
      {{"SELECT dbo.getdjuser(?, ?), dbo.getdjuser(?, 171)", {"张三", "501", "张三"}}, ",李四,王五,张三,|"},
      {"SELECT dbo.getnull2('', 联系人), dbo.getnull2(币别, 'x'), dbo.getnull2(NULL, NULL) FROM XSKHB WHERE "
       "客户代码='K001'",
       "许静|RMB|NULL"},
      // 300,000 less 500 at 139 and the 200 at 89 that are not shipped yet.
      {"SELECT dbo.getkhcredit(c.客户代码) FROM XSKHB c WHERE 客户代码 IN ('K001','K003') ORDER BY 客户代码",
       "212700; NULL"},
      {price("温州正亮电子有限公司", -2), "0.92"},
      {price("温州正亮电子有限公司", -3), "0.95"},
      {price("别家", 0), "1.05"}};
  for (const auto& [query, answer] : cases) EXPECT_EQ(Rows(query), answer) << query.Render();
}

TEST_P(Routines, MakeBHCBCostsEveryListedMaterialByTheRule) {
  Run("INSERT INTO SPMCB (物料编号,参考进价) VALUES ('M',99), ('N',7), ('A',NULL)");
  Run("INSERT INTO CGDDB (订单号,汇率) VALUES ('USD1',7)");
  // Only the first three count: the others are too late, a return, and a gift.
  Run("INSERT INTO CGSHB (时间,订单号,物料编号,数量,单价) VALUES ('2024-12-31 17:00:00','x','M',10,5), "
      "('2024-11-01','USD1','M',10,1), ('2024-12-01','x','m',20,2), ('2025-01-01','x','M',1,50), "
      "('2024-12-31 18:00:00','x','M',-5,1), ('2024-12-01','x','N',5,0)");
  // M is listed twice but must come out once, and a code without master data still gets a row,
  // marked 无价格.
  Run("INSERT INTO CBBH_WAIT_B VALUES ('M'), ('N'), ('A'), ('M'), ('unknown')");
  // M's three purchases cost 5, 1 × 7 = 7 and 2 in the home currency, so the weighted average is
  // (10×5 + 10×7 + 20×2) / 40 = 4. Rules 0 and -1 fall back to the latest price.
  const std::pair<const char*, QString> cases[] = {{"1", "5|最新价格"}, {"2", "2|最低价格"}, {"3", "7|最高价格"},
                                                   {"4", "4|加权均价"}, {"0", "5|最新价格"}, {"-1", "5|最新价格"}};
  for (const auto& [rule, cost] : cases) {
    // The list is filled once for six calls, so a call must leave it in place, and must replace
    // the costs of the call before.
    Run({"EXEC dbo.MakeBHCB @Y='2024', @M='12', @T=?", {rule}});
    EXPECT_EQ(Rows("SELECT * FROM CPCBTMPB ORDER BY 子件编号"),
              "A|NULL|无价格; M|" + cost + "; N|7|参考进价; unknown|NULL|无价格")
        << rule;
  }
}

TEST_P(Routines, CalcCPCBCostsTheComponentsOfAProduct) {
  Run("INSERT INTO BOMDB (编号,产品编号) VALUES ('P->1','P')");
  Run("INSERT INTO BOMDB_ITEM (编号,子件编号) VALUES ('P->1','YL-202')");
  Run("EXEC CalcCPCB '2999', '1', '0', 'P', '张三', '0', ''");
  EXPECT_EQ(Rows("SELECT * FROM CPCBTMPB"), "YL-202|71.5|最新价格");
}

TEST_P(Routines, CheckJGComparesInTheHomeCurrency) {
  Run("UPDATE SPMCB SET 最高进价=2.1, 最低进价=1, 最低售价=5 WHERE 物料编号='YL-302'");
  // The limits apply to rate times price: 3 × 0.7 = 2.1 just meets the highest purchase price, 7 ×
  // 0.31 = 2.17 exceeds it and gives 1. Below the lowest price the answer is 2. Side 1 checks the
  // selling price, where "1,000" must be read as a thousand, and an unknown material passes with
  // 0.
  const struct {
    const char *material, *rate, *price, *side, *answer;
  } cases[] = {{"YL-302", "3", "0.7", "0", "0"}, {"YL-302", "7", "0.31", "0", "1"},  {"YL-302", "", "0.9", "0", "2"},
               {"YL-302", "1", "4", "1", "2"},   {"YL-302", "1", "1,000", "1", "0"}, {"none", "1", "9", "0", "0"}};
  for (const auto& c : cases) {
    ProcedureArguments arguments = Db().ArgumentsOf("CheckJG");
    arguments["@bh"] = c.material;
    arguments["@hl"] = c.rate;
    arguments["@jg"] = c.price;
    arguments["@jc"] = c.side;
    // The call writes its output into the same map, which is why @re is read from there.
    Db().Call("CheckJG", arguments);
    EXPECT_EQ(arguments["@re"], c.answer) << c.price;
  }
}

TEST_P(Routines, ExplosionFollowsDefaultVersionsAndEndsOnACycle) {
  Run("INSERT INTO BOMDB (编号, 产品编号, 默认使用) VALUES ('A->1','A',NULL), ('B->1','B',NULL), ('B->2','B','√'), "
      "('B->3','B','F')");
  Run("INSERT INTO BOMDB_ITEM (编号, 子件编号, 用量, BOM) VALUES ('A->1','B','1/4',''), ('A->1','B','2','B->1'), "
      "('B->1','X','1',NULL), ('B->2','a','3',NULL)");
  Run({"EXEC dbo.grlbomallitem @bom=?", {"A->1"}});
  // The first B names no version and takes the default B->2; the second keeps its own B->1.
  // Component 'a' is A again, as case does not count, so it is listed but not opened. Quantities
  // are per parent: 'a' stays 3 under 0.25 of B.
  EXPECT_EQ(Rows("SELECT LV, 子件编号, 用量, BOM FROM tmpBomAllItem ORDER BY id"),
            "0|A|1|A->1; 1|B|0.25|B->2; 2|a|3|A->1; 1|B|2|B->1; 2|X|1|NULL");
  // The table's rows belong to the connection that ran the procedure, so another connection finds
  // none.
  EXPECT_EQ(RowsOf(*Connect(), "SELECT * FROM tmpBomAllItem"), "");
  EXPECT_EQ(Rows("dbo.grlbomallitem 'none'"), "");
}

TEST_P(Routines, GrlABBRefreshesABomWhoseComponentWasReplaced) {
  // Only the component code is replaced properly; the BOM still names a version of the old
  // component, and the refresh must clear it to NULL.
  Run("UPDATE BOMDB_ITEM SET 子件编号='BC-FY30', BOM='BC-FY40->A' WHERE 编号='CP-FS40->A' AND 子件编号='BC-FY40'");
  Run("GrlABB 'CP-FS40', 'A'");
  EXPECT_EQ(Rows("SELECT 子件名称, BOM FROM BOMDB_VIEW WHERE 编号='CP-FS40->A' AND 子件编号='BC-FY30'"),
            "风叶 300mm|NULL");
  EXPECT_EQ(Rows("SELECT LV, 用量 FROM BOMDB_ALL_ITEM WHERE 子件编号 IN ('YL-202','YL-103') ORDER BY ID"),
            "4|0.11; 2|0.11");
}

TEST_P(Routines, RegDJ2KeepsOneRowForEachClass) {
  Run("RegDJ2 '生产领料单', 'CKLLB', '领料单号', '仓库', '0', 'TfdLLD'");
  Run("RegDJ2 '新单', 'T', 'K', 'NA', '9', 'TfdNew'");
  // TfdLLD shows tag 171 although its call passes 0, while the new class takes the 9 it was given.
  // Tags sort as numbers; as text, 171 would come first.
  EXPECT_EQ(Rows("SELECT Tag, DJKIND FROM DJ_NAME_TABLEB WHERE CLASSNAME IN ('TfdLLD','TfdNew') ORDER BY Tag"),
            "9|NA; 171|仓库");
}

}  // namespace
}  // namespace pelmora
