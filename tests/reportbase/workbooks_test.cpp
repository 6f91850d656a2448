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
    Click(wizard, "BitBtn1");
    return Find<TMemo>(wizard, "meoHints").Text();
  }
  static Owned<TfrmImportData> OrdersWizard() {
    auto wizard = TfrmImportData::CreateForTable("ORDERS", "单号");
    wizard->Show();
    return wizard;
  }
  QString Orders() { return Rows("SELECT 单号, 数量 FROM ORDERS ORDER BY 单号"); }
};
ON_BOTH_ENGINES(Workbooks);

TEST_P(Workbooks, AReportIsExportedWithItsKindsOfValue) {
  Run("UPDATE ORDERS SET 客户='007' WHERE 单号='A2'");
  auto& report = OpenReport<TTrialReport>();
  report.RefreshData();
  ExpectFileDialog({HomePath("orders.xlsx")}, 2);
  Click(report, "aExportSys");
  EXPECT_THAT(SheetText(HomePath("orders.xlsx")).toStdString(), testing::StartsWith("客户|单号|数量|已交; 007|A2|"));
  EXPECT_TRUE(ReadFirstSheet(HomePath("orders.xlsx")).At(2, 2).IsNumber());

  ExpectFileDialog({"/proc/orders.xlsx"}, 2);
  ExpectMessage("无法保存文件 /proc/orders.xlsx: ");
  Click(report, "aExportSys");

  // A path typed into the save box makes no folders.
  ExpectFileDialog({HomePath("book.xlsx/tmp/orders.xlsx")}, 2);
  ExpectMessage("无法保存文件 " + HomePath("book.xlsx/tmp/orders.xlsx") + ": 文件夹 " + HomePath("book.xlsx/tmp") +
                " 不存在");
  Click(report, "aExportSys");
  EXPECT_FALSE(QFileInfo::exists(HomePath("book.xlsx")));
}

TEST_P(Workbooks, AListIsExportedWithTheExportRightAlone) {
  const struct {
    ListRight right;
    bool exports;
  } cases[] = {{ListRight::kPrint, false}, {ListRight::kBrowse, false}, {ListRight::kExport, true}};
  for (const auto& c : cases) {
    SignInAs("张三", {{600, int(ListRight::kBrowse) | int(c.right)}});
    TTrialList& list = OpenReport<TTrialList>();
    EXPECT_EQ(Find<TAction>(list, "aExportSys").Enabled(), c.exports) << int(c.right);
    list.Free();
  }
}

TEST_P(Workbooks, ImportSkipsOrReplacesByKeyAndGoesOnAfterABadRow) {
  const QString file = WorkbookOf("单号|数量|颜色; A1|7|红; |1|; B1|many|; B'2|2.5|; B'2|3|");
  const auto wizard = OrdersWizard();
  ExpectMessage("有列项被忽略了", mrYes);
  const QString log = Import(*wizard, file);
  EXPECT_EQ(Orders(), "A1|10; A2|0; A3|5; A4|100; B'2|2.5");
  for (const char* line :
       {"颜色 列将被忽略", "已经存在, 第2行", "主键为空值,第3", "导入第 4 行失败", "共计资料行数 5,导入行数 1"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  KeepPicture(*wizard, "import_wizard");

  wizard->radioReplaceOld->SetChecked(true);
  ExpectMessage("有列项被忽略了", mrYes);
  Import(*wizard, file);
  EXPECT_EQ(Orders(), "A1|7; A2|0; A3|5; A4|100; B'2|3");
}

TEST_P(Workbooks, OldDataGoesOnlyWithConsentAndForNewData) {
  const QString before = Orders();
  const auto wizard = OrdersWizard();
  wizard->chkClearOld->SetChecked(true);
  WriteFile(HomePath("text.xls"), "单号\nB1");
  ExpectMessage("Excel");
  Import(*wizard, HomePath("text.xls"));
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
  const auto import = [&](const QString& rows) {
    QString log;
    ExpectForm("TfrmImportData", [&](TForm& wizard) {
      const AnyMessages refusals;
      log = Import(wizard, WorkbookOf("单号|客户|物料编号|数量; " + rows));
      wizard.Close();
    });
    Click(slip, "aImportData");
    return log;
  };
  const Sql stored = "SELECT h.单号, 客户, 物料编号 FROM TRIALB h JOIN TRIALB_ITEM i ON i.单号=h.单号 ORDER BY ID";

  EXPECT_TRUE(import("A|甲|M1|1; A|乙|M2|1; ||M3|1; B|丙|M4|1").contains("导入2笔数据"));
  EXPECT_EQ(Rows(stored), "A|甲|M1; A|甲|M2; A|甲|M3; B|丙|M4");
  EXPECT_TRUE(import("C|丁|M5|1; A|甲|M6|1; D|戊|M7|1").contains("导入1笔数据"));
  EXPECT_EQ(Rows(stored), "A|甲|M1; A|甲|M2; A|甲|M3; B|丙|M4; C|丁|M5");
}

}  // namespace
}  // namespace pelmora
