// Export to Excel, and the import wizard.
#include "support/workbooks.h"

#include "docbase/trial_slip.h"
#include "reportbase/import_wizard.h"
#include "reportbase/orders_fixture.h"

namespace pelmora {
namespace {

class Workbooks : public OrdersTest {
 protected:
  /// Answers the wizard's log.
  static QString Import(TForm& wizard, const QString& file) {
    Find<TEdit>(wizard, "edtFileName").SetText(file);
    // The log is read right after the click, so the import has to be finished by the time Click
    // returns.
    Click(wizard, "BitBtn1");
    return Find<TMemo>(wizard, "meoHints").Text();
  }
  static Owned<TfrmImportData> OrdersWizard() {
    // The second argument is the key column, by which a row counts as already present.
    auto wizard = TfrmImportData::CreateForTable("ORDERS", "单号");
    wizard->Show();
    return wizard;
  }
  QString Orders() { return Rows("SELECT 单号, 数量 FROM ORDERS ORDER BY 单号"); }

  /// Rows of 单号|客户|物料编号|数量 through the slip's own import; answers the log.
  static QString ImportSlips(TfdTrialSlip& slip, const QString& rows) {
    QString log;
    // The wizard is worked while the click on aImportData below is still running. The log can
    // therefore be held by reference and is filled when that click returns.
    ExpectForm("TfrmImportData", [&](TForm& wizard) {
      const AnyMessages refusals;
      log = Import(wizard, WorkbookOf("单号|客户|物料编号|数量; " + rows));
      wizard.Close();
    });
    Click(slip, "aImportData");
    return log;
  }
  static constexpr char kStoredSlips[] =
      "SELECT h.单号, 客户, 物料编号 FROM TRIALB h JOIN TRIALB_ITEM i ON i.单号=h.单号 ORDER BY ID";
};
ON_BOTH_ENGINES(Workbooks);

TEST_P(Workbooks, AReportIsExportedWithItsKindsOfValue) {
  // 007 must reach the sheet as text with its zeros, whereas the quantity in the third column must
  // be a real number.
  Run("UPDATE ORDERS SET 客户='007' WHERE 单号='A2'");
  auto& report = OpenReport<TTrialReport>();
  report.RefreshData();
  ExpectFileDialog({HomePath("orders.xlsx")}, 2);
  Click(report, "aExportSys");
  EXPECT_THAT(SheetText(HomePath("orders.xlsx")).toStdString(), testing::StartsWith("客户|单号|数量|已交; 007|A2|"));
  EXPECT_TRUE(ReadFirstSheet(HomePath("orders.xlsx")).At(2, 2).IsNumber());

  // On Linux no file can be created in /proc, so saving fails there whatever the user may do
  // elsewhere.
  ExpectFileDialog({"/proc/orders.xlsx"}, 2);
  ExpectMessage("无法保存文件 /proc/orders.xlsx: ");
  Click(report, "aExportSys");

  // A path typed into the save box makes no folders.
  ExpectFileDialog({HomePath("book.xlsx/tmp/orders.xlsx")}, 2);
  ExpectMessage("无法保存文件 " + HomePath("book.xlsx/tmp/orders.xlsx") + ": 文件夹 " + HomePath("book.xlsx/tmp") +
                " 不存在");
  Click(report, "aExportSys");
  // Had the missing folders been made on the way, book.xlsx would now exist as a folder.
  EXPECT_FALSE(QFileInfo::exists(HomePath("book.xlsx")));
}

TEST_P(Workbooks, AListIsExportedWithTheExportRightAlone) {
  const struct {
    ListRight right;
    bool exports;
  } cases[] = {{ListRight::kPrint, false}, {ListRight::kBrowse, false}, {ListRight::kExport, true}};
  for (const auto& c : cases) {
    // Browsing is granted in each case and one right added to it, so the outcome depends on the
    // added right alone.
    SignInAs("张三", {{600, int(ListRight::kBrowse) | int(c.right)}});
    TTrialList& list = OpenReport<TTrialList>();
    EXPECT_EQ(Find<TAction>(list, "aExportSys").Enabled(), c.exports) << int(c.right);
    // The next user needs a list opened under their own rights, so this one is freed first.
    list.Free();
  }
}

TEST_P(Workbooks, ImportSkipsOrReplacesByKeyAndGoesOnAfterABadRow) {
  // Log lines count the heading as row 1, which puts A1 on row 2 and the row without a key on row
  // 3. 颜色 is no column of ORDERS, and many is no number, so row 4 fails.
  const QString file = WorkbookOf("单号|数量|颜色; A1|7|红; |1|; B1|many|; B'2|2.5|; B'2|3|");
  const auto wizard = OrdersWizard();
  ExpectMessage("有列项被忽略了", mrYes);
  const QString log = Import(*wizard, file);
  // Present keys are skipped, including one that came in by this same file: A1 keeps 10 and the
  // second B'2 does not touch 2.5. One row of five is stored.
  EXPECT_EQ(Orders(), "A1|10; A2|0; A3|5; A4|100; B'2|2.5");
  for (const char* line :
       {"颜色 列将被忽略", "已经存在, 第2行", "主键为空值,第3", "导入第 4 行失败", "共计资料行数 5,导入行数 1"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  KeepPicture(*wizard, "import_wizard");

  wizard->radioReplaceOld->SetChecked(true);
  ExpectMessage("有列项被忽略了", mrYes);
  Import(*wizard, file);
  // When replacing, the later row wins: A1 takes 7, and B'2 ends at 3.
  EXPECT_EQ(Orders(), "A1|7; A2|0; A3|5; A4|100; B'2|3");
}

TEST_P(Workbooks, ACellHoldingAnErrorValueFailsItsRow) {
  const auto wizard = OrdersWizard();
  // An error value counts with blanks around it as well, as in C3. #NA lacks the slash and is
  // ordinary text, so C4 is stored.
  const QString log = Import(*wizard, WorkbookOf("单号|数量|客户; C1|#N/A|甲; C2|2|#REF!; C3|3| #DIV/0! ; C4|4|#NA"));
  EXPECT_EQ(Rows("SELECT 单号, 数量, 客户 FROM ORDERS WHERE 单号 LIKE 'C%'"), "C4|4|#NA");
  for (const char* line : {"导入第 2 行失败,提示:字段 数量: 单元格中是错误值 #N/A",
                           "导入第 3 行失败,提示:字段 客户: 单元格中是错误值 #REF!",
                           "导入第 4 行失败,提示:字段 客户: 单元格中是错误值 #DIV/0!", "共计资料行数 4,导入行数 1"}) {
    EXPECT_TRUE(log.contains(line)) << line << "\n" << log;
  }
}

TEST_P(Workbooks, OldDataGoesOnlyWithConsentAndForNewData) {
  const QString before = Orders();
  const auto wizard = OrdersWizard();
  wizard->chkClearOld->SetChecked(true);
  // Plain text under an Excel name cannot be read. The import has to fail on it before it asks
  // about, or touches, the old rows.
  WriteFile(HomePath("text.xls"), "单号\nB1");
  ExpectMessage("Excel");
  Import(*wizard, HomePath("text.xls"));
  // Old rows stay in both cases: in the first consent is refused, in the second it is given but
  // many is no number, so there is no new row to take their place.
  for (const auto& [rows, answer] : {std::pair{"单号|数量; B1|1", mrNo}, {"单号|数量; B1|many", mrYes}}) {
    ExpectMessage("确实要清除吗", answer);
    Import(*wizard, WorkbookOf(rows));
    EXPECT_EQ(Orders(), before) << rows;
  }
  ExpectMessage("确实要清除吗", mrYes);
  Import(*wizard, WorkbookOf("单号|数量; B1|1"));
  EXPECT_EQ(Orders(), "B1|1");
}

TEST_P(Workbooks, RowsBecomeDocumentsUntilOneIsRefused) {
  TfdTrialSlip::Install(Db());
  auto& slip = OpenDocument<TfdTrialSlip>();
  // A row without a number carries on the slip above it, as does one that repeats the number. Four
  // rows thus make two slips, A with three lines and B with one.
  EXPECT_TRUE(ImportSlips(slip, "A|甲|M1|1; A|乙|M2|1; ||M3|1; B|丙|M4|1").contains("导入2笔数据"));
  EXPECT_EQ(Rows(kStoredSlips), "A|甲|M1; A|甲|M2; A|甲|M3; B|丙|M4");
  // C is stored before A is met, which already exists and is refused. The import ends there, so D
  // is never reached although nothing is wrong with it.
  EXPECT_TRUE(ImportSlips(slip, "C|丁|M5|1; A|甲|M6|1; D|戊|M7|1").contains("导入1笔数据"));
  EXPECT_EQ(Rows(kStoredSlips), "A|甲|M1; A|甲|M2; A|甲|M3; B|丙|M4; C|丁|M5");
}

TEST_P(Workbooks, AnErrorValueFailsItsLineAndInTheHeadStopsTheImport) {
  TfdTrialSlip::Install(Db());
  auto& slip = OpenDocument<TfdTrialSlip>();
  // The first row of E is sound and opens the slip. The faults on rows 3 and 4 then cost their own
  // lines, and M10 on row 5 is still stored.
  QString log = ImportSlips(slip, "E|己|M8|1; E||#REF!|1; E||M9|#N/A; E||M10|2");
  for (const char* line :
       {"导入第 3 行失败,提示:单元格中是错误值 #REF!", "导入第 4 行失败,提示:单元格中是错误值 #N/A"}) {
    EXPECT_TRUE(log.contains(line)) << line << "\n" << log;
  }
  EXPECT_EQ(Rows(kStoredSlips), "E|己|M8; E|己|M10");
  // Here the error stands in the first row of the slip. The import stops, and no head without
  // lines may be left in TRIALB.
  log = ImportSlips(slip, "F|庚|M11|#VALUE!");
  EXPECT_TRUE(log.contains("单据 F 的 数量 有误,导入中止: 单元格中是错误值 #VALUE!")) << log;
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM TRIALB WHERE 单号='F'"), "0");
}

}  // namespace
}  // namespace pelmora
