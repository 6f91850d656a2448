/*
 * Tries the report and document-list bases from the outside, through the trial forms on the ORDERS
 * table. A test writes settings, rights or limits, opens a form, works it by clicks and keys, and
 * compares the order numbers, status panes or exported text that come out. Settings are changed
 * before a form is opened or between two openings, since opening is when the tests expect them to
 * be taken up. Answers to dialogs are registered ahead of the action that raises them.
 * DocumentList and SlowQuery run on both engines, Report on SQLite.
 */
#include <QThread>

#include "frame/grids/column_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "reportbase/orders_fixture.h"

namespace pelmora {
namespace {

class DocumentList : public OrdersTest {};
ON_BOTH_ENGINES(DocumentList);

// The condition 1=0 OR 1=1 holds for every row. Joined to the limits without brackets of its own,
// its OR would let A3 through as well.
TEST_P(DocumentList, NoConditionLiftsTheUsersLimits) {
  Run("INSERT INTO DJ_NAME_TABLEB(CLASSNAME,Tag) VALUES('TTrialOrder',601)");
  Run("INSERT INTO CFGOQXB(OWNER,Tag,OFFSET,DESSTR) VALUES('张三','601','UR','王五')");
  SignInAs("张三", {{600, 1}, {601, int(Right::kEntry)}});
  auto& list = OpenReport<TTrialList>("1=0 OR 1=1");
  EXPECT_EQ(Numbers(list), "A1; A2; A4");
  EXPECT_EQ(list.Grid1->FindColumn("单价"), -1);
  // TTrialOrder, the class this list opens, was given tag 601 above. The entry right held there
  // allows adding but not editing.
  EXPECT_TRUE(Find<TAction>(list, "aAdd").Enabled());
  EXPECT_FALSE(Find<TAction>(list, "aEdit").Enabled());
  // Put between brackets this would read (1=1) OR (1=1), with the OR outside them, so it has to be
  // refused and not run.
  EXPECT_THROW(OpenReport<TTrialList>("1=1) OR (1=1"), Exception);
  // The blanks push the OR 9000 characters to the right. A condition of that length must still
  // stay under the limits.
  EXPECT_EQ(Numbers(OpenReport<TTrialList>(Sql("1=1" + QString(9000, u' ') + "OR 1=1"))), "A1; A2; A4");
  CloseAndFree(list);

  // Further limits may only take rows away: the setting drops A4, and the user's own row for tag
  // 600 then drops A1 too.
  HostSettings->Slots().ScopeLimits.SetValue("600D", "7");
  EXPECT_EQ(Numbers(OpenReport<TTrialList>("1=0 OR 1=1")), "A1; A2");
  Run("INSERT INTO CFGOQXB(OWNER,Tag,OFFSET,DESSTR) VALUES('张三','600','D','7')");
  EXPECT_EQ(Numbers(OpenReport<TTrialList>("1=0 OR 1=1")), "A2");
}

// The filter is judged by running it: the clause that the form returns is put behind a SELECT on
// SPLBB, and the class names that come back are compared.
TEST_P(DocumentList, ClassesComeFromTheDocumentsPropertiesAndTheUsersScope) {
  Run("DELETE FROM SPLBB");
  // The numbers make a tree by their beginnings: 001001 and 001002 lie under 001, while 002 stands
  // apart.
  Run("INSERT INTO SPLBB(类别名称,类别编号) VALUES('五金','001'),('螺钉','001001'),('垫片','001002'),('塑料','002')");
  const auto classes = [&] {
    auto& list = OpenReport<TTrialList>();
    const Sql filter = list.GetCategoryFilter(" WHERE ");
    // Frees the list so that the next call opens a new one, which has to take up the properties
    // file or limit changed in between.
    CloseAndFree(list);
    return Rows("SELECT 类别 FROM (SELECT 类别名称 AS 类别,类别编号 FROM SPLBB) t" + filter + " ORDER BY 类别编号");
  };
  EXPECT_EQ(classes(), "五金; 螺钉; 垫片; 塑料");
  // Naming 五金 admits its number and those beneath it, so 001, 001001 and 001002 pass and 002 does
  // not.
  WriteTextFile(HomePath("cfg/TrialOrder.at2"), "[ATT]\r\nchklstWLLB@list=五金\r\n", TextEncoding::kGbk);
  EXPECT_EQ(classes(), "五金; 螺钉; 垫片");
  // The two sources are intersected: the limit names 螺钉 and 塑料, but 塑料 lies outside the 五金 branch
  // that the document's properties allow.
  HostSettings->Slots().ScopeLimits.SetValue("4W", "螺钉,塑料");
  EXPECT_EQ(classes(), "螺钉");
}

class Report : public OrdersTest {
 protected:
  // Reads the number back from the caption, where TTrialOrder::OpenBill puts it. The word none
  // tells that no order form is open.
  static QString OpenedOrder() {
    const TForm* order = FindOpenFormByClass(TTrialOrder::Class());
    return order ? order->Caption() : "none";
  }
};
ON_SQLITE(Report);

TEST_P(Report, AListOpensTheDocumentOfADataRowOnly) {
  auto& list = OpenReport<TTrialList>("1=1");
  list.Grid1->SetTotal(true);
  list.Grid1->ColumnByHeader("数量")->SetTotal(true);
  list.RefreshData();
  ASSERT_EQ(Numbers(list), "A1; A2; A3; A4; 合计");
  // Row 5 is the total and row 0 the header. Neither stands for an order, so neither click may
  // open one.
  DoubleClickCell(*list.Grid1, "客户", 5);
  DoubleClickCell(*list.Grid1, "单号", 0);
  EXPECT_EQ(OpenedOrder(), "none");
  // The column clicked makes no difference in a list: a click on 客户 still opens the order by the
  // 单号 of its row.
  DoubleClickCell(*list.Grid1, "客户", 2);
  EXPECT_EQ(OpenedOrder(), list.Grid1->GetValueCell("单号", 2));
}

TEST_P(Report, ADoubleClickOpensWhatTheCellNames) {
  RegisterFormClass(TTrialOrder::Class());
  RegisterFormClass(TTrialEditor::Class());
  RegisterContextClass("TTrialEditor", "客户", "9", kRecordEditorType);
  auto& report = OpenReport<TTrialReport>("单号='A2'");
  report.Grid1->SetTagStr2("单号,1TTrialOrder");
  // 数量 is tied to no class, so this click comes before the editor is expected.
  DoubleClickCell(*report.Grid1, "数量", 1);
  // The editor must open on the value of the clicked cell, 华南, and not on the number of the order.
  ExpectForm<TTrialEditor>([](TTrialEditor& editor) {
    EXPECT_EQ(BoundTextOf(Find<TControl>(editor, "edtNumber")), "华南");
    editor.Close();
  });
  DoubleClickCell(*report.Grid1, "客户", 1);
  DoubleClickCell(*report.Grid1, "单号", 1);
  EXPECT_EQ(OpenedOrder(), "A2");
}

TEST_P(Report, ColumnsWithoutATableAreSetUpInPlaceAndExported) {
  auto& report = OpenReport<TTrialReport>("客户 LIKE '华%'");
  // Indexes follow the query's columns 客户, 单号, 数量, 已交. Unchecking field 3 therefore hides 已交,
  // while total 0 is 数量, the first of the two numeric columns.
  ExpectForm<TfSetColum>([](TfSetColum& dialog) {
    auto& totals = Find<TCheckListBox>(dialog, "lstTotal");
    EXPECT_EQ(totals.Items().CommaText(), "数量,已交");
    totals.SetChecked(0, true);
    Find<TCheckListBox>(dialog, "lstField").SetChecked(3, false);
    Find<TListBox>(dialog, "lstGroup").Items().Add("客户");
    dialog.chkSumAll->SetChecked(true);
    Click(dialog, "BitBtn1");
  });
  Press(report, "F2");
  KeepPicture(report, "report_totals");
  ExpectFileDialog({HomePath("out.csv")});
  Click(report, "aExportSys");
  // 华东 has A1 with 10 and A4 with 100, so its subtotal is 110; 华南 adds A2 with 0, and the grand
  // total stays 110. 已交 is missing because it was unchecked.
  EXPECT_EQ(SplitLines(ReadTextFile(HomePath("out.csv"), TextEncoding::kGbk)).join("; "),
            "客户,单号,数量; 华东,A1,10; 华东,A4,100; 小计,,110; 华南,A2,0; 小计,,0; 合计,,110");
}

// Both ways out offer the report's title and today's date, in the documents folder or the one last saved to.
TEST_P(Report, ItsGridsCtrlSOffersTheNameThatItsExportDoes) {
  auto& report = OpenReport<TTrialReport>("1=1");
  // No file is chosen here; the path that the dialog was offered is all that is wanted.
  ExpectFileDialog({});
  Click(report, "aExportSys");
  const QString offered = LastFileRequest().path;
  EXPECT_TRUE(QDir::isAbsolutePath(offered) &&
              offered.endsWith(u'/' + report.Title->Caption() + u' ' + DateToStr(Today())))
      << qPrintable(offered);
  report.Grid1->SetFocus();
  ExpectFileDialog({HomePath("grid.csv")});
  Press(*report.Grid1, "Ctrl+S");
  // The two offers agree in folder, title and date, and differ in the extension that the grid
  // adds.
  EXPECT_EQ(LastFileRequest().path, offered + ".csv");
  EXPECT_EQ(Application().StatusText(), "已保存到 " + HomePath("grid.csv"));
}

// As a factory changes system.ini while the program runs.
TEST_P(Report, ShowsNumbersAsSystemIniSaysWhenItOpens) {
  // Opens a new report for each reading and frees it again, because a report left open would not
  // show what opening does.
  const auto price = [&] {
    auto& report = OpenReport<TTrialReport>();
    report.LoadQuery("SELECT 单号,单价 FROM ORDERS WHERE 单号='A1'");
    const QString shown = report.Grid1->GetCells(report.Grid1->FindColumn("单价"), 1);
    CloseAndFree(report);
    return shown;
  };
  EXPECT_EQ(price(), "1.5");
  // The file is changed through an IniFile of its own, so settings that the program had read
  // earlier and kept would still give the old number.
  IniFile edited(HomePath("system.ini"));
  edited.WriteString("display", "DEC", "0");
  edited.Save();
  // With no decimals 1.5 is rounded to 2, not cut to 1.
  EXPECT_EQ(price(), "2");
  // Quantities and prices padded to their decimals.
  edited.WriteString("display", "DEC", "3");
  edited.WriteString("display", "WIDEZERO", "1");
  edited.Save();
  EXPECT_EQ(price(), "1.500");
}

TEST_P(Report, OneWithAQueryOfItsOwnNeitherShowsNorExportsAPrice) {
  // Sixteen bits of rights to tag 600 are set and the price still stays hidden, so no right among
  // them may uncover it.
  SignInAs("张三", {{600, 0xFFFF}});
  auto& report = OpenReport<TTrialReport>();
  report.LoadQuery("SELECT 单号,单价,数量 FROM ORDERS WHERE 单号<'A3' ORDER BY 单号");
  EXPECT_EQ(report.Grid1->FindColumn("单价"), -1);
  ExpectFileDialog({HomePath("out.csv")});
  Click(report, "aExportSys");
  // The export has to follow the grid and not the query, which does select 单价.
  EXPECT_EQ(SplitLines(ReadTextFile(HomePath("out.csv"), TextEncoding::kGbk)).join("; "), "单号,数量; A1,10; A2,0");
}

TEST_P(Report, RowsAreColouredByComparingTwoColumns) {
  auto& report = OpenReport<TTrialReport>("1=1");
  report.Grid1->SetTagStr2("数量:已交");
  // The report sorts by 客户, which puts O'Brien's A3 first. The colours below go by this order of
  // rows, not by order number.
  ASSERT_EQ(Numbers(report), "A3; A1; A4; A2");
  const TColor expected[] = {clBlue, clBlack, clBlack, clRed};
  for (int row = 1; row <= 4; ++row) {
    // Starting from clNone shows up a handler that leaves the ink unset, even on the rows expected
    // in black.
    TColor ground = clNone, ink = clNone;
    report.Grid1->OnGetCellColor(report.Grid1, 0, row, ground, ink);
    EXPECT_EQ(ink, expected[row - 1]) << row;
  }
}

TEST_P(Report, EachUserMayKeepALayoutOfTheirOwn) {
  // Returns the width found on opening, then leaves a new one behind that is stored as the list
  // closes.
  const auto reopen_with_width = [&](int width) {
    auto& list = OpenReport<TTrialList>("1=1");
    const int before = list.Grid1->GetColWidths(0);
    list.Grid1->SetColWidths(0, width);
    CloseAndFree(list);
    return before;
  };
  reopen_with_width(111);
  HostSysIni->WriteInteger("system", "biaoallsave", 1);
  HostSysIni->Save();
  // The first opening after the switch still finds the shared 111 and stores 222 for this user.
  // The next finds 222, while 张三, who has no layout yet, gets 111 and not 222.
  EXPECT_EQ(reopen_with_width(222), 111);
  EXPECT_EQ(reopen_with_width(222), 222);
  SignInAs("张三", {{600, 1}});
  EXPECT_EQ(reopen_with_width(333), 111);
}

TEST_P(Report, ItsPropertiesDecideWhatHappensOnOpening) {
  const auto tick_auto_data = [](TForm& list, const char* button) {
    // The popup's steps are registered first; the double click on the panel then opens it and sets
    // them going.
    ExpectForm("TfrmPopForm", [&](TForm& popup) {
      ExpectSoundLayout(popup);
      Click(list, "chkattrAutoData");
      Click(list, button);
    });
    DoubleClickAt(Find<TControl>(list, "palXXX"), {1, 1});
  };
  auto& first = OpenReport<TTrialList>();
  EXPECT_EQ(Numbers(first), "");
  const QString headers = first.Grid1->GetRows(0).Lines().join(u',');
  EXPECT_TRUE(headers.startsWith("单号,日期,客户")) << headers.toStdString();
  // The tick is set and cancelled, then set and saved. Had the cancelled tick been kept, the
  // second click would clear it, and the next list would open empty instead of with A2; A3; A4.
  tick_auto_data(first, "btnattrCancel");
  tick_auto_data(first, "btnAttr");
  CloseAndFree(first);
  auto& second = OpenReport<TTrialList>();
  EXPECT_EQ(Numbers(second), "A2; A3; A4");
  CloseAndFree(second);

  // The host's setting outweighs the tick saved with the list: no query runs on opening, and the
  // query panel is shown instead.
  HostSettings->SetValue("AUTOREPORTDATA", "1");
  auto& third = OpenReport<TTrialList>();
  EXPECT_FALSE(third.HasDataRows());
  EXPECT_TRUE(third.grpQuery->Visible());
}

TEST_P(Report, NeverQueriesWithoutARightToItsTag) {
  SignInAs("张三");
  EXPECT_TRUE(OpenReport<TTrialReport>("1=1").HasDataRows());
  EXPECT_FALSE(static_cast<TTrialList*>(OpenSingleForm(TTrialList::Class()))->HasDataRows());
}

TEST_P(Report, TheRowCountFollowsRowsTakenOutByHand) {
  auto& list = OpenReport<TTrialList>("1=1");
  const QString before = Pane(list, "stsDisp1");
  list.Grid1->SetFocus();
  Press(*list.Grid1, "Ctrl+Delete");
  // The pane reads like 总行数:4. The part behind the colon is the count, and removing one row must
  // bring it to 3.
  EXPECT_EQ(Pane(list, "stsDisp1"), QString("总行数:%1").arg(before.section(u':', 1).toInt() - 1)) << before;
}

// Freezing the columns up to 客户 with Shift on its header moves no column's place.
TEST_P(Report, ThePositionCountsTheColumnsFromTheLeftEdge) {
  auto& list = OpenReport<TTrialList>("1=1");
  TkvGrid& grid = *list.Grid1;
  grid.SetFocus();
  // Places count from 1, column before row. 数量 is the fourth column and 制单 the seventh, and the
  // three frozen columns must not be subtracted.
  const std::pair<const char*, const char*> places[] = {{"数量", "4,2"}, {"制单", "7,2"}};
  for (const bool frozen : {false, true}) {
    if (frozen) ClickAt(grid, grid.CellRect(grid.FindColumn("客户"), 0).center(), {ssShift});
    ASSERT_EQ(grid.FixedCols(), frozen ? 3 : 0);
    for (const auto& [header, place] : places) {
      grid.FocusCell(grid.FindColumn(header), 2);
      EXPECT_EQ(Pane(list, "stsDisp2"), place) << header << (frozen ? " frozen" : "");
    }
  }
}

TEST_P(Report, AnEmptyResultShowsNoPosition) {
  auto& list = OpenReport<TTrialList>("1=1");
  TkvGrid& grid = *list.Grid1;
  grid.SetFocus();
  grid.FocusCell(grid.FindColumn("数量"), 2);
  ASSERT_EQ(Pane(list, "stsDisp2"), "4,2");
  Type(list, "edtCustomer", "nobody\n");
  // The position has to be emptied along with the rows, or 4,2 would go on pointing into a result
  // that is gone.
  EXPECT_EQ(Pane(list, "stsDisp1") + "|" + Pane(list, "stsDisp2"), "总行数:0|");
  Type(list, "edtCustomer", "华东\n");
  // One row is right for 华东: the panel's dates cover March, which leaves out A1 of February and
  // keeps A4. The position starts again at the first cell.
  EXPECT_EQ(Pane(list, "stsDisp1") + "|" + Pane(list, "stsDisp2"), "总行数:1|1,1");
}

class SlowQuery : public OrdersTest {};
ON_BOTH_ENGINES(SlowQuery);

TEST_P(SlowQuery, StopsOnRequestAndKeepsTheRowsRead) {
  auto& list = OpenReport<TTrialList>();
  const std::function<void()> ways_to_stop[] = {[&] { Click(list, "btnStop"); }, [&] { Press(list, "Esc"); }};
  for (const auto& stop : ways_to_stop) {
    // The wait at row 1 makes the query slow, and row 2 then acts as an impatient user would while
    // rows are still being read.
    list.Grid1->OnDataGet = [&](TObject*, DataSet&, int row) {
      if (row == 1) QThread::msleep(120);
      if (row != 2) return;
      // F5 and F2 pressed in the middle of a query must not disturb it; the stop that follows
      // still has to find it running.
      Press(list, "F5, F2");
      KeepPicture(list, "slow_query");
      stop();
    };
    Press(list, "F5");
    // Esc is one of the two ways to stop, and here it may end the query but not close the list.
    ASSERT_FALSE(list.IsReleased());
    // Left alone the query gives A2; A3; A4. Stopped at row 2, it keeps the two rows already read.
    EXPECT_EQ(Numbers(list), "A2; A3");
    EXPECT_EQ(Pane(list, "stsDisp1"), "总行数:2");
    EXPECT_THAT(Pane(list, "stsFilter").toStdString(), testing::HasSubstr("已停止"));
    EXPECT_FALSE(Find<TControl>(list, "btnStop").Visible());
    EXPECT_TRUE(list.For1->Focused());
  }
}

TEST_P(SlowQuery, ShowsItsWindowWhenItRunsOnOpening) {
  // The form is made ahead of OpenReport so that the tick and the handler are in place when it
  // opens and queries at once.
  auto& list = *Application().CreateForm<TTrialList>();
  Find<TCustomCheckBox>(list, "chkattrAutoData").SetChecked(true);
  list.Grid1->OnDataGet = [&](TObject*, DataSet&, int row) {
    row == 1 ? QThread::msleep(120) : Click(list, "btnStop");
  };
  EXPECT_EQ(Numbers(OpenReport<TTrialList>()), "A2; A3");
}

TEST_P(SlowQuery, CanBeClosedWhileTheDatabaseIsStillWorking) {
  const Weak report = &OpenReport<TTrialReport>();
  QString endless = "SELECT SUM(t0.数量) FROM ORDERS t0";
  // Quantities are never negative here, so each join condition holds and nothing is filtered out.
  // Twenty copies of four rows give 4^20, about 1.1 million million, combinations, which cannot
  // finish within a test.
  for (int i = 1; i < 20; ++i) endless += QString(" JOIN ORDERS t%1 ON t%1.数量+t%2.数量>=0").arg(i).arg(i - 1);
  // The request to close is already waiting when the query starts, and a second one must do no
  // harm.
  report->PostClose();
  report->PostClose();
  // False tells that the query was broken off. The form outlives the call and goes when messages
  // are next processed, as the weak pointer then shows.
  EXPECT_FALSE(report->LoadQuery(Sql(endless)));
  Application().ProcessMessages();
  EXPECT_EQ(report.get(), nullptr);
  // The abandoned query must not block the database for the next report.
  EXPECT_TRUE(OpenReport<TTrialReport>("1=1").HasDataRows());
}

}  // namespace
}  // namespace pelmora
