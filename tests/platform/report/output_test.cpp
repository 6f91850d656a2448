#include "platform/report/export_filters.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"
#include "platform/report/report_fixture.h"
#include "support/pdf.h"

namespace pelmora {
namespace {

using testing::ElementsAre;

/// Three pages of a wide, grouped list.
class ReportOutput : public ReportTest {
 protected:
  ReportOutput() {
    headers << "规格"
            << "备注"
            << "单价"
            << "金额"
            << "供应商";
    rows.clear();
    for (int i = 1; i <= 50; ++i) {
      rows << QStringList{i < 9 ? "原料仓" : "成品仓",
                          QString("螺丝%1").arg(i),
                          "10",
                          "M4×12 <b>",
                          i == 3 ? "表面镀锌，按图纸加工，每箱五百只，交货前先送样品确认" : "",
                          "0.35",
                          "3.5",
                          "东莞五金"};
    }
    report->SetTitle("库存/明细");
    report->Template().SetPaperWidth(297);
    report->Template().SetPaperHeight(210);
    report->OnPrintColumn = [](int, int& width) { width = 150; };
    AddBand(btColumns, {}).SetDataSetName("Columns");
    TfrMemoView& title = AddBand(btTitle, {}, 48).AddText({0, 0, 1046, 40}, "库存明细表");
    title.SetAlignment(taCenter);
    title.Font().SetHeight(24);
    AddBand(btHeader, {"[header]"}).Views()[0]->SetColor(clSilver);
    AddBand(btGroupHeader, {"[仓库]"}).SetCondition("[仓库]");
    AddBand(btData, {"[cell]"}).Views()[0]->SetGrows(true);
    AddBand(btGroupFooter, {"[SUM(cell)]"});
    for (const int band : {2, 4, 5}) report->Template().Bands()[band]->Views()[0]->SetPerColumn(true);
    AddBand(btPageFooter, {"第[PAGE#]页共[TOTALPAGES]页"});
    report->PrepareReport();
  }

  TfrPreview& ShowPreview() {
    RegisterReportEngineClasses();
    TForm& window =
        ShowFormFrom("object F: TForm Width = 1200 Height = 600 object P: TfrPreview Align = alClient end end");
    report->SetPreview(&Find<TfrPreview>(window, "P"));
    report->ShowPreparedReport();
    return *report->Preview();
  }
};

TEST_F(ReportOutput, PrintsAPdfThatReadsBack) {
  const PrinterSelection unknown("没有这台打印机");
  ExpectFileDialog({});
  EXPECT_FALSE(report->PrintPreparedReport());
  EXPECT_EQ(LastFileRequest().path, "库存_明细.pdf");

  ExpectFileDialog({HomePath("list.pdf")});
  EXPECT_TRUE(report->PrintPreparedReport());
  const QStringList pages = PdfPages(HomePath("list.pdf"));
  ASSERT_EQ(pages.size(), 3);
  for (const QString& page : pages)
    EXPECT_TRUE(page.contains("仓库名称数量规格备注单价金额供应商")) << qPrintable(page);
  EXPECT_TRUE(pages[2].contains("成品仓螺丝5010M4×12<b>0.353.5东莞五金"));
  EXPECT_TRUE(pages[2].contains("第3页共3页"));

  ExpectFileDialog({HomePath("list.pdf/inside.pdf")});
  EXPECT_THROW(report->PrintPreparedReport(), EFileError);
}

TEST_F(ReportOutput, ExportsPicturesAndHtml) {
  const auto exported = [this](Owned<TfrExportFilter> filter, const QString& name) {
    filter->SetShowDialog(false);
    return report->ExportTo(*filter, HomePath(name)).replaceInStrings(HomePath(""), "").replaceInStrings("/", "");
  };
  EXPECT_THAT(exported(CreateOwned<TfrJPEGExport>(), "单 1.5"),
              ElementsAre("单 1.5_1.jpg", "单 1.5_2.jpg", "单 1.5_3.jpg"));
  EXPECT_EQ(QImage(HomePath("单 1.5_3.jpg")).size(), QSize(1684, 1191));

  EXPECT_THAT(exported(CreateOwned<TfrHTMLExport>(), "单.html"), ElementsAre("单.html"));
  const QString html = ReadFile(HomePath("单.html"));
  EXPECT_EQ(html.count("<section>"), 3);
  EXPECT_EQ(html.count("M4×12 &lt;b&gt;"), 50);

  rows.resize(1);
  report->PrepareReport();
  EXPECT_THAT(exported(CreateOwned<TfrBMPExport>(), "单"), ElementsAre("单.bmp"));
  EXPECT_EQ(QImage(HomePath("单.bmp")).pixelColor(62, 135), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(ReportOutput, ThePreviewPagesAndZooms) {
  TfrPreview& preview = ShowPreview();
  KeepPicture(preview, "report_preview");
  preview.Prev();
  EXPECT_EQ(preview.CurrentPage(), 1);
  Press(preview, "PgDown");
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.OnePage();
  EXPECT_EQ(preview.Zoom(), 71);
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.ParentForm()->SetHeight(300);
  Application().ProcessMessages();
  EXPECT_EQ(preview.Zoom(), 33);
  TurnWheel(preview, -1, {ssCtrl});
  EXPECT_EQ(preview.Zoom(), 23);
  Press(preview, "End");
  preview.Next();
  EXPECT_EQ(preview.CurrentPage(), 3);
}

TEST_F(ReportOutput, ThePreviewSavesAndLoadsAReportAndRefusesADamagedOne) {
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  report->Template().Bands().back()->AddPicture({200, 0, 24, 24}).SetPicture(logo);
  report->PrepareReport();
  TfrPreview& preview = ShowPreview();
  ExpectFileDialog({HomePath("list")}, 2);
  preview.SaveToFile();
  EXPECT_EQ(PdfPages(HomePath("list.pdf")).size(), 3);
  ExpectFileDialog({HomePath("list")});
  preview.SaveToFile();

  preview.ShowReport(nullptr);
  EXPECT_FALSE(preview.Print());
  ExpectFileDialog({HomePath("list.frp")});
  preview.LoadFromFile();
  ASSERT_EQ(preview.PageCount(), 3);
  EXPECT_TRUE(preview.ShowsLoadedFile());
  for (const int page : {0, 2})
    EXPECT_TRUE(preview.Report()->PageImage(page, 96) == report->Prepared()->PageImage(page, 96));

  WriteFile(HomePath("cut.frp"), ReadFile(HomePath("list.frp")).chopped(9));
  for (const char* name : {"cut.frp", "list.pdf"}) {
    ExpectFileDialog({HomePath(name)});
    EXPECT_THROW(preview.LoadFromFile(), EReportError);
  }
  EXPECT_EQ(preview.PageCount(), 3);
}

}  // namespace
}  // namespace pelmora
