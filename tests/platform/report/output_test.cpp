/*
 * Takes one prepared report of three pages through its ways out: a PDF, a printer, picture and
 * HTML files, and the preview. The fixture's constructor builds and prepares the report, so a test
 * prints or exports it at once and prepares it again after changing the rows or the template.
 * Files go below HomePath, and dialogs are answered in advance through ExpectFileDialog or
 * ExpectOtherDialog. For real printing, a print spooler started by the test sends its jobs to a
 * local socket, where the test reads them back as PDFs.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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
    // Rows 1 to 8 form one group and 9 to 50 the other; groups follow changes from row to row, so
    // the rows must stay in this order.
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
    // Eight columns of 150 ask for 1200, more than the 1046 of the title, so they have to shrink
    // to share a sheet.
    report->OnPrintColumn = [](int, int& width) { width = 150; };
    AddBand(btColumns, {}).SetDataSetName("Columns");
    TfrMemoView& title = AddBand(btTitle, {}, 48).AddText({0, 0, 1046, 40}, "库存明细表");
    title.SetAlignment(taCenter);
    title.Font().SetHeight(24);
    AddBand(btHeader, {"[header]"}).Views()[0]->SetColor(clSilver);
    AddBand(btGroupHeader, {"[仓库]"}).SetCondition("[仓库]");
    AddBand(btData, {"[cell]"}).Views()[0]->SetGrows(true);
    AddBand(btGroupFooter, {"[SUM(cell)]"});
    // Counted in the order added, from 0: 2 is the header, 4 the data and 5 the group footer. A
    // band inserted before them shifts these numbers.
    for (const int band : {2, 4, 5}) report->Template().Bands()[band]->Views()[0]->SetPerColumn(true);
    AddBand(btPageFooter, {"第[PAGE#]页共[TOTALPAGES]页"});
    report->PrepareReport();
  }

  TfrPreview& ShowPreview() {
    // The form text names TfrPreview, so the class must be registered before the text is read.
    RegisterReportEngineClasses();
    TForm& window =
        ShowFormFrom("object F: TForm Width = 1200 Height = 600 object P: TfrPreview Align = alClient end end");
    report->SetPreview(&Find<TfrPreview>(window, "P"));
    report->ShowPreparedReport();
    return *report->Preview();
  }
};

TEST_F(ReportOutput, PrintsAPdfThatReadsBack) {
  const PrinterSelection pdf(kPdfPrinter);
  // An empty answer stands for a cancelled dialog, and printing then returns false.
  ExpectFileDialog({});
  EXPECT_FALSE(report->PrintPreparedReport());
  // Never the program's working folder: the documents folder, or the one last saved to.
  EXPECT_TRUE(QDir::isAbsolutePath(LastFileRequest().path) && LastFileRequest().path.endsWith("/库存_明细.pdf"))
      << qPrintable(LastFileRequest().path);

  ExpectFileDialog({HomePath("list.pdf")});
  EXPECT_TRUE(report->PrintPreparedReport());
  EXPECT_EQ(Application().StatusText(), "已保存到 " + HomePath("list.pdf"));
  ExpectFileDialog({});
  report->PrintPreparedReport();
  EXPECT_EQ(LastFileRequest().path, HomePath("库存_明细.pdf"));
  const QStringList pages = PdfPages(HomePath("list.pdf"));
  ASSERT_EQ(pages.size(), 3);
  for (const QString& page : pages)
    EXPECT_TRUE(page.contains("仓库名称数量规格备注单价金额供应商")) << qPrintable(page);
  // Row 50 with its cells run together and the spaces gone; the empty remark leaves nothing
  // between the M4 cell and 0.35.
  EXPECT_TRUE(pages[2].contains("成品仓螺丝5010M4×12<b>0.353.5东莞五金"));
  EXPECT_TRUE(pages[2].contains("第3页共3页"));

  // list.pdf is a file, not a folder, so nothing can be created inside it.
  ExpectFileDialog({HomePath("list.pdf/inside.pdf")});
  EXPECT_THROW(report->PrintPreparedReport(), EFileError);
}

/// A print spooler of the test's own with one queue, which sends its jobs as they are to a socket of the test. The
/// system's print library keeps to the first spooler that it has spoken to in a process, so there is one for the
/// process, which shows its printer only while a test holds a PrinterShown.
class PrintQueue {
 public:
  explicit PrintQueue(const QString& printer) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port; getsockname then reads it back into address for the
    // device name below.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no socket for the printer");
    }
    const QString root = folder_.path();
    // The backend reads the jobs as another user.
    QFile::setPermissions(
        root, QFile::permissions(root) | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* name : {"spool", "cache", "state", "log"}) QDir(root).mkdir(name);
    WriteFile(root + "/cupsd.conf", QString("Listen %1/socket\nBrowsing No\nWebInterface No\n"
                                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                                        .arg(root)
                                        .toUtf8());
    WriteFile(root + "/cups-files.conf", QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                                 "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                                 "Printcap %1/printcap\n")
                                             .arg(root)
                                             .toUtf8());
    // Set before lpadmin starts, which inherits it, and before this process first speaks to a
    // spooler.
    qputenv("CUPS_SERVER", (root + "/socket").toUtf8());
    spooler_.start("/usr/sbin/cupsd", {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    const QString device = QString("socket://127.0.0.1:%1").arg(ntohs(address.sin_port));
    // lpadmin fails until the spooler listens, so it is tried again every 50 ms for up to ten
    // seconds. Its success ends the constructor. The raw model keeps the job's bytes unchanged.
    for (const QDeadlineTimer end(10'000); !end.hasExpired(); QThread::msleep(50)) {
      if (QProcess::execute("lpadmin", {"-p", printer, "-E", "-v", device, "-m", "raw"}) == 0) return;
    }
    spooler_.terminate();
    spooler_.waitForFinished();
    throw std::runtime_error("the print spooler does not start");
  }
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  ~PrintQueue() {
    spooler_.terminate();
    spooler_.waitForFinished();
    close(listener_);
  }

  /// The next job as the printer gets it.
  QByteArray Received() {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 20'000) != 1) return {};
    const int connection = accept(listener_, nullptr, nullptr);
    QByteArray job;
    char buffer[65536];
    // A raw connection carries no length: the job ends when the sender closes it and read returns
    // 0.
    for (ssize_t got; (got = read(connection, buffer, sizeof buffer)) > 0;) job.append(buffer, got);
    close(connection);
    return job;
  }

 private:
  QTemporaryDir folder_;
  int listener_;
  QProcess spooler_;
};

/// The system's printers shown for as long as it lives.
struct PrinterShown {
  PrinterShown() { HideSystemPrinters(false); }
  PrinterShown(const PrinterShown&) = delete;
  PrinterShown& operator=(const PrinterShown&) = delete;
  ~PrinterShown() { HideSystemPrinters(); }
};

TEST_F(ReportOutput, PrintsOnAPrinterByItsName) {
  // Static, so the spooler lives until the process ends rather than until this test does.
  static PrintQueue queue("仓库打印机");
  const PrinterShown shown;
  EXPECT_TRUE(PrinterNames().contains("仓库打印机"));
  {
    const PrinterSelection selection("仓库打印机");
    EXPECT_TRUE(report->PrintPreparedReport());
    ExpectOtherDialog("打印", true);
    EXPECT_TRUE(PrintWithDialog(*report->Prepared()));
  }
  // Each job comes on a connection of its own, so the two prints need two calls, the direct one
  // first.
  WriteFile(HomePath("printed.pdf"), queue.Received());
  WriteFile(HomePath("again.pdf"), queue.Received());
  EXPECT_EQ(PdfPages(HomePath("again.pdf")).size(), 3);
  const QStringList pages = PdfPages(HomePath("printed.pdf"));
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[0].contains("库存明细表"));
  // The text that Qt puts beside the drawing names 金 and 页 by their radicals, which look the same on paper.
  EXPECT_TRUE(pages[2].contains("成品仓螺丝5010M4×12<b>0.353.5东莞五"));
  EXPECT_TRUE(pages[2].contains("第3")) << qPrintable(pages[2]);

  const PrinterSelection unknown("没有这台打印机");
  try {
    report->PrintPreparedReport();
    ADD_FAILURE() << "printed on an unknown printer";
  } catch (const EReportError& error) {
    EXPECT_EQ(error.Message(), "找不到打印机 \"没有这台打印机\",请检查打印机的名称");
  }
}

TEST_F(ReportOutput, ExportsPicturesAndHtml) {
  const auto exported = [this](Owned<TfrExportFilter> filter, const QString& name) {
    filter->SetShowDialog(false);
    return report->ExportTo(*filter, HomePath(name)).replaceInStrings(HomePath(""), "").replaceInStrings("/", "");
  };
  // The ".5" is part of the name, not an extension, so the page number and .jpg are added after it
  // instead of replacing it.
  EXPECT_THAT(exported(CreateOwned<TfrJPEGExport>(), "单 1.5"),
              ElementsAre("单 1.5_1.jpg", "单 1.5_2.jpg", "单 1.5_3.jpg"));
  // 297 by 210 mm at 144 pixels per inch give 1683.8 by 1190.6, rounded up.
  EXPECT_EQ(QImage(HomePath("单 1.5_3.jpg")).size(), QSize(1684, 1191));

  EXPECT_THAT(exported(CreateOwned<TfrHTMLExport>(), "单.html"), ElementsAre("单.html"));
  const QString html = ReadFile(HomePath("单.html"));
  EXPECT_EQ(html.count("<section>"), 3);
  EXPECT_EQ(html.count("M4×12 &lt;b&gt;"), 50);

  // One row makes one page, and a single page gets no number in its file name.
  rows.resize(1);
  report->PrepareReport();
  EXPECT_THAT(exported(CreateOwned<TfrBMPExport>(), "单"), ElementsAre("单.bmp"));
  // The point lies in the header band, whose silver background is C0C0C0.
  EXPECT_EQ(QImage(HomePath("单.bmp")).pixelColor(62, 135), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(ReportOutput, ThePreviewPagesAndZooms) {
  TfrPreview& preview = ShowPreview();
  KeepPicture(preview, "report_preview");
  // On the first page already, so it stays there, as Next does on the last.
  preview.Prev();
  EXPECT_EQ(preview.CurrentPage(), 1);
  Press(preview, "PgDown");
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.OnePage();
  EXPECT_EQ(preview.Zoom(), 71);
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.ParentForm()->SetHeight(300);
  // Lets the new height reach the preview, whose fitted zoom then follows the window from 71 to
  // 33.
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
  // The last band is the page footer, so the picture is on each page, and saving must carry it
  // along.
  report->Template().Bands().back()->AddPicture({200, 0, 24, 24}).SetPicture(logo);
  report->PrepareReport();
  TfrPreview& preview = ShowPreview();
  ExpectFileDialog({HomePath("list")});  // the first kind offered
  preview.SaveToFile();
  EXPECT_TRUE(LastFileRequest().filter.startsWith("PDF 文件|*.pdf|")) << LastFileRequest().filter;
  EXPECT_EQ(PdfPages(HomePath("list.pdf")).size(), 3);
  // The second kind offered is the report's own, saved as list.frp.
  ExpectFileDialog({HomePath("list")}, 2);
  preview.SaveToFile();

  // Empties the preview, so that the pages checked below can come only from the file.
  preview.ShowReport(nullptr);
  EXPECT_FALSE(preview.Print());
  ExpectFileDialog({HomePath("list.frp")});
  preview.LoadFromFile();
  ASSERT_EQ(preview.PageCount(), 3);
  EXPECT_TRUE(preview.ShowsLoadedFile());
  for (const int page : {0, 2})
    EXPECT_TRUE(preview.Report()->PageImage(page, 96) == report->Prepared()->PageImage(page, 96));

  // One file cut short by nine bytes and one of another kind: both are refused, and the loaded
  // report stays shown.
  WriteFile(HomePath("cut.frp"), ReadFile(HomePath("list.frp")).chopped(9));
  for (const char* name : {"cut.frp", "list.pdf"}) {
    ExpectFileDialog({HomePath(name)});
    EXPECT_THROW(preview.LoadFromFile(), EReportError);
  }
  EXPECT_EQ(preview.PageCount(), 3);
}

}  // namespace
}  // namespace pelmora
