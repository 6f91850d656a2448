/*
 * Checks how query results arrive in a grid: formatting by type and name, subtotals, stopping
 * halfway and the user's choice of columns. Loads are repeated on one grid, since settings, column
 * properties and old contents from before a load affect what it shows. The expected texts join
 * cells with | and rows with a semicolon.
 */
#include "frame/grids/grid_loading.h"

#include "controls/grid/data_grid.h"
#include "frame/frame_classes.h"
#include "frame/grids/column_choice.h"
#include "frame/grids/column_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/list_box.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {
namespace {

class GridLoading : public ModuleTest<RegisterFrameClasses> {
 protected:
  GridLoading() {
    Run("CREATE TABLE T (客户 varchar, 品名 varchar, 金额 float, 年份 int, 日期 datetime)");
    // The rows are stored unsorted and include a NULL year, a NULL date and a date with a time.
    Run("INSERT INTO T VALUES ('B', 'x', 7, 2009, NULL), ('A', 'y', 1234.5, 2009, '2009-11-07 08:30'), ('A', 'x', 5, "
        "NULL, '2009-11-07')");
  }

  TkvGrid& grid_ = Find<TkvGrid>(ShowFormFrom("object F: TForm object grid: TkvGrid Align = alClient end end"), "grid");
};
ON_BOTH_ENGINES(GridLoading);

TEST_P(GridLoading, FormatsByTypeAndName) {
  for (const char* key : {"JEDISPCOMMA", "JEWIDEZERO", "DISPCOMMA"}) HostSettings->SetValue(key, "1");
  HostSettings->SetValue("JEDEC", "2");
  EXPECT_TRUE(OpenQueryToGrid("SELECT 金额, 年份, 日期, 品名 AS pid, 客户 FROM T ORDER BY 金额", grid_,
                              {.hide_list = "pid,客户"}));
  // The year gets no thousands separator although amounts do, NULL stays blank instead of becoming
  // 0, and the time 08:30 is not shown.
  EXPECT_EQ(GridText(grid_, "金额,年份,日期,客户"), "5.00||2009-11-07|; 7.00|2009||; 1,234.50|2009|2009-11-07|");
  EXPECT_FALSE(grid_.ColumnByHeader("pid")->Visible());

  OpenQueryToGrid("SELECT 日期, 金额 FROM T WHERE 金额>9", grid_,
                  {.mode = kLoadShowsMinutes | kLoadKeepsColumnCount, .match_by_header = true});
  // The fields come in another order and without 年份: the amount still finds its column by header,
  // and the year of the earlier load is gone.
  EXPECT_EQ(GridText(grid_, "金额,年份"), "1,234.50|");

  ExpectMessage("取数据失败");
  EXPECT_FALSE(OpenQueryToGrid("SELECT 无 FROM T", grid_));
  // A failed query must not leave the earlier rows looking like its result.
  EXPECT_EQ(GridText(grid_, "金额"), "");
}

TEST_P(GridLoading, BreaksIntoSubtotalsAndCanBeStopped) {
  const Sql query = "SELECT 客户, 品名, 金额 FROM T";
  // This first load creates the columns whose groups and totals are set below; the next one
  // applies them.
  OpenQueryToGrid(query, grid_);
  grid_.SetSumText("总计,小计,细计");
  grid_.SetTotal(true);
  grid_.Columns()[0]->SetGroup(1);
  grid_.Columns()[1]->SetGroup(2);
  grid_.Columns()[2]->SetTotal(true);
  OpenQueryToGrid(query, grid_, {.mode = kLoadClearsRows});
  // The query has no order, yet the groups come out sorted. The inner subtotal closes before the
  // outer: 5 + 1234.5 = 1239.5 for A, and with 7 for B the total is 1246.5.
  EXPECT_EQ(GridText(grid_),
            "A|x|5; |细计|5; A|y|1234.5; |细计|1234.5; 小计||1239.5; B|x|7; |细计|7; 小计||7; 总计||1246.5");

  const auto stop_at_once = [](LoadStage stage, int) { return stage == LoadStage::kRecord ? kStopLoading : 0; };
  OpenQueryToGrid(query, grid_, {.mode = kLoadClearsRows, .progress = stop_at_once});
  // The record at which loading stops is kept and its open subtotals are closed, but no grand
  // total appears, as it would pass for complete.
  EXPECT_EQ(GridText(grid_), "A|x|5; |细计|5; 小计||5");
}

TEST_P(GridLoading, TakesTheUsersChoiceOfItems) {
  OpenQueryToGrid("SELECT 客户, 年份 FROM T", grid_);
  ExpectForm<TfSetColum>([](TfSetColum& dialog) {
    auto& fields = Find<TCheckListBox>(dialog, "lstField");
    fields.SetItemIndex(2);
    Press(fields, "Space");
    Click(dialog, "SpeedButton3");
    Click(dialog, "SpeedButton3");
    fields.SetItemIndex(0);
    Click(dialog, "SpeedButton1");
    auto& totals = Find<TCheckListBox>(dialog, "lstTotal");
    EXPECT_EQ(totals.Items().CommaText(), "年份,金额");
    // 年份 is numeric too and so is offered for totals; ticking just 金额 shows that the choice is
    // respected.
    totals.SetChecked(1, true);
    Click(dialog, "chkSumAll");
    KeepPicture(dialog, "report_items");
    Click(dialog, "BitBtn1");
  });
  ASSERT_TRUE(SetupReportItems("T", grid_));
  EXPECT_EQ(grid_.GetSQLDATA(), "客户,金额,年份");
  EXPECT_EQ(grid_.GetGroupCol() + " " + grid_.TagStr1(), "客户 金额");
  EXPECT_TRUE(grid_.Total() && grid_.ColumnByHeader("金额")->Total() && !grid_.ColumnByHeader("年份")->Total());
  EXPECT_EQ(grid_.ColumnByHeader("金额")->DataType(), cdCurrency);

  QString shown = "客户";
  ExpectMessage("取数据失败");
  EXPECT_FALSE(ChooseGridColumns("无", shown));
  // The caller's text must survive a failed query unchanged.
  EXPECT_EQ(shown, "客户");
}

}  // namespace
}  // namespace pelmora
