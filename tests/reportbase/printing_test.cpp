/*
 * Prints a list and a record editor through the preview and the window of print formats, and
 * checks the text and pictures on the page and the rows stored in PRINTS. The layouts come from
 * files in the cfg folder of the test's home, which the tests remove, damage or replace to reach
 * each outcome. Expected windows and messages are announced before the click that brings them up,
 * and the work for a window ends by closing it.
 */
#include "frame/printing/print_preview.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"
#include "reportbase/orders_fixture.h"
#include "support/pdf.h"

namespace pelmora {
namespace {

class ReportPrinting : public OrdersTest {};

TEST_P(ReportPrinting, AnyGridPrintsWithoutItsHiddenColumns) {
  const QString shared = HomePath("cfg/biaoBaseClass.frf");
  // Kept in memory so that the first preview finds no layout and the second one does.
  const QByteArray carried = ReadFile(shared);
  QFile::remove(shared);
  // The condition leaves out A2, whose quantity is 0.
  auto& list = OpenReport<TTrialList>("数量>0");
  ExpectMessage("不存在打印格式文件,请在打印格式中创建它");
  Click(list, "aPreview");
  WriteFile(shared, carried);

  list.Grid1->ColumnByHeader("客户")->SetVisible(false);
  ExpectForm<TprtPreview>([](TprtPreview& window) {
    KeepPicture(window, "report_preview");
    const QString text = window.frPreview1->Report()->PageText(0);
    for (const char* shown : {"单号", "A3", "A4"}) EXPECT_TRUE(text.contains(shown)) << shown;
    // 客户 and 华东 would come from the hidden column, A2 from a row that the condition excludes.
    for (const char* hidden : {"客户", "华东", "A2"}) EXPECT_FALSE(text.contains(hidden)) << hidden;
    Click(window, "ExitButton");
  });
  Click(list, "aPreview");
  // A single row, although the preview was asked for twice.
  EXPECT_EQ(Rows(Sql("SELECT name, DEFT, number FROM PRINTS WHERE owner=?", {list.Name()})), "标准格式||1");
}

TEST_P(ReportPrinting, ThePanelsPreviewStoresTheStandardFormatFirstAsTheToolBarDoes) {
  auto& list = OpenReport<TTrialList>("数量>0");
  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    ExpectForm<TprtPreview>([](TprtPreview& window) {
      EXPECT_TRUE(window.frPreview1->Report()->PageText(0).contains("A3"));
      Click(window, "ExitButton");
    });
    Click(dialog, "aprinterPreview");
    TListView& formats = Find<TListView>(dialog, "listPrint");
    // Stops the work here if the list is empty, as its first item is read next.
    ASSERT_EQ(formats.Items().Count(), 1);
    EXPECT_EQ(formats.Items()[0]->Caption(), "标准格式");
    Click(dialog, "btnfrfExit");
  });
  Click(list, "aSetFormat");
  EXPECT_EQ(Rows(Sql("SELECT name FROM PRINTS WHERE owner=?", {list.Name()})), "标准格式");
}

TEST_P(ReportPrinting, AnImageColumnPrintsThePicturesOfItsCells) {
  auto& list = OpenReport<TTrialList>("数量>0");
  TkvGrid& grid = *list.Grid1;
  const int col = grid.FindColumn("备注");
  grid.Columns()[col]->SetDataType(cdImage);
  QImage green(6, 4, QImage::Format_RGB32);
  green.fill(Qt::green);
  // The cell gets both a text and a picture; only the picture may reach the page.
  grid.SetCells(col, 2, "绿");
  grid.SetObjects(col, 2, CellPicture(green));
  ExpectForm<TprtPreview>([](TprtPreview& window) {
    const PreparedReport& report = *window.frPreview1->Report();
    const auto pictures =
        std::ranges::count_if(report.pages[0], [](const auto& item) { return !item.picture.isNull(); });
    EXPECT_EQ(pictures, 1) << "only the cell that has one";
    EXPECT_FALSE(report.PageText(0).contains("绿"));
    Click(window, "ExitButton");
  });
  Click(list, "aPreview");
}

TEST_P(ReportPrinting, ThePrintMenuEndsWithTheDefaultWhereTheListBeginsWithIt) {
  // The owner is the name of the list form, and V marks B as the default.
  Run("INSERT INTO PRINTS (name, owner, DEFT) VALUES ('A', 'fTrialList', ''), ('B', 'fTrialList', 'V'),"
      " ('C', 'fTrialList', '')");
  auto& list = OpenReport<TTrialList>();
  TMenuItem& menu = *Find<TPopupMenu>(list, "popupPrint").Items();
  QStringList captions;
  for (int index = 0; index < menu.Count(); ++index) captions += menu.Item(index)->Caption();
  // Skips the first four entries of the menu. The formats follow with the default B at the end,
  // though it was stored between A and C.
  EXPECT_EQ(captions.mid(4), QStringList({"A", "C", "B"}));
  ExpectForm("TfrmPrintFormats", [](TForm& dialog) {
    TListView& formats = Find<TListView>(dialog, "listPrint");
    EXPECT_EQ(formats.Items().Count(), 3);
    EXPECT_EQ(formats.Selected()->Caption(), "B");
    Click(dialog, "btnfrfExit");
  });
  Click(list, "aSetFormat");
}

TEST_P(ReportPrinting, ARecordPrintsWithTheFileNamedAfterItsForm) {
  const Owned<TTrialEditor> editor = CreateOwned<TTrialEditor>();
  SetControlTextByFieldName({editor.get()}, "客户", "华北");
  ExpectMessage("不存在打印格式文件,请在打印格式中创建它");
  editor->PrintRecord(PrintMode::kPreview);

  const QString file = HomePath("cfg/" + editor->Name() + ".frf");
  // Neither object has its end, so the file is there but cannot be parsed, which calls for another
  // message than an absent file.
  WriteFile(file, "object Format: TfrTemplate\n  object Band1: TfrBand\n");
  ExpectMessage("已损坏");
  editor->PrintRecord(PrintMode::kPreview);

  WriteFile(file, editor->StandardFormat());
  ExpectForm<TprtPreview>([](TprtPreview& window) {
    EXPECT_TRUE(window.frPreview1->Report()->PageText(0).contains("客户: 华北"));
    Click(window, "ExitButton");
  });
  Click(*editor, "aPrint");

  // The action's tag chooses the mode, so the same click now prints. The file dialog expected next
  // is answered with the PDF's path.
  Find<TAction>(*editor, "aPrint").SetTag(int(PrintMode::kPrint));
  ExpectFileDialog({HomePath("record.pdf")});
  Click(*editor, "aPrint");
  // The text taken from the PDF lacks the blank after the colon that PageText gives. value(0)
  // yields an empty text if there is no page, so the check fails without reading past the end.
  EXPECT_TRUE(PdfPages(HomePath("record.pdf")).value(0).contains("客户:华北"));
}

ON_BOTH_ENGINES(ReportPrinting);

}  // namespace
}  // namespace pelmora
