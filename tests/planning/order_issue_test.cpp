// What a sales order's saved analysis leaves the shop floor to draw for it, on the sample factory.

#include "documents/warehouse/requisition.h"
#include "planning/analysis/order_analysis.h"
#include "planning/planning_classes.h"
#include "support/grids.h"
#include "support/modals.h"
#include "support/module.h"

namespace pelmora {
namespace {

/// SO-1001 wants 500 CP-FS40 and 200 CP-FT30. Each has the head assembly BC-JT01, a base and a blade, which the
/// analysis makes by orders of their own, so their parts (YL-407 only there, YL-406 there and in the fans) are
/// drawn for those orders and not for this one.
class OrderIssue : public ModuleTest<RegisterPlanningClasses, Contents::kSample> {
 protected:
  OrderIssue() {
    auto& analysis = OpenDocument<TfdDDMrpDan>();
    analysis.cbxDD->SetNewText("SO-1001");
    Click(analysis, "btnRunFX");
    Click(analysis, "aSave");
    HostSettings->SetValue("LLCL", "V");
  }

  TfdLLD& Fetched(const QString& product = {}) {
    auto& slip = OpenDocument<TfdLLD>();
    slip.cBM->SetNewText("电机车间");
    slip.cRY->SetText("赵刚");
    slip.cbxDD->SetNewText("SO-1001");
    slip.cbxCP->SetNewText(product);
    Click(slip, "SpeedButton1");
    return slip;
  }
  static QString Lines(TfdLLD& slip) { return GridText(*slip.Grid1, "物料编号,数量"); }
  static int RowOf(TfdLLD& slip, const QString& material) {
    int row = 1;
    while (row < slip.Grid1->GetMaxPos() && slip.Grid1->GetValueCell("物料编号", row) != material) ++row;
    return row;
  }
  /// What the line of the material keeps of `quantity`.
  static QString Kept(TfdLLD& slip, const QString& material, const QString& quantity) {
    const int row = RowOf(slip, material);
    slip.Grid1->SetNewCell("数量", row, quantity);
    return slip.Grid1->GetValueCell("数量", row);
  }
};
ON_BOTH_ENGINES(OrderIssue);

TEST_P(OrderIssue, ARequisitionByOrderTakesASubAssemblyWholeOrByItsPartsNeverBoth) {
  TfdLLD& slip = Fetched();
  EXPECT_EQ(Lines(slip),
            "BC-JT01|700; BC-DZ40|500; BC-FY40|500; YL-401|500; YL-302|700; YL-303|500; YL-304|700; YL-406|5984; "
            "YL-501|500; YL-504|700; BC-DZ30|200; BC-FY30|200; YL-402|200; YL-502|200; YL-503|50");
  EXPECT_EQ(Lines(Fetched("CP-FT30")),
            "BC-JT01|200; BC-DZ30|200; BC-FY30|200; YL-402|200; YL-302|200; YL-304|200; YL-406|1344; YL-502|200; "
            "YL-503|50; YL-504|200");

  // Without its suggestion the head assembly is made with the fans, so its parts are drawn in its place.
  Run("UPDATE MRP_JY_B SET 建议量=0 WHERE 物料编号='BC-JT01'");
  EXPECT_EQ(Lines(Fetched("CP-FT30")),
            "BC-DJ01|200; BC-WK01|200; YL-407|200; YL-301|200; YL-406|2208; BC-DZ30|200; BC-FY30|200; YL-402|200; "
            "YL-302|200; YL-304|200; YL-502|200; YL-503|50; YL-504|200");
}

TEST_P(OrderIssue, ARequisitionByOrderIsLimitedToWhatTheOrderIssues) {
  TfdLLD& slip = Fetched("CP-FT30");
  ExpectMessage("数量不允许超领,原订单有余:1344,");
  EXPECT_EQ(Kept(slip, "YL-406", "1345"), "");
  EXPECT_EQ(Kept(slip, "YL-406", "1344"), "1344");
  slip.Grid1->SetNewCell("物料编号", slip.Grid1->GetMaxPos(), "YL-407");
  ExpectMessage("数量不允许超领,原订单有余:0,");
  EXPECT_EQ(Kept(slip, "YL-407", "1"), "");
  slip.Grid1->DeleteLine(RowOf(slip, "YL-407"));
  Click(slip, "aSave");

  // The database counts what was issued on the rows of YL-406 below the head assembly first; it is still issued.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM CKLLB_ITEM WHERE 物料编号='YL-406' AND 数量=1344"), "1");
  EXPECT_EQ(Lines(Fetched("CP-FT30")), "");
  EXPECT_EQ(Lines(Fetched()),
            "BC-JT01|500; BC-DZ40|500; BC-FY40|500; YL-401|500; YL-302|500; YL-303|500; YL-304|500; YL-406|4640; "
            "YL-501|500; YL-504|500");
}

}  // namespace
}  // namespace pelmora
