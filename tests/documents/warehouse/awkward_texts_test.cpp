// Codes, names and numbers holding what SQL and patterns give a meaning of their own are stored and found as typed.
#include "controls/grid/data_grid.h"
#include "documents/materials/material_test.h"
#include "documents/warehouse/requisition.h"
#include "documents/warehouse/warehouse_lists.h"
#include "reportbase/pickers.h"
#include "reportbase/record_picker.h"

namespace pelmora {
namespace {

class AwkwardTexts : public MaterialTest {};
ON_BOTH_ENGINES(AwkwardTexts);

TEST_P(AwkwardTexts, AreStoredAndFoundAsTheyAre) {
  const QString long_name = QString("长文本").repeated(400);
  // Each code and each name has a sibling that a pattern or a cut would take for it.
  const struct {
    QString code, name, number, sibling, sibling_name;
  } cases[] = {
      {"O'Brien", "O'Brien's \"best\"", "LL'1", "OBrien", "OBrien's \"best\""},
      {"A[1]", "[方括号]", "LL[1]", "A1", "方"},
      {"50%", "100%纯铜", "LL%", "500", "100号纯铜"},
      {"a_b", "下_划线", "LL_", "axb", "下x划线"},
      {"x;--", "x'; DROP TABLE SPMCB;--", "LL;--", "x", "x"},
      {"(括号)", long_name, "LL" + QString("号").repeated(60), "括号", long_name.left(1000) + "另"},
      {QString("长编号").repeated(100), "长编号", "LL长", QString("长编号").repeated(99), "长"},
  };
  QStringList stored;
  for (const auto& c : cases) {
    Run(
        {"INSERT INTO SPMCB (物料编号,品名规格,计量单位,成本价,预设仓库,类型) VALUES (?,?,'个',1,'原料仓','原材料'), "
         "(?,?,'个',1,'原料仓','原材料')",
         {c.code, c.name, c.sibling, c.sibling_name}});
    auto& slip = OpenDocument<TfdLLD>();
    slip.cBM->SetNewText("总装");
    slip.DanJiHao->SetText(c.number);
    EnterRows(*slip.Grid1, "物料编号,数量", c.code + "|2; " + c.sibling + "|1");
    Click(slip, "aSave");
    ASSERT_EQ(slip.StoredNumber(), c.number) << c.code;
    Click(slip, "aNew");
    EnterRows(*slip.Grid1, "物料编号,数量", c.sibling + "|5");
    Click(slip, "aSave");
    stored += c.number + u'|' + c.code + u'|' + c.name;
  }
  EXPECT_EQ(Rows("SELECT i.领料单号, i.物料编号, i.品名规格 FROM CKLLB_ITEM i WHERE i.数量=2 ORDER BY i.ID"),
            stored.join("; "));

  auto& list = OpenReport<TfbLLB>();
  for (const auto& c : cases) {
    Choose(list, "cPM", c.code);
    list.BitBtn1->Click();
    EXPECT_EQ(GridText(*list.Grid1, "领料单号,物料编号,数量"), c.number + u'|' + c.code + "|2") << c.code;
  }

  // By name, through the condition grid, which takes the typed text as the beginning of the name.
  auto& all = OpenReport<TfbLLALLB>();
  Click(all, "radUser");
  for (const auto& c : cases) {
    all.grdUSF->Reset();
    EnterRows(*all.grdUSF, "项目,条件", "品名规格|like");
    all.grdUSF->SetNewCell("项目值", 1, c.name);
    all.BitBtn1->Click();
    EXPECT_EQ(GridText(*all.Grid1, "领料单号,品名规格"), c.number + u'|' + c.name) << c.code;
  }

  TForm& form = ShowFormFrom("object f: TForm object box: TCDBEdit end end");
  for (const auto& c : cases) {
    ExpectForm<TfrmSelectDataForm>([&](TfrmSelectDataForm& picker) {
      Type(*picker.cbxSelect, c.code + u'\n');
      Press(picker, "Esc");
    });
    SelectMaterialOrGoods(Find<TControl>(form, "box"), {.kind = MaterialChoice::kPurchased});
    EXPECT_EQ(BoundTextOf(Find<TControl>(form, "box")), c.code);
  }
}

}  // namespace
}  // namespace pelmora
