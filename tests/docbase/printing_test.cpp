/*
 * Prints, previews, faxes and saves trial slips, then compares the pages and the file requests
 * with the print count kept in the database. Most tests follow one path: a slip is stored, an
 * action is clicked, and a queued file dialog stands for the printer, with an empty answer
 * cancelling the job. A print that goes through raises the count by one, and a cancelled or
 * refused one leaves it alone. Work inside a window is done in a handler registered before the
 * click that opens the window. The last two tests need no slip and check the helpers that delete
 * and list exported files.
 */
#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "docbase/trial_slip_test.h"
#include "frame/printing/print_preview.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

// The standard format is laid down in the constructor, so it exists before a test opens its first
// slip.
class DocumentPrinting : public TrialSlipTest {
 protected:
  DocumentPrinting() { LayStandardFormat(); }

  // The job ends in a file dialog. An answer completes the print, and an empty list cancels it.
  static void Print(TfdTrialSlip& slip, bool cancels = false) {
    ExpectFileDialog(cancels ? QStringList() : QStringList{HomePath("slip.pdf")});
    Click(slip, "aPrint");
  }
  // COALESCE shows a slip that was never printed as 0, and the order by number keeps the joined
  // result stable.
  QString Counts() { return Rows("SELECT COALESCE(打印次数,0) FROM TRIALB ORDER BY 单号"); }
};

TEST_P(DocumentPrinting, TheStandardFormatFollowsTheFormOverSeveralPages) {
  QStringList lines;
  // Each line costs 2 times 1.5, which is 3, so the 45 lines add up to 135, and they are enough to
  // run onto a second page.
  for (int line = 1; line <= 45; ++line) lines += QString("M%1|2|1.5").arg(line);
  TfdTrialSlip& slip = StoredSlip(lines.join("; "));
  ExpectForm<TprtPreview>([&](TprtPreview& window) {
    KeepPicture(window, "slip_preview");
    const PreparedReport& report = *window.frPreview1->Report();
    ASSERT_EQ(report.PageCount(), 2);
    // The texts of both pages are joined. What belongs to each page must then occur twice; the
    // last line, the total and the signature field occur once.
    const QString text = report.PageText(0) + report.PageText(1);
    for (const char* on_each_page : {"试用单", "单号: T001", "物料编号", "共 2 页"})
      EXPECT_EQ(text.count(on_each_page), 2) << on_each_page;
    for (const char* once : {"M45", "135", "签收"}) EXPECT_EQ(text.count(once), 1) << once;

    // A cancelled print leaves the count at 0, while the completed one after it raises it to 1.
    ExpectFileDialog({});
    Click(window, "Print");
    EXPECT_EQ(Counts(), "0");
    ExpectFileDialog({HomePath("slip.pdf")});
    Click(window, "Print");
    // Cancelling the save still shows the name it proposed, the kind followed by the number, and
    // adds nothing to the count.
    ExpectFileDialog({});
    Click(window, "SaveReport");
    EXPECT_EQ(LastFileRequest().path, HomePath("试用单 T001"));
    Click(window, "ExitButton");
  });
  Click(slip, "aPreview");
  EXPECT_EQ(Counts(), "1");
  // Printing writes the count to the document's row, but that must not make the open slip look
  // edited.
  EXPECT_FALSE(slip.IsModified());
}

TEST_P(DocumentPrinting, APrintSavedFromThePreviewCountsButTheSavedReportDoesNot) {
  TfdTrialSlip& slip = StoredSlip();
  ExpectForm<TprtPreview>([&](TprtPreview& window) {
    // Three files are saved but the count ends at 2: the PDF and the JPEG count as prints, the
    // .frp report does not.
    for (const char* file : {"slip.pdf", "slip.jpg", "slip.frp"}) {
      ExpectFileDialog({HomePath(file)});
      Click(window, "SaveReport");
    }
    Click(window, "ExitButton");
  });
  Click(slip, "aPreview");
  EXPECT_EQ(Counts(), "2");
  // The label on the open form must follow the count in the table without the slip being loaded
  // again.
  EXPECT_EQ(Find<TControl>(slip, "lPrintCount").Caption(), "2");
}

TEST_P(DocumentPrinting, RulesDemandAnAuditAndLimitThePrints) {
  // An empty new slip is refused for want of data, before any rule is looked at.
  ExpectMessage("请录入数据");
  Click(OpenSlip(), "aPrint");

  TfdTrialSlip& slip = StoredSlip();
  Run("UPDATE STDLB SET 用户组='车间'");
  // With '3x' the unaudited slip is refused; once the rule reads '3' the same slip prints. The
  // limit of one print applies throughout.
  Run("INSERT INTO DJ_PRINT_RULEB(DJNAME, maxno, prule) VALUES('试用单', 1, '3x')");
  ExpectMessage("没有经过审核");
  Click(slip, "aPrint");
  Run("UPDATE DJ_PRINT_RULEB SET prule='3'");
  // A cancelled print must not use up the one that is allowed, so the next still succeeds and only
  // the third attempt meets the limit.
  Print(slip, true);
  Print(slip);
  ExpectMessage("最大打印次数");
  Click(slip, "aPrint");
  EXPECT_EQ(Counts(), "1");
}

TEST_P(DocumentPrinting, ABatchStopsWhenOnePrintIsCancelled) {
  for (int count = 0; count < 3; ++count) StoredSlip();
  // Two dialogs are queued for three slips. T001 prints and T002 is cancelled; the batch must end
  // there, so no dialog may come up for T003.
  ExpectFileDialog({HomePath("slip.pdf")});
  ExpectFileDialog({});
  TfdCustomBaseClass::PrintBills(TfdTrialSlip::Class(), {"T001", "T002", "T003"}, PrintMode::kPrint);
  EXPECT_EQ(Rows("SELECT 单号 FROM TRIALB WHERE 打印次数>0"), "T001");
}

TEST_P(DocumentPrinting, FormatsAreRenamedChosenByScriptAndDeleted) {
  TfdTrialSlip& slip = StoredSlip();
  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    KeepPicture(dialog, "print_formats");
    // The first attempt enters the name the format already has, which is refused as taken. The
    // second one succeeds.
    ExpectInput("请录入新格式名称", "标准格式");
    ExpectMessage("格式已存在");
    Click(dialog, "aprinterRename");
    ExpectInput("请录入新格式名称", "外发");
    Click(dialog, "aprinterRename");
    Click(dialog, "btnfrfExit");
  });
  Click(slip, "aSetPrint");
  // The renamed format must still be the default, which DEFT='V' marks.
  EXPECT_EQ(Rows(Sql("SELECT name FROM PRINTS WHERE DEFT='V' AND owner=?", {slip.Name()})), "外发");
  Print(slip);

  // The script picks the format by name. This one yields the slip's number, and since no format is
  // called T001, the print is refused with that name.
  Run(Sql("INSERT INTO PRINTSCRIPT(OWNER, SCRIPT) VALUES(?, '单号')", {slip.Name()}));
  ExpectMessage("'T001' 不存在");
  Click(slip, "aPrint");

  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    ExpectMessage("确认要清除报表格式 '外发'", mrYes);
    Click(dialog, "aprinterClear");
    Click(dialog, "btnfrfExit");
  });
  Click(slip, "aSetPrint");
  // The script row is still in place, but with the last format gone the user is told that there is
  // none at all. The count remains 1, from the print after the rename.
  ExpectMessage("没有创建打印格式");
  Click(slip, "aPrint");
  EXPECT_EQ(Counts(), "1");
}

TEST_P(DocumentPrinting, ARenameOrClearThatFailsLeavesTheFormatAsItWas) {
  TfdTrialSlip& slip = StoredSlip();
  // Lets reading go on but breaks each UPDATE or DELETE that mentions PRINTS. The test is for a
  // substring, so statements on PRINTSCRIPT would fail too.
  HostDB->GetConnection().SetStatementHook([](const QString& statement) {
    const auto has = [&](const char* word) { return statement.contains(word, Qt::CaseInsensitive); };
    if ((has("UPDATE") || has("DELETE")) && has("PRINTS")) throw EDatabaseError("连接中断");
  });
  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    TListView& formats = Find<TListView>(dialog, "listPrint");
    ExpectInput("请录入新格式名称", "外发");
    ExpectMessage("连接中断");
    Click(dialog, "aprinterRename");
    ExpectMessage("确认要清除报表格式 '标准格式'", mrYes);
    ExpectMessage("连接中断");
    Click(dialog, "aprinterClear");
    // After both failures the panel must still show the one format under its old name, as the
    // table does.
    ASSERT_EQ(formats.Items().Count(), 1);
    EXPECT_EQ(formats.Selected()->Caption(), "标准格式");
    Click(dialog, "btnfrfExit");
  });
  Click(slip, "aSetPrint");
  // The hook sits on the shared connection, so it is taken off before the test goes on.
  HostDB->GetConnection().SetStatementHook({});
  EXPECT_EQ(Rows(Sql("SELECT name FROM PRINTS WHERE owner=?", {slip.Name()})), "标准格式");
}

TEST_P(DocumentPrinting, FixedRowsFillThePageAndTheFirstBlankOneTakesTheFillerText) {
  TfdTrialSlip& slip = StoredSlip();
  // As the properties panel sets them.
  Find<TCustomEdit>(slip, "edtPrintRowCount").SetText("5");
  Find<TCustomEdit>(slip, "edtAttrSpace").SetText("以下空白");
  ExpectForm<TprtPreview>([](TprtPreview& window) {
    const QString text = window.frPreview1->Report()->PageText(0);
    EXPECT_EQ(text.count("以下空白"), 1);
    EXPECT_LT(text.indexOf("B|"), text.indexOf("以下空白"));
    Click(window, "ExitButton");
  });
  Click(slip, "aPreview");
}

TEST_P(DocumentPrinting, TheRightsGateTheMenuAndTheFormatPanel) {
  StoredSlip();
  // Without any right to this kind, the form is not opened at all and the caller gets a null
  // pointer.
  SignInAs("张三", {{kTag, 0}});
  ExpectMessage("不具有此类单据权限");
  EXPECT_EQ(OpenBillForm(TfdTrialSlip::Class(), "T001", 0, 0, true), nullptr);
  // The right to enter slips includes printing them but not changing their formats, so the panel
  // is refused with a message.
  SignInAs("张三", {{kTag, int(Right::kEntry)}});
  TfdTrialSlip& slip = OpenSlip("T001");
  EXPECT_TRUE(Find<TAction>(slip, "aPrint").Enabled());
  ExpectMessage("不具有打印格式设置权限");
  Click(slip, "aSetPrint");
  // The right to print formats alone is enough to open the slip and its format panel, which is
  // closed again at once.
  SignInAs("李四", {{kTag, int(Right::kPrintFormat)}});
  ExpectForm("TfrmPrintFormats", mrCancel);
  Click(OpenSlip("T001"), "aSetPrint");
}

TEST_P(DocumentPrinting, AFaxGoesToTheFaxPrinterWithTheAddresseeInItsTitle) {
  TfdTrialSlip& without = StoredSlip();
  // No fax printer is set yet, so the fax is refused and the user is told to name one.
  ExpectMessage("指定 传真使用的打印机");
  Click(without, "aFax");

  TheHost().Settings().SetValue("FaxPrinter", "PDF 文件");
  TfdTrialSlip& slip = OpenSlip("T001");
  TMenuItem& menu = *Find<TPopupMenu>(slip, "tbPrint").Items();
  ASSERT_EQ(menu.Count(), 2);
  EXPECT_EQ(menu.Item(1)->Caption(), "传真");
  ExpectFileDialog({HomePath("fax.pdf")});
  // The second menu entry, 传真, has entries of its own below it, and the first of them starts the
  // fax.
  Click(*menu.Item(1)->Item(0));
  // The job's title can be read from the file name the dialog proposes. Here it must begin with
  // the kind set between the two marks.
  EXPECT_TRUE(QFileInfo(LastFileRequest().path).fileName().startsWith("#$试用单##")) << LastFileRequest().path;
  EXPECT_EQ(Counts(), "1");
}

TEST_P(DocumentPrinting, ADamagedFormatIsToldAndNothingPrints) {
  TfdTrialSlip& slip = StoredSlip();
  // Replaces the stored format with the mere beginning of one. Loading it must fail with a message
  // naming the format, and the count must stay at 0.
  Run(Sql("UPDATE PRINTS SET Data=? WHERE owner=?", {Variant::FromBytes("object Format: TfrTemplate\n"), slip.Name()}));
  ExpectMessage("'标准格式' 已损坏");
  Click(slip, "aPrint");
  EXPECT_EQ(Counts(), "0");
}

TEST_P(DocumentPrinting, AFormatAddedInThePanelIsDesignedStoredAndPrinted) {
  // The designer has to be registered first, because adding a format in the panel opens its
  // window.
  SetReportDesigner(TheHost().AttachInfo().report_designer);
  TfdTrialSlip& slip = StoredSlip();
  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    ExpectInput("请录入名称", "外发单");
    // The designer's window opens during the click on aprinterAdd, so its steps are queued before
    // that click. Leaving it with unsaved work brings up the question, and Yes stores the format.
    ExpectForm("TFormatWindow", [](TForm& window) {
      Click(window, "mnuBand0");
      Click(window, "aAddText");
      Type(window, "edtText", "外发 [单号]");
      ExpectMessage("是否保存", mrYes);
      Click(window, "aExit");
    });
    Click(dialog, "aprinterAdd");
    KeepPicture(dialog, "print_formats_added");
    // The preview uses the format just added, and its placeholder [单号] comes out as T001.
    ExpectForm<TprtPreview>([](TprtPreview& window) {
      EXPECT_EQ(window.frPreview1->Report()->PageText(0), "外发 T001");
      Click(window, "ExitButton");
    });
    Click(dialog, "aprinterPreview");
    Click(dialog, "btnfrfExit");
  });
  Click(slip, "aSetPrint");
  // Adding a format must not move the default. Descending order puts the row marked V first.
  EXPECT_EQ(Rows(Sql("SELECT name, DEFT FROM PRINTS WHERE owner=? ORDER BY DEFT DESC", {slip.Name()})),
            "标准格式|V; 外发单|");
}

TEST_P(DocumentPrinting, APictureColumnPrintsThePictureOfEachLineThatHasOne) {
  TfdTrialSlip& slip = StoredSlip("A|2|1.5; B|3|2; C|4|1");
  TkvGrid& grid = *slip.Grid1;
  const int col = grid.FindColumn("单价");
  // The column has to become a picture column before StandardFormat is called, because the format
  // built there follows the columns of the form.
  grid.Columns()[col]->SetDataType(cdImage);
  Run(Sql("UPDATE PRINTS SET Data=? WHERE owner=?", {Variant::FromBytes(slip.StandardFormat()), slip.Name()}));
  QImage green(6, 4, QImage::Format_RGB32);
  green.fill(Qt::green);
  // Row 2 is the line of B. The lines of A and C get no picture, so exactly one may show up on the
  // page.
  grid.SetObjects(col, 2, CellPicture(green));

  const Owned<TfrPreview> preview = CreateOwned<TfrPreview>();
  // Handing over a preview object lets the finished report be examined directly, without a window.
  ASSERT_EQ(slip.PrintBill({}, {}, PrintMode::kPreview, preview.get()), PrintResult::kDone);
  const std::vector<PrintedItem>& page = preview->Report()->pages[0];
  const auto pictures = std::ranges::count_if(page, [](const PrintedItem& item) { return !item.picture.isNull(); });
  EXPECT_EQ(pictures, 1) << "B's";
}

TEST_P(DocumentPrinting, SignaturesShowOnlyForThoseWhoApprovedThisDocument) {
  TfdTrialSlip& slip = StoredSlip();
  const Owned<TfrTemplate> format = TfrTemplate::FromBytes(slip.StandardFormat());
  TfrBand& end = format->AddBand(btSummary, 40);
  const QStringList signers = {"getcheckhand(张三)", "KK(李四)", "KK(王五)", "getcheckhand(赵六)"};
  // The four pictures stand 100 units apart, at 0, 100, 200 and 300, so the position of a printed
  // one tells whose signature it is.
  for (int index = 0; index < signers.size(); ++index) end.AddPicture({index * 100, 0, 80, 40}, signers[index]);
  Run(Sql("UPDATE PRINTS SET Data=? WHERE owner=?", {Variant::FromBytes(format->ToBytes()), slip.Name()}));

  QImage signature(8, 4, QImage::Format_RGB32);
  signature.fill(Qt::blue);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  signature.save(&buffer, "JPEG");
  for (const char* user : {"张三", "李四", "王五"})
    Run(Sql("INSERT INTO STDLB (用户名, 签名) VALUES (?, ?)", {QString(user), Variant::FromBytes(jpeg)}));
  // 赵六 has approved T001, but the bytes stored as his signature are not an image, so nothing can
  // be drawn for him.
  Run("INSERT INTO STDLB (用户名, 签名) VALUES ('赵六', 'x')");
  Run("INSERT INTO BILLCHECKB (djkind, dh, checkman) VALUES ('试用单', 'T001', '张三'), ('试用单', 'T002', '赵六'),"
      " ('试用单', 'T001', '赵六')");
  // 李四 has a step with OK 'Y' and ATV 0, which counts as approval. 王五 has 'N' with ATV 0 and 'Y'
  // with ATV 1, and neither row may bring out his signature.
  Run("INSERT INTO FLOWSTEPB (DJKIND, DH, USR, OK, ATV) VALUES ('试用单', 'T001', '李四', 'Y', 0),"
      " ('试用单', 'T001', '王五', 'N', 0), ('试用单', 'T001', '王五', 'Y', 1)");

  const Owned<TfrPreview> preview = CreateOwned<TfrPreview>();
  TfdTrialSlip& again = OpenSlip("T001");
  ASSERT_EQ(again.PrintBill({}, {}, PrintMode::kPreview, preview.get()), PrintResult::kDone);
  QList<int> signed_at;
  // The summary band ends the report, so its pictures are looked for on the last page.
  for (const PrintedItem& item : preview->Report()->pages.back()) {
    if (!item.picture.isNull()) signed_at += int(item.box.left());
  }
  // The printed positions include the page margin, so the first picture supplies it and the second
  // must stand 100 further right.
  const int margin = signed_at.value(0);
  EXPECT_EQ(signed_at, QList<int>({margin, margin + 100})) << "张三 by audit, 李四 by the workflow";
}

TEST(ExportFiles, OnlyThoseOfTheLiteralNameAreDeleted) {
  // Read as a mask, the name would reach too far: the comma could split off "a" and hit a.jpg, and
  // the star could match a,x b.jpg. Both files must survive.
  for (const char* name : {"a,* b_1.jpg", "a.jpg", "a,x b.jpg"}) WriteFile(HomePath(name), "x");
  DeleteExportFiles(HomePath("a,* b"));
  EXPECT_FALSE(FileExists(HomePath("a,* b_1.jpg")));
  EXPECT_TRUE(FileExists(HomePath("a.jpg")) && FileExists(HomePath("a,x b.jpg")));
}

TEST(ExportFiles, AreListedByMaskInTheFormAsked) {
  const QTemporaryDir folder;
  for (const char* name : {"report.part1.htm", "report.htm", "notes", "b.jpg"}) WriteFile(folder.filePath(name), "x");
  // The list starts out filled, so that the call is seen to replace its content and not add to it.
  QStringList files = {"left over"};
  ListFolderFiles(folder.path(), files, "*.jpg,*.htm", ListedAs::kStem);
  // The stem ends at the first dot, so report.part1.htm and report.htm both give "report", and the
  // duplicate is kept.
  EXPECT_EQ(files, QStringList({"b", "report", "report"}));
  ListFolderFiles(folder.path(), files, "n*", ListedAs::kStem);
  // A name without a dot has an empty stem: "notes" is found but listed as an empty string.
  EXPECT_EQ(files, QStringList({""}));
  ListFolderFiles(folder.path(), files, "*.jpg", ListedAs::kPath);
  EXPECT_EQ(files, QStringList({folder.filePath("b.jpg")}));
  // A folder that does not exist gives an empty list, and the result of the call before must not
  // remain in it.
  ListFolderFiles(folder.filePath("missing"), files, "*", ListedAs::kName);
  EXPECT_TRUE(files.isEmpty());
}

ON_BOTH_ENGINES(DocumentPrinting);

}  // namespace
}  // namespace pelmora
