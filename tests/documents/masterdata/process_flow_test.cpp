/*
 * Checks the flow document, which holds the production steps of one product, and the editors that
 * add steps and teams from their lists. The product is the key of a flow, so naming one that
 * already has a flow leads to the question whether to load it.
 */
#include "documents/masterdata/process_flow.h"

#include "documents/masterdata/steps_and_teams.h"
#include "documents/materials/material_test.h"

namespace pelmora {
namespace {

class ProcessFlow : public MaterialTest {};
ON_BOTH_ENGINES(ProcessFlow);

TEST_P(ProcessFlow, AProductHasOneFlow) {
  Run("INSERT INTO SCGXB (工序代码,工序名称) VALUES ('10','注塑'), ('20','装配')");
  auto& flow = OpenDocument<TfdSPFlow>();
  // M and N are raw materials and are not offered.
  EXPECT_EQ(Offered(flow, "cPM"), "A,P,Q");
  Type(flow, "cPM", "P\t");
  EXPECT_EQ(Offered(flow, "工序代号", 1), "10,20");
  // A blank time unit becomes H. Step 99 is not in SCGXB and is kept all the same, without a name.
  EnterRows(*flow.Grid1, "时间单位,工序代号", "分|10; |20; |99");
  Click(flow, "aSave");
  EXPECT_EQ(Rows("SELECT 产品编号,品名规格,单位 FROM SPFLOWB"), "P|风扇|台");
  EXPECT_EQ(Rows("SELECT 工序名称,时间单位 FROM SPFLOWB_ITEM WHERE 产品编号='P' ORDER BY ID"), "注塑|分; 装配|H; |H");

  Click(flow, "aNew");
  // Answering no clears the product again, so no second flow can be started for it; answering yes
  // loads the stored lines.
  ExpectMessage("单据号已经存在,要调入吗", mrNo);
  Type(flow, "cPM", "P\t");
  EXPECT_EQ(flow.cPM->Text() + TextOf(flow, "ePM"), "");
  ExpectMessage("单据号已经存在,要调入吗", mrYes);
  Type(flow, "cPM", "P\t");
  EXPECT_EQ(GridText(*flow.Grid1, "工序代号"), "10; 20; 99");
}

TEST_P(ProcessFlow, StepsAndTeamsAreAddedFromTheirLists) {
  Run("INSERT INTO BMB (部门名称,部门属性) VALUES ('A车间','生产线'), ('B车间','制造'), ('办公室','管理')");
  ExpectForm("TfAddSCBZ", [](TForm& editor) {
    // The office has the attribute 管理 and is left out, while both kinds of production department
    // are offered.
    EXPECT_EQ(Offered(editor, "cbxBM"), "A车间,B车间");
    Type(editor, "cbxBM", "B车间");
    Type(editor, "Edit1", "一组");
    ExpectSoundLayout(editor);
    KeepPicture(editor, "team_editor");
    Click(editor, "aSave");
    // Saving a new team leaves the editor open, so it has to be closed for aAdd to return.
    Click(editor, "aExit");
  });
  Click(OpenReport<TfSCBZList>(), "aAdd");
  EXPECT_EQ(Rows("SELECT 组名,所属部门 FROM SCBZB"), "一组|B车间");

  ExpectForm("TfAddSCGX", [](TForm& editor) {
    Type(editor, "10\n注塑\n0.5");
    ExpectSoundLayout(editor);
    Click(editor, "aSave");
    Click(editor, "aExit");
  });
  Click(OpenReport<TfSCGXBiao>(), "aAdd");
  EXPECT_EQ(Rows("SELECT 工序代码,工序名称,单价 FROM SCGXB"), "10|注塑|0.5");
}

}  // namespace
}  // namespace pelmora
