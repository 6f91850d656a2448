/*
 * Checks how the ticked material classes, the user's scope and the class tree decide which
 * materials a document offers. The classes become a condition that WithCondition works into a
 * query, and a form's Variables supply it wherever a statement has the placeholder [物料条件WHERE]. A
 * last test opens the document and list windows on sample data and runs the queries behind their
 * combo boxes.
 */
#include "documents/materials/material_test.h"
#include "documents/purchasing/purchase_request.h"
#include "documents/sales/production_notice.h"
#include "documents/warehouse/product_receipt.h"
#include "documents/warehouse/requisition.h"
#include "frame/binding/lists.h"
#include "frame/binding/trees.h"
#include "platform/ui/list_box.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

// The values are positional, so a condition put in the middle must bring its value to the same
// place: 7 goes between 3 and 4, or HAVING would compare with 7. The old OR is bracketed, as AND
// binds tighter, and the quoted '?' takes no value.
TEST(WithCondition, KeepsEachValueWithItsPlaceholder) {
  const struct {
    Sql query;
    const char* narrowed;
  } cases[] = {{"SELECT a FROM t", "SELECT a FROM t WHERE c=7"},
               {"SELECT a FROM t ORDER BY a", "SELECT a FROM t WHERE c=7 ORDER BY a"},
               {{"SELECT ?, '?' FROM t WHERE a=? OR b=? GROUP BY a HAVING a>? ORDER BY a", {1, 2, 3, 4}},
                "SELECT 1, '?' FROM t WHERE ( a=2 OR b=3 ) AND c=7 GROUP BY a HAVING a>4 ORDER BY a"}};
  for (const auto& c : cases) EXPECT_EQ(WithCondition(c.query, {"c=?", {7}}).Render().simplified(), c.narrowed);
}

class MaterialClasses : public MaterialTest {
 protected:
  // Answers the codes that the form's current condition lets through.
  QString Materials(TfdCustomBaseClass& form) {
    return Rows(ExpandStatement("SELECT DISTINCT 物料编号 FROM SPKHBH_VIEW [物料条件WHERE] ORDER BY 物料编号", nullptr,
                                form.Variables()));
  }
};
ON_BOTH_ENGINES(MaterialClasses);

TEST_P(MaterialClasses, SlipsTickTheirOwnClassesWhenNoneIs) {
  auto& requisition = OpenDocument<TfdLLD>();
  EXPECT_EQ(Materials(requisition), "A; M; N");
  EXPECT_EQ(GetCheckedItemsText(*requisition.chklstWLLB, ","), "原材料,半成品");
  // A receipt starts with 半成品 and 成品, so A is in both lists and the raw materials are in the first
  // alone.
  EXPECT_EQ(Materials(OpenDocument<TfdJCD>()), "A; P; Q");
}

TEST_P(MaterialClasses, TheUsersScopeCountsOnTheSalesSideButNotInPurchasing) {
  Limit("4W", "原材料");
  auto& notice = OpenDocument<TfdSCTZD>();
  EXPECT_EQ(notice.chklstWLLB->Items().CommaText(), "半成品,成品");
  // The scope decides alone here: M and N are raw materials, a class the notice does not even
  // list.
  EXPECT_EQ(Materials(notice), "M; N");
  auto& request = OpenDocument<TfdSGD>();
  EXPECT_EQ(request.chklstWLLB->Items().CommaText(), "原材料,半成品,成品");
  EXPECT_EQ(Materials(request), "A; M; N; P; Q");
}

TEST_P(MaterialClasses, TheTreeNarrowsThePickListAndFollowsTheTicks) {
  auto& request = OpenDocument<TfdSGD>();
  auto& tree = Find<TTreeView>(request, "treeLB");
  // The tree and the grid are found through the document, even while the pop-up window shows them.
  const auto listed_under = [&](const QString& name) {
    tree.SetSelected(FindTreeNodeText(tree, name, true, TextMatch::kEqual));
    return GridText(Find<TkvGrid>(request, "grdAttData"), "物料编号");
  };
  ExpectForm("TfrmPopForm", [&](TForm& window) {
    EXPECT_EQ(tree.Items().Count(), 4);  // the root, and 原材料 with its two
    EXPECT_EQ(listed_under("五金"), "N");
    EXPECT_EQ(listed_under("全部类别"), "A; M; N; P; Q");
    // A class includes those below it: M is 塑料 and N is 五金.
    EXPECT_EQ(listed_under("原材料"), "M; N");
    KeepPicture(window, "pick_window");
    Click(request, "btnAttCancel");
  });
  Click(request, "aLoadAttData");

  request.chklstWLLB->SetChecked(2, true);
  // Setting the tick in code is followed by the handler that a user's click would run, so that the
  // document takes notice.
  request.chklstWLLB->OnClickCheck(request.chklstWLLB);
  ExpectForm("TfrmPopForm", [&](TForm& window) {
    ExpectSoundLayout(window);
    KeepPicture(window, "material_classes");
    Click(request, "btnAttr");
  });
  Click(request, "aAttrible");
  // 成品 brings P and Q. A is 半成品, which is not ticked, and drops out of the list.
  EXPECT_EQ(PickAll(request, "物料编号"), "M; N; P; Q");
  EXPECT_EQ(tree.Items().Count(), 5);

  request.ClearModified();
  request.Free();
  // The ticks outlive the form: a newly opened request starts with them.
  EXPECT_EQ(GetCheckedItemsText(*OpenDocument<TfdSGD>().chklstWLLB, ","), "原材料,成品");
}

class MaterialWindows : public ModuleTest<RegisterDocumentClasses, Contents::kSample> {};
ON_BOTH_ENGINES(MaterialWindows);

TEST_P(MaterialWindows, OpenSoundlyAndCanReadEveryList) {
  const auto inspect = [](TForm* form) {
    // ASSERT_TRUE leaves the lambda alone, so a document that did not open is reported and the
    // loop goes on.
    ASSERT_TRUE(form);
    form->SetSize(1164, 640);
    ExpectSoundLayout(*form);
    KeepPicture(*form, form->ClassName());
    for (TComponent* component : form->Components()) {
      // Runs the query behind each box, as entering the box would.
      if (auto* box = dynamic_cast<TkvCustomComboBox*>(component)) box->InitScriptData();
    }
  };
  for (const char* name :
       {"TfdCDD", "TfdSGD", "TfdLLD", "TfdTLD", "TfdBLD", "TfdJCD", "TfdZLD", "TfdSCTZD", "TfdSPFlow"})
    inspect(OpenBillForm(*FindClass(name), name == QString("TfdCDD") ? Rows("SELECT MIN(订单号) FROM CGDDB") : ""));
  for (const char* name :
       {"TfbLLB", "TfbTLB", "TfbBLB", "TfbJCB", "TfbZLB", "TfbLLALLB", "TfbSCTZB", "TfSCGXBiao", "TfSCBZList"}) {
    auto* list = static_cast<TfbiaoBaseClass*>(OpenReportForm(*FindClass(name)));
    for (TComponent* component : list->Components()) {
      // With text in each box the search below has to cope with all the filters at once.
      if (auto* box = dynamic_cast<TkvCustomComboBox*>(component)) box->SetText("x");
    }
    list->BitBtn1->Click();
    inspect(list);
  }
}

}  // namespace
}  // namespace pelmora
