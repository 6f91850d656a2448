// Whoever lacks the price right sees no price, cost or amount, in whichever window of the sample factory.

#include "documents/manufacturing/manufacturing_order.h"
#include "documents/masterdata/fallback_editors.h"
#include "documents/masterdata/steps_and_teams.h"
#include "documents/purchasing/purchase_order.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/lists.h"
#include "frame/windows/record_editors.h"
#include "planning/analysis/order_analysis.h"
#include "planning/planning_classes.h"
#include "planning/reports/price_comparison.h"
#include "planning/reports/product_cost_report.h"
#include "planning/reports/suggestion_list.h"
#include "platform/ui/label.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {
namespace {

class WithheldPrices : public ModuleTest<RegisterPlanningClasses, Contents::kSample> {
 protected:
  /// May do everything, and the price tag's unit is not empty, but its low byte, which is the price right, is.
  WithheldPrices() {
    SignInAs("张三");
    TheHost().Settings().Rights() = RightsString::All();
    TheHost().Settings().Rights().SetUnit(RightsString::kPriceTag, 0xFF00);
  }

  /// The headers of the columns that show, in order.
  static QString ShownHeaders(const TkvGrid& grid) {
    QStringList headers;
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (grid.IsColVisible(col)) headers += grid.GetCells(col, 0);
    }
    return headers.join(u',');
  }
};
ON_BOTH_ENGINES(WithheldPrices);

TEST_P(WithheldPrices, NoGridOrListShowsThem) {
  TfdCDD& order = OpenDocument<TfdCDD>();
  auto& documents = Find<TkvGrid>(order, "schGrid");
  documents.SetSQLDATA("订单号,下单时间,供应商,原币金额,本位币金额");
  ExpectForm("TfrmPopForm", [&](TForm&) {
    Click(order, "btnRefresh");
    EXPECT_EQ(GridText(documents, "订单号"), "PO-0903; PO-0902; PO-0901");
    EXPECT_EQ(ShownHeaders(documents), "订单号,下单时间,供应商");
    // Where a price stood, the next columns show what they hold.
    documents.SetSQLDATA("订单号,下单时间,供应商,采购员,交货方式");
    Click(order, "btnRefresh");
    EXPECT_EQ(ShownHeaders(documents), "订单号,下单时间,供应商,采购员,交货方式");
    Click(order, "btnNoSelected");
  });
  Press(order, "F10");

  // The suppliers' prices stand in the purchase suggestions.
  auto& analysis = OpenDocument<TfdDDMrpDan>();
  for (const TkvGrid* suggestions : {analysis.grdJY.get(), analysis.grdSCJY.get()}) {
    EXPECT_THAT(ShownHeaders(*suggestions).split(u','), testing::Not(testing::Contains("单价"))) << suggestions->Name();
    EXPECT_THAT(ShownHeaders(*suggestions).split(u','), testing::Contains("建议量")) << suggestions->Name();
  }
  auto& list = OpenReport<TfWLFXToZZBiao>();
  EXPECT_THAT(ShownHeaders(*list.Grid1).split(u','), testing::Not(testing::Contains("单价")));

  // A report that makes its columns as it finds the orders, and one that fills costs into its own.
  Run("INSERT INTO SCJFB_ITEM (订单号, 产品编号, 制造数量) VALUES ('S1', 'CP-FT30', 1)");
  Run("INSERT INTO MRP_JY_B (订单号, 物料编号, 单位, 单位用量, 单价) VALUES ('S1', 'M01', '个', 2, 3)");
  auto& comparison = OpenReport<TfbCPCBDBBiao>();
  comparison.cPM->SetText("CP-FT30");
  Press(*comparison.cPM, "Return");
  CheckItems(*comparison.chklstDD, {"S1"});
  Click(comparison, "BitBtn1");
  EXPECT_EQ(GridText(*comparison.Grid1, "物料编号,S1|数量"), "M01|2");
  EXPECT_EQ(ShownHeaders(*comparison.Grid1), "物料编号,品名规格,单位,S1|数量");
  KeepPicture(comparison, "price_comparison_without_prices");
  const QString costs = ShownHeaders(*OpenReport<TfCPCBList>().Grid1);
  EXPECT_FALSE(costs.contains("成本") || costs.isEmpty()) << costs;
}

TEST_P(WithheldPrices, TheNextUserAtTheDeskSeesThemAgain) {
  const QString layout_file = HomePath("TEMP/" + OpenDocument<TfdDDMrpDan>().Name() + "mrpddcdd.grd");
  Application().FreeForms();
  ASSERT_TRUE(FileExists(layout_file));
  SignInAs(kAdministrator);
  EXPECT_TRUE(OpenDocument<TfdDDMrpDan>().grdJY->ColumnByHeader("单价")->Visible());
}

TEST_P(WithheldPrices, NoDocumentHeadShowsThem) {
  auto& order = OpenDocument<TfdZZD>();
  for (const char* cost : {"edtRGFY", "lblRGFY", "edtZLFY", "lblZZFY"})
    EXPECT_FALSE(Find<TControl>(order, cost).Visible()) << cost;
  EXPECT_TRUE(Find<TControl>(order, "edtSL").Visible());
  KeepPicture(order, "manufacturing_order_without_prices");
}

TEST_P(WithheldPrices, NoRecordEditorShowsThem) {
  ExpectForm<TfAddSCGX>([](TfAddSCGX& editor) {
    EXPECT_EQ(FindControlByFieldName(&editor, "单价", true), nullptr);
    for (TComponent* component : editor.Components()) {
      if (auto* label = dynamic_cast<TLabel*>(component)) {
        EXPECT_NE(label->Caption(), "单价");
      }
    }
    Type(editor, "Edit3", "绕线圈");
    Press(editor, "F2");
  });
  EXPECT_TRUE(ShowDataEditForm(TfAddSCGX::Class(), "绕线"));
  EXPECT_EQ(Rows("SELECT 工序名称, 单价 FROM SCGXB WHERE 工序代码='20'"), "绕线圈|1.2");

  ExpectForm<TfAddSP>([](TfAddSP& editor) {
    EXPECT_EQ(FindControlByFieldName(&editor, "参考进价", true), nullptr);
    editor.Close();
  });
  ShowDataEditForm(TfAddSP::Class());
}

}  // namespace
}  // namespace pelmora
