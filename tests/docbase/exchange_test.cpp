// Attachments, Excel templates and mail.
#include <xlsxwriter.h>

#include <QDir>

#include "controls/data/data_combo_boxes.h"
#include "docbase/attachment_watcher.h"
#include "docbase/document_import.h"
#include "docbase/trial_slip_test.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"
#include "support/programs.h"
#include "support/workbooks.h"

namespace pelmora {
namespace {

class DocumentExchange : public TrialSlipTest {
 protected:
  DocumentExchange() { programs_.Add("xdg-open", ""); }

  // Passing a value for replace announces that the name is already stored and says how the
  // question is answered. With the default mrNone no question is queued, so a duplicate name has
  // to pass mrYes or mrNo.
  static void Attach(TfdTrialSlip& slip, const QString& name, const QByteArray& content, int replace = mrNone) {
    WriteFile(HomePath(name), content);
    ExpectFileDialog({HomePath(name)});
    if (replace != mrNone) ExpectMessage("已经存在此附加文档", replace);
    Click(slip, "aAddAttach");
  }
  static TListView& List(TfdTrialSlip& slip) { return Find<TListView>(slip, "listAttach"); }
  /// Answers the working copy.
  QString OpenFirst(TfdTrialSlip& slip) {
    // Opens item 0, so the list must already hold an attachment. If no path was recorded, value(0)
    // gives an empty string instead of failing here.
    DoubleClickAt(List(slip), List(slip).Items()[0]->DisplayRect().center());
    return programs_.ArgumentsOf("xdg-open").value(0);
  }
  // Looks the content up by number alone, so the answer is clear only while that number has a
  // single attachment. The tests therefore call it before a second file is added.
  QByteArray Stored(const QString& number) {
    return Db().QueryValue({"SELECT DATA FROM BILL_ATTACH_B WHERE BILLNO=?", {number}}).ToBytes();
  }

  StandInPrograms programs_;
};
ON_BOTH_ENGINES(DocumentExchange);

TEST_P(DocumentExchange, AttachesReplacesRenamesAndDeletes) {
  auto& slip = OpenDocument<TfdTrialSlip>();
  ExpectMessage("新增状态");
  // A slip that is still new refuses attachments. Saving gives it the number T001, which the
  // attachment rows are stored under.
  Click(slip, "aAddAttach");
  Enter(slip, "A|1");
  Save(slip);
  Attach(slip, "图纸.pdf", "one");
  // Answering No must keep the stored bytes, so "one" is still read back here and "two" appears
  // only after the Yes below.
  Attach(slip, "图纸.pdf", "two", mrNo);
  EXPECT_EQ(Stored("T001"), "one");
  Attach(slip, "图纸.pdf", "two", mrYes);
  EXPECT_EQ(Stored("T001"), "two");
  Attach(slip, "合同.doc", "three");
  ExpectSoundLayout(slip);
  KeepPicture(slip, "attachments");

  // The new caption is typed into the item's own editor, and the closing newline commits it. Item
  // 0 is 合同.doc although it was attached last, as the names read back below show.
  const auto rename = [&](const QString& name) {
    List(slip).Items()[0]->EditCaption();
    Type(List(slip), name + u'\n');
  };
  // One message is queued for two renames: the name with a path is refused, and the plain name
  // after it must go through silently.
  ExpectMessage("不能含有路径");
  rename("../x.doc");
  rename("a.doc");
  EXPECT_EQ(Rows("SELECT ATTACHNAME FROM BILL_ATTACH_B ORDER BY 1"), "a.doc; 图纸.pdf");

  // Both items are selected, and a single confirmation covers the two deletions.
  for (const int item : {0, 1}) List(slip).Items()[item]->SetSelected(true);
  ExpectMessage("确认删除附加文档吗", mrYes);
  Click(slip, "N2");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM BILL_ATTACH_B"), "0");
  // With no attachment left, the panel that lists them is hidden again.
  EXPECT_FALSE(Find<TPanel>(slip, "bottomAttach").Visible());
}

TEST_P(DocumentExchange, SavesAnAttachmentWhereTheUserLooksAndSaysWhere) {
  TfdTrialSlip& slip = StoredSlip();
  Attach(slip, "图纸.pdf", "one");
  List(slip).Items()[0]->SetSelected(true);
  QDir().mkpath(HomePath("out"));
  // The dialog is answered with a folder, not a file; the stored name is appended to it, which
  // gives out/图纸.pdf.
  ExpectFileDialog({HomePath("out")});
  Click(slip, "N4");
  // Never the program's working folder: the documents folder, or the one last saved to.
  EXPECT_TRUE(QDir::isAbsolutePath(LastFileRequest().path) && LastFileRequest().path != QDir::currentPath())
      << qPrintable(LastFileRequest().path);
  EXPECT_EQ(ReadFile(HomePath("out/图纸.pdf")), "one");
  EXPECT_EQ(Application().StatusText(), "已保存到 " + HomePath("out/图纸.pdf"));
  // An empty answer cancels the dialog, yet the request is still recorded. That shows where the
  // dialog would have started: in the folder of the save before it.
  ExpectFileDialog({});
  Click(slip, "N4");
  EXPECT_EQ(LastFileRequest().path, HomePath("out"));
}

// Two slips carry an attachment of the same name, and one form shows them in turn. An edited copy
// must go back to the slip it was opened from, whichever slip the form shows by then.
TEST_P(DocumentExchange, AnEditedAttachmentReturnsToItsOwnDocument) {
  TfdTrialSlip& slip = StoredSlip();
  Attach(slip, "a.txt", "first");
  const QString first_copy = OpenFirst(slip);
  Click(slip, "aNew");
  Enter(slip, "A|1");
  Save(slip);
  Attach(slip, "a.txt", "second");
  const QString second_copy = OpenFirst(slip);

  // The form shows T002 by now, but the changed copy belongs to T001. qWaitFor keeps the event
  // loop running until the row has changed or the wait times out, since the copy is stored back
  // some time after the write.
  WriteFile(first_copy, "first, edited");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Stored("T001") == "first, edited"; }));
  EXPECT_EQ(Stored("T002"), "second");

  // Renumbering T002 to X after its copy was opened must carry the link along, or the later edit
  // would look for a row under the old number.
  slip.DanJiHao->SetText("X");
  Save(slip);
  // No wait stands between this write and Free, so closing the form must itself pick up the edit
  // and store it.
  WriteFile(second_copy, "edited just before closing");
  slip.Free();
  EXPECT_EQ(Stored("X"), "edited just before closing");
}

TEST_P(DocumentExchange, AWorkingCopyGoesWithItsAttachmentOrItsFormUnlessItHoldsWhatCouldNotBeStored) {
  // Plays a folder that an earlier run left behind. It stays until ClearLeftoverWorkingCopies is
  // called near the end, and must then be gone.
  QDir().mkpath(HomePath("attachtemp/open-of-an-earlier-run"));
  WriteFile(HomePath("attachtemp/open-of-an-earlier-run/a.txt"), "left behind");
  TfdTrialSlip& slip = StoredSlip();
  QStringList copies;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    Attach(slip, name, name);
    // The names are attached in alphabetical order, so the last item is the one just added.
    // Reading the argument inside the loop makes copies[0] to copies[2] belong to a.txt, b.txt and
    // c.txt.
    DoubleClickAt(List(slip), List(slip).Items()[List(slip).Items().Count() - 1]->DisplayRect().center());
    copies += programs_.ArgumentsOf("xdg-open").value(0);
  }
  // Each copy lies in a folder of its own, so the folder can go with one attachment without
  // touching the others.
  const auto folder_of = [&](int copy) { return QFileInfo(copies[copy]).absolutePath(); };
  for (int copy = 0; copy < 3; ++copy) EXPECT_TRUE(FileExists(copies[copy])) << copy;

  // Sets the selection of all three items explicitly, so that b.txt alone is deleted whatever was
  // selected by the double clicks.
  for (int item = 0; item < 3; ++item) List(slip).Items()[item]->SetSelected(item == 1);
  ExpectMessage("确认删除附加文档吗", mrYes);
  Click(slip, "N2");
  EXPECT_FALSE(QFileInfo::exists(folder_of(1)));

  // The copy is edited and its row is then deleted behind the form's back, which leaves the edit
  // nowhere to go. On closing, the form must name the file and keep it, while the unedited c.txt
  // loses its folder.
  WriteFile(copies[0], "edited, and its row is gone");
  Run("DELETE FROM BILL_ATTACH_B WHERE ATTACHNAME='a.txt'");
  ExpectMessage("附加文档未能存回: 它已被改名或删除\n修改后的文件在 " + copies[0]);
  slip.Free();
  EXPECT_FALSE(QFileInfo::exists(folder_of(2)));
  EXPECT_EQ(ReadFile(copies[0]), "edited, and its row is gone");

  // While this object lives its folder counts as in use, so the clearing must pass over it, just
  // as it passes over the folder holding the edit that could not be stored.
  const WorkingFolder in_use;
  ClearLeftoverWorkingCopies();
  QStringList left{QFileInfo(folder_of(0)).fileName(), QFileInfo(in_use.Path()).fileName()};
  // The folder names are not known beforehand, so the expected list is sorted to match the name
  // order asked of entryList.
  left.sort();
  EXPECT_EQ(QDir(HomePath("attachtemp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), left);
  EXPECT_EQ(ReadFile(copies[0]), "edited, and its row is gone");
}

TEST_P(DocumentExchange, FillsATemplateAndWithholdsPrices) {
  QDir().mkpath(HomePath("dot"));
  // The template is found by its place and name: the folder dot and the document's kind.
  lxw_workbook* book = workbook_new(HomePath("dot/试用单.xlsx").toUtf8());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "S");
  int count = 0;
  for (const auto& [cell, text] :
       {std::pair{"A1", "单号 [单号]"}, {"A2", "[物料编号]"}, {"B2", "[数量]"}, {"C2", "[单价]元"}}) {
    worksheet_write_string(sheet, CELL(cell), text, nullptr);
    // Gives every cell with a placeholder a defined name. The third entry, B2, becomes name_3 with
    // the reference =S!$B$2.
    workbook_define_name(book, QString("name_%1").arg(++count).toUtf8(),
                         QString("=S!$%1$%2").arg(cell[0]).arg(cell[1]).toUtf8());
  }
  // The range gridline marks the row that is repeated for each line of the slip. A1 lies outside
  // it and is filled once.
  workbook_define_name(book, "gridline", "=S!$A$2:$C$2");
  // libxlsxwriter writes the file when the workbook is closed, so no export may start before this.
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  const auto exported = [](TfdTrialSlip& slip) {
    ExpectFileDialog({HomePath("out.xlsx")});
    Click(slip, "aExportToXls");
    return SheetText(HomePath("out.xlsx"));
  };
  // The second material looks like both a formula and a placeholder. It must arrive as plain text,
  // neither calculated nor replaced by T001.
  TfdTrialSlip& slip = StoredSlip("007|2|1.5; =[单号]|3|2");
  EXPECT_EQ(exported(slip), "单号 T001||; 007|2|1.5元; =[单号]|3|2元");
  EXPECT_EQ(programs_.ArgumentsOf("xdg-open"), QStringList{HomePath("out.xlsx")});
  // The slip stays open while another user signs in, one without the right to prices. The next
  // export must obey the new rights: the price goes, and the literal 元 beside it in the template
  // stays.
  SignInAs("张三", {{kTag, 0xFFFF}});
  EXPECT_EQ(exported(slip), "单号 T001||; 007|2|元; =[单号]|3|元");

  // With a template that is no workbook the user gets a message, and no file may appear at the
  // chosen path.
  WriteFile(HomePath("dot/试用单.xlsx"), "not a workbook");
  ExpectFileDialog({HomePath("none.xlsx")});
  ExpectMessage("Excel");
  Click(slip, "aExportToXls");
  EXPECT_FALSE(FileExists(HomePath("none.xlsx")));
}

// A filled template is named as a saved print: after the kind and the number.
TEST_P(DocumentExchange, OffersTheNameOfTheDocumentForTheWorkbookItFills) {
  QDir().mkpath(HomePath("dot"));
  lxw_workbook* book = workbook_new(HomePath("dot/试用单.xlsx").toUtf8());
  worksheet_write_string(workbook_add_worksheet(book, "S"), 0, 0, "[单号]", nullptr);
  workbook_define_name(book, "number", "=S!$A$1");
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  TfdTrialSlip& slip = StoredSlip();
  // The slash cannot be part of a file name, so the name offered for T/001 has an underscore in
  // its place. The number is set in the table and the slip loaded again under it.
  Run("UPDATE TRIALB SET 单号='T/001'");
  slip.OpenBill("T/001");
  ExpectFileDialog({});
  Click(slip, "aExportToXls");
  EXPECT_EQ(QFileInfo(LastFileRequest().path).fileName(), QString("试用单 T_001.xlsx"));
}

TEST_P(DocumentExchange, ExportsOnlyWhatMayBePrintedAndCountsItAsAPrint) {
  QDir().mkpath(HomePath("dot"));
  lxw_workbook* book = workbook_new(HomePath("dot/试用单.xlsx").toUtf8());
  worksheet_write_string(workbook_add_worksheet(book, "S"), 0, 0, "[单号]", nullptr);
  workbook_define_name(book, "number", "=S!$A$1");
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  // The rule allows one print, and with '3x' it also demands an audit first. An export has to pass
  // the same two checks.
  Run("INSERT INTO DJ_PRINT_RULEB (DJNAME, maxno, prule) VALUES ('试用单', 1, '3x')");
  StoredSlip();

  SignInAs("张三", {{kTag, int(Right::kBrowse)}});
  EXPECT_FALSE(Find<TAction>(OpenSlip("T001"), "aExportToXls").Enabled());

  SignInAs("张三", {{kTag, 0xFFFF}});
  TfdTrialSlip& slip = OpenSlip("T001");
  // Used only where the export is allowed to go ahead. The refused clicks queue a message but no
  // file dialog, since the refusal must come before a file is asked for.
  const auto exported = [&slip](const QString& name) {
    ExpectFileDialog({HomePath(name)});
    Click(slip, "aExportToXls");
    return FileExists(HomePath(name));
  };
  ExpectMessage("单据没有经过审核,不能打印.");
  Click(slip, "aExportToXls");
  slip.AuditBill();
  // This export uses up the single permitted print. The one after it is refused and leaves the
  // count at 1.
  EXPECT_TRUE(exported("first.xlsx"));
  EXPECT_EQ(Rows("SELECT 打印次数 FROM TRIALB"), "1");
  ExpectMessage("单据已经超过其最大打印次数,不能再打印了.");
  Click(slip, "aExportToXls");
  EXPECT_EQ(Rows("SELECT 打印次数 FROM TRIALB"), "1");
}

TEST_P(DocumentExchange, MailsByATemplateMadeInTheDialog) {
  LayStandardFormat();
  TfdTrialSlip& slip = StoredSlip();
  auto& mail_action = Find<TAction>(slip, "aMailModel");
  mail_action.SetVisible(true);
  // The handlers are nested like the windows: this one runs while Execute below is in progress,
  // and the inner one runs during the click on amailAdd.
  ExpectForm("TfrmSetMail", [](TForm& dialog) {
    // The first pass stores the template 通知. The second enters the same name, which must be
    // refused so that the menu later holds one entry.
    for (const bool is_first : {true, false}) {
      ExpectForm("TfrmPopForm", [&](TForm& editor) {
        // OK is clicked before a name is typed, so the empty name is refused and the editor stays
        // open for the input that follows.
        ExpectMessage("请录入模板名称");
        Click(dialog, "btnedtMailOk");
        Type(dialog, "edtName", "通知");
        Type(dialog, "meoMail", "请查收[单号]");
        KeepPicture(editor, "mail_template");
        if (!is_first) ExpectMessage("格式已存在");
        Click(dialog, "btnedtMailOk");
        // The refused duplicate leaves the editor open, so it has to be cancelled; in the first
        // pass OK has already closed it.
        if (!is_first) Click(dialog, "btnedtMailCancel");
      });
      Click(dialog, "amailAdd");
    }
    KeepPicture(dialog, "mail_templates");
    Click(dialog, "btnmailExit");
  });
  mail_action.Execute();

  TMenuItem& menu = *Find<TPopupMenu>(slip, "popupMailList").Items();
  ASSERT_EQ(menu.Count(), 1);
  // The addressees are taken from the action's category. The comma-separated pair reaches sendmail
  // as two separate arguments.
  mail_action.SetCategory("a@x.cn,b@x.cn");
  programs_.AddSendmail();
  Click(*menu.Items()[0]);
  EXPECT_EQ(programs_.ArgumentsOf("sendmail").join(u' '), "-i -- a@x.cn b@x.cn");
  // The body travels in base64, so the expected text is encoded before it is searched for: 请查收[单号]
  // has become 请查收T001.
  EXPECT_TRUE(programs_.Message().contains(QByteArray("请查收T001").toBase64()));
  EXPECT_FALSE(programs_.Message().contains("attachment"));

  // Changing the stored template is enough for the next mail from the same menu entry to carry one
  // JPEG of the slip.
  Run("UPDATE MAILMODELB SET attach='jpg'");
  Click(*menu.Items()[0]);
  EXPECT_EQ(programs_.Message().count("Content-Type: image/jpeg"), 1);

  // When sendmail fails, what it wrote to its error output must reach the user.
  programs_.Add("sendmail", "echo 'no route' >&2; exit 1");
  ExpectMessage("no route");
  Click(*menu.Items()[0]);
}

TEST_P(DocumentExchange, AMailKeepsThePricesFromWhoeverMayNotSeeThem) {
  StoredSlip("A|2|1.5");
  programs_.AddSendmail();
  // The two masks differ in the right to prices. With the first, the line of 2 at 1.5 gives the
  // price 1.5 and the sum 3; with the second, both places stay empty while the number and the
  // punctuation remain.
  for (const auto& [price_unit, body] : {std::pair{0xFF, "T001: 1.5, 3"}, {0xFF00, "T001: , "}}) {
    SignInAs("张三", {{kTag, 0xFFFF}, {RightsString::kPriceTag, price_unit}});
    TfdTrialSlip& slip = OpenSlip();
    // Templates belong to a form by its name, so a blank slip is opened just to learn that name.
    // The slip that sends the mail is opened once the row exists.
    Run({"INSERT INTO MAILMODELB (owner, Name, attach, subject, data) VALUES (?, '通知', '', '[单价]', ?)",
         {slip.Name(), "[单号]: [单价], [sumg(金额)]"}});
    slip.Free();
    TfdTrialSlip& mailing = OpenSlip("T001");
    Find<TAction>(mailing, "aMailModel").SetCategory("a@x.cn");
    Click(*Find<TPopupMenu>(mailing, "popupMailList").Items()->Items()[0]);
    EXPECT_TRUE(programs_.Message().contains(QByteArray(body).toBase64())) << body << "\n" << programs_.Message();
    // The next pass inserts its own 通知, and item 0 of the menu must then be that one.
    Run("DELETE FROM MAILMODELB");
  }
}

TEST_P(DocumentExchange, AMailedPrintNeedsWhatPrintingNeedsAndCountsAsOne) {
  LayStandardFormat();
  Run("INSERT INTO DJ_PRINT_RULEB (DJNAME, maxno, prule) VALUES ('试用单', 1, '3x')");
  const QString form_name = StoredSlip().Name();
  // A template with 'jpg' attaches a print of the slip, which makes sending it subject to the
  // printing rules.
  Run({"INSERT INTO MAILMODELB (owner, Name, attach, subject, data) VALUES (?, '通知', 'jpg', '[单号]', '')",
       {form_name}});
  programs_.AddSendmail();
  const auto mail = [](TfdTrialSlip& slip) {
    Find<TAction>(slip, "aMailModel").SetCategory("a@x.cn");
    Click(*Find<TPopupMenu>(slip, "popupMailList").Items()->Items()[0]);
  };
  const auto prints = [this] { return Rows("SELECT 打印次数 FROM TRIALB"); };

  SignInAs("张三", {{kTag, int(Right::kBrowse)}});
  // The right to browse opens the slip but does not cover a print, so the mail is refused before
  // sendmail is started.
  ExpectMessage("不具有打印权限");
  mail(OpenSlip("T001"));
  EXPECT_FALSE(programs_.HasRun("sendmail"));

  SignInAs("张三", {{kTag, 0xFFFF}});
  TfdTrialSlip& slip = OpenSlip("T001");
  ExpectMessage("单据没有经过审核,不能打印.");
  mail(slip);
  EXPECT_FALSE(programs_.HasRun("sendmail"));
  slip.AuditBill();
  // Once audited, the slip goes out with one image and the count becomes 1. That reaches the limit
  // of the rule, so the next mail is refused and not counted.
  mail(slip);
  EXPECT_EQ(programs_.Message().count("Content-Type: image/jpeg"), 1);
  EXPECT_EQ(prints(), "1");
  ExpectMessage("单据已经超过其最大打印次数,不能再打印了.");
  mail(slip);
  EXPECT_EQ(prints(), "1");
}

TEST_P(DocumentExchange, AnImportedRowThatFailsLeavesNothingBehind) {
  TfdTrialSlip& slip = OpenSlip();
  // Makes the quantity 13 fail while the row is being entered, as an error inside the form would.
  slip.Grid1->OnSetEditText = [](TObject*, int, int, const QString& value) {
    if (value == "13") throw Exception("no");
  };
  const QStringList names{"单号", "物料编号", "数量"};
  slip.BeginImport();
  slip.ImportBillData(names, {"A", "M1", "1"}, false);
  // The second row of A fails, but the row before it is complete, so A is stored with M1 alone.
  EXPECT_THROW(slip.ImportBillData(names, {"A", "M2", "13"}, true), Exception);
  EXPECT_EQ(StoredLines(), "A|M1|1");
  // B fails on its first row and the import stops with its own exception type. The count stays at
  // 1, for A.
  EXPECT_THROW(slip.ImportBillData(names, {"B", "M3", "13"}, true), EImportStopped);
  EXPECT_EQ(slip.ImportedCount(), 1);
}

}  // namespace
}  // namespace pelmora
