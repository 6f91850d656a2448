// Every form of the module prints with the formats that the program carries, on the sample factory.

#include "controls/data/data_controls.h"
#include "docbase/document_form.h"
#include "documents/purchasing/purchase_order.h"
#include "documents/warehouse/product_receipt.h"
#include "frame/binding/lists.h"
#include "frame/printing/print_preview.h"
#include "gallery/form_tour.h"
#include "planning/analysis/order_analysis.h"
#include "planning/planning_classes.h"
#include "planning/reports/price_comparison.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"
#include "platform/report/template.h"
#include "reportbase/record_editor.h"
#include "reportbase/report_form.h"
#include "support/grids.h"
#include "support/module.h"
#include "support/pdf.h"

namespace pelmora {
namespace {

// The preview pointer starts out null in each test, because the test framework builds a new
// fixture for every one. Only the tests that ask for the preview pay for its form.
class Printing : public ModuleTest<RegisterPlanningClasses, Contents::kSample> {
 protected:
  // The engine's classes are registered before the form text is read, since that text names
  // TfrPreview by its class name. Later calls return the same control, so one preview serves the
  // whole loop over the forms.
  TfrPreview& Preview() {
    if (!preview_) {
      RegisterReportEngineClasses();
      preview_ = &Find<TfrPreview>(
          ShowFormFrom("object F: TForm Width = 1000 Height = 600 object P: TfrPreview Align = alClient end end"), "P");
    }
    return *preview_;
  }

  /// The purchase orders' default format gets its amount in words in its head, after `text`.
  void AddToOrderHead(const QString& text = {}) {
    // The stored format is unpacked, altered and written back whole, so a test must call this
    // before it prints. It relies on the format having at least one band, the first being the
    // head.
    const Owned<TfrTemplate> format =
        TfrTemplate::FromBytes(Db().QueryValue("SELECT Data FROM PRINTS WHERE owner='fdCDD' AND DEFT='V'").ToBytes());
    TfrBand& head = *format->Bands().front();
    if (!text.isEmpty()) head.AddText({0, 0, 200, 20}, text);
    // This starts at 200, where the object for `text` ends, so the two do not overlap. The
    // bracketed expression is left for the report to work out when it prints.
    head.AddText({200, 0, 400, 20}, "大写 [sumbig(金额)]");
    Run({"UPDATE PRINTS SET Data=? WHERE owner='fdCDD'", {Variant::FromBytes(format->ToBytes())}});
  }

  /// The pages of the document's print with its default format.
  QStringList PrintedPages(TfdCustomBaseClass& document, const QString& name) {
    const QString path = HomePath(name + ".pdf");
    // The answer to the file dialog has to be in place before PrintBill runs, because the dialog
    // comes up inside that call. The chosen path then receives the PDF that is read back as text,
    // page by page.
    ExpectFileDialog({path});
    EXPECT_EQ(document.PrintBill({}, {}, PrintMode::kPrint), PrintResult::kDone);
    KeepPdf(path, name);
    return PdfPages(path);
  }

  /// A purchase order of that many lines, dated today.
  void AddPurchaseOrder(const QString& number, int lines) {
    Run({"INSERT INTO CGDDB (订单号, 下单时间, 供应商) VALUES (?, ?, '宁波精达电工材料有限公司')",
         {number, Variant::FromDate(Today())}});
    for (int line = 1; line <= lines; ++line) {
      Run(
          {"INSERT INTO CGDDB_ITEM (订单号, 物料编号, 品名规格, 单位, 数量, 单价, 金额, 交货时间)"
           " VALUES (?, 'YL-201', '硅钢片 71×71', '千克', ?, 2.5, ?, ?)",
           {number, line, 2.5 * line, Variant::FromDate(Today() + 7)}});
    }
  }

 private:
  TfrPreview* preview_ = nullptr;
};

// Each kind of form takes its own way to a first page: a new document through its report object, a
// stored one through PrintBill, a report and a record editor through the preview window. A form
// passes when that page holds its title and no message came up. Failures are gathered by class
// name, so one bad form does not hide the others.
TEST_P(Printing, EveryFormPrintsWithTheFormatsItIsGiven) {
  QStringList printed, faults;
  for (const TClass* type : ShowableForms()) {
    const Owned<TForm> form = ShowWithData(*type, Db());
    QString first_page;
    QString title = form->Caption();
    // Runs when the preview window opens. It must take the text before it clicks the exit button,
    // as the page belongs to the window.
    const auto read_window = [&](TprtPreview& window) {
      first_page = window.frPreview1->Report()->PageText(0);
      Click(window, "ExitButton");
    };
    const AnyMessages messages;
    auto* document = dynamic_cast<TfdCustomBaseClass*>(form.get());
    // A document is checked for the name of its bill, which takes the place of the form's caption.
    if (document) title = document->FILEINFO->BillName();
    if (document && document->IsNewBill()) {
      // The sample has none of this kind, and a new document is not printed: its format is, through its events.
      auto& report = Find<TfrReport>(*form, "frReport1");
      report.LoadFromBytes(
          Db().QueryValue({"SELECT Data FROM PRINTS WHERE owner=? AND DEFT='V'", {form->Name()}}).ToBytes());
      if (report.PrepareReport()) first_page = report.Prepared()->PageText(0);
    } else if (document) {
      document->PrintBill({}, {}, PrintMode::kPreview, &Preview());
      // Without a report the page text stays empty, and the missing title then lists the form as a
      // fault.
      if (Preview().Report()) first_page = Preview().Report()->PageText(0);
    } else if (auto* report = dynamic_cast<TfbiaoBaseClass*>(form.get())) {
      // A report without rows on the sample counts neither as printed nor as a fault, which is why
      // the number printed is checked at the end.
      if (!report->HasDataRows()) continue;
      ExpectForm<TprtPreview>(read_window);
      Click(*report, "aPreview");
    } else if (auto* editor = dynamic_cast<TbasedataForm*>(form.get())) {
      ExpectForm<TprtPreview>(read_window);
      editor->PrintRecord(PrintMode::kPreview);
    } else {
      continue;
    }
    if (messages.Count() > 0 || !first_page.contains(title)) faults += type->Name();
    printed += type->Name();
  }
  EXPECT_EQ(faults, QStringList());
  // Every kind of document and every record editor; the reports that have rows on the sample.
  EXPECT_GE(printed.size(), 30) << printed.join(' ');
}

TEST_P(Printing, AnOrderPrintsAsASlipOnOnePage) {
  TfdCDD& order = OpenDocument<TfdCDD>("PO-0901");
  // A price prints as the screen shows it, money with its two decimals.
  EXPECT_EQ(GridText(*order.Grid1, "单价,金额").section("; ", 0, 0), "71.5|7150");
  const QStringList pages = PrintedPages(order, "purchase_order");
  ASSERT_EQ(pages.size(), 1);
  // The text of a PDF row comes without gaps between its cells.
  // "1YL-202漆包铜线0.21mm千克10071.57,150.00" is row 1, the material, its name and unit, then 100 at
  // 71.5 for 7,150.00. The total reads quantity 600 and amount 10,700.00.
  for (const char* text : {"宁波清岚电器有限公司", "采购订单", "订单号:PO-0901", "供应商:宁波精达电工材料有限公司",
                           "序号物料编号品名规格单位数量单价金额", "1YL-202漆包铜线0.21mm千克10071.57,150.00",
                           "合计60010,700.00", "制单:管理员", "第1页共1页"})
    EXPECT_TRUE(pages[0].contains(text)) << text << "\n" << pages[0];
  // Printing also writes to the order: its print count stands at 1 afterwards.
  EXPECT_EQ(Rows("SELECT 打印次数 FROM CGDDB WHERE 订单号='PO-0901'"), "1");
}

// Three padded decimals and thousands for numbers: the slip prints a price as the screen paints it, to its third
// decimal; money keeps its two.
TEST_P(Printing, AnOrderPrintsItsPricesWithTheDecimalsTheScreenGivesThem) {
  SetDisplaySetting("DEC", "3");
  SetDisplaySetting("WIDEZERO", "1");
  SetDisplaySetting("DISPCOMMA", "1");
  // Only the price is updated here. The amount expected on the slip, 100 × 1234.5 = 123,450.00,
  // therefore has to follow from the new price.
  Run("UPDATE CGDDB_ITEM SET 单价=1234.5 WHERE 订单号='PO-0901' AND 物料编号='YL-202'");
  TfdCDD& order = OpenDocument<TfdCDD>("PO-0901");
  const TkvGrid& lines = *order.Grid1;
  ASSERT_EQ(lines.ShownText(lines.FindColumn("单价"), 1), "1,234.500");
  ASSERT_EQ(lines.ShownText(lines.FindColumn("单价"), 2), "7.100");
  const QString page = PrintedPages(order, "purchase_order_three_decimals").value(0);
  // Run together, the cells of the first row end in 100.000, 1,234.500 and 123,450.00: three
  // decimals for quantity and price, two for money.
  for (const char* text :
       {"1YL-202漆包铜线0.21mm千克100.0001,234.500123,450.00", "2YL-201硅钢片71×71千克500.0007.1003,550.00"})
    EXPECT_TRUE(page.contains(text)) << text << "\n" << page;
}

TEST_P(Printing, ALongOrderRepeatsItsHeadOnEveryPage) {
  AddPurchaseOrder("PO-LONG", 50);
  const QStringList pages = PrintedPages(OpenDocument<TfdCDD>("PO-LONG"), "long_purchase_order");
  ASSERT_EQ(pages.size(), 3);
  for (int page = 0; page < 3; ++page) {
    for (const QString& text :
         {QString("采购订单"), QString("订单号:PO-LONG"), QString("物料编号"), QString("第%1页共3页").arg(page + 1)})
      EXPECT_TRUE(pages[page].contains(text)) << text << "\n" << pages[page];
  }
  // Row 20 falls on the second page: quantity 20, price 2.5 and amount 50.00 stand side by side as
  // "202.550.00".
  EXPECT_TRUE(pages[1].contains("20YL-201硅钢片71×71千克202.550.00")) << pages[1];
  EXPECT_TRUE(pages[2].contains("合计12753,187.50")) << pages[2];
  EXPECT_TRUE(pages[2].contains("制单:") && !pages[1].contains("制单:")) << "the signatures end the order";
}

TEST_P(Printing, PricesStayOffThePaperOfAUserWithoutThePriceRight) {
  // A format of the site's own, which shows the order's amount in its head through a field the site has added.
  AddToOrderHead("总额 [原币金额]");
  // The added field lives on the opened form and not in the database, so it is put there each time
  // an order is opened. Its field name is what the format's [原币金额] looks up.
  const auto print = [&](const QString& name) {
    TfdCDD& order = OpenDocument<TfdCDD>("PO-0901");
    auto* total = Create<TCDBEdit>(&order);
    total->SetParent(&Find<TWinControl>(order, "topGroup"));
    total->SetFieldName("原币金额");
    total->SetText("10700");
    // Setting the text by code may count as an edit, so the mark is cleared to print the order as
    // an unmodified one.
    order.ClearModified();
    return PrintedPages(order, name).value(0);
  };
  // The user with full rights goes first, to show that the format really prints the amount: 7150 +
  // 3550 = 10700, in figures and in words. Otherwise its absence below would prove nothing.
  EXPECT_TRUE(print("purchase_order_own").contains("总额10700大写壹万零柒佰元整"));

  // The document's tag is the key under which rights are granted. The mask 0xFF lets the user open
  // and print the order, yet does not include the right to see prices.
  const int kind = OpenDocument<TfdCDD>("PO-0901").Tag();
  SignInAs("张三", {{kind, 0xFF}});
  const QString page = print("purchase_order_without_prices");
  // The quantity 100 is followed directly by the delivery date 2025-03-06, so the price and amount
  // between them print as nothing.
  EXPECT_TRUE(page.contains("1YL-202漆包铜线0.21mm千克1002025-03-06")) << page;
  EXPECT_TRUE(page.contains("合计600")) << page;
  for (const char* price : {"71.5", "7150", "10700", "壹万"})
    EXPECT_FALSE(page.contains(price)) << price << "\n" << page;
}

TEST_P(Printing, AnOrderPrintsItsAmountInWordsWithZeroOnlyBetweenDigits) {
  AddToOrderHead();
  // Both lines have quantity 1, so price and amount are equal, and the second line adds 0.5 to the
  // total. Each call overwrites the same two lines, which keeps the cases independent.
  const auto print = [&](const QString& name, const char* first_amount) {
    Run({"UPDATE CGDDB_ITEM SET 数量=1, 单价=?, 金额=? WHERE 订单号='PO-0901' AND 物料编号='YL-202'",
         {first_amount, first_amount}});
    Run("UPDATE CGDDB_ITEM SET 数量=1, 单价=0.5, 金额=0.5 WHERE 订单号='PO-0901' AND 物料编号='YL-201'");
    return PrintedPages(OpenDocument<TfdCDD>("PO-0901"), name).value(0);
  };
  // The words are for the total, 0.5 above the amount given. 99999999.5 becomes 100000000, a round
  // sum. 100000000 becomes 100000000.5, with no 零 before the 伍角. 100005000 becomes 100005000.5,
  // where 零 stands for the gap between 亿 and 伍仟.
  const struct {
    const char *amount, *words;
  } cases[] = {
      {"99999999.5", "大写壹亿元整"}, {"100000000", "大写壹亿元伍角整"}, {"100005000", "大写壹亿零伍仟元伍角整"}};
  for (const auto& c : cases) {
    const QString page = print(QString("order_of_") + c.amount, c.amount);
    EXPECT_TRUE(page.contains(c.words)) << c.words << "\n" << page;
  }
}

TEST_P(Printing, ALineCostIsHiddenFromAUserWithoutThePriceRight) {
  // The document is opened once to learn its tag and again after the sign-in, so that the columns
  // are looked at under the new user's rights.
  SignInAs("张三", {{OpenDocument<TfdJCD>().Tag(), 0xFF}});
  const TkvGrid& lines = *OpenDocument<TfdJCD>().Grid1;
  EXPECT_FALSE(lines.ColumnByHeader("成本单价")->Visible() || lines.ColumnByHeader("成本金额")->Visible());
  EXPECT_TRUE(lines.ColumnByHeader("数量")->Visible());
}

TEST_P(Printing, NarrowColumnsKeepTheirCaptionsOnOneLine) {
  auto& analysis = OpenDocument<TfdDDMrpDan>();
  auto& report = Find<TfrReport>(analysis, "frReport1");
  report.LoadFromBytes(Db().QueryValue("SELECT Data FROM PRINTS WHERE owner='fdDDMrpDan'").ToBytes());
  ASSERT_TRUE(report.PrepareReport());
  WritePdf(*report.Prepared(), HomePath("analysis.pdf"));
  // The whole header row is expected as one unbroken run of text. A caption that wrapped would put
  // its second half elsewhere and break the run.
  EXPECT_TRUE(PdfPages(HomePath("analysis.pdf"))
                  .value(0)
                  .contains("序号产品编号品名规格单位订单数量交货时间制造数量Bom开工时间完工时间制造部门库存量在制量"
                            "本次占用量已占用量净需求量占料备注"));
}

TEST_P(Printing, AWideComparisonGoesOnFurtherSheetsWithItsHeadersOnEach) {
  for (int order = 1; order <= 6; ++order) {
    const QString number = QString("S%1").arg(order);
    Run({"INSERT INTO SCJFB_ITEM (订单号, 产品编号, 制造数量) VALUES (?, 'CP-FT30', 1)", {number}});
    for (int material = 1; material <= 30; ++material) {
      // The quantity per unit is the number of the material and the price is the number of the
      // order, so a cell tells where it belongs: M30 in S1 is 30, 1 and 30.
      Run({"INSERT INTO MRP_JY_B (订单号, 物料编号, 单位, 单位用量, 单价) VALUES (?, ?, '个', ?, ?)",
           {number, QString("M%1").arg(material, 2, 10, QChar('0')), material, order}});
    }
  }
  auto& report = OpenReport<TfbCPCBDBBiao>();
  report.cPM->SetText("CP-FT30");
  // Return in the product field fills the list of orders, so it has to come before any of them can
  // be ticked.
  Press(*report.cPM, "Return");
  CheckItems(*report.chklstDD, {"S1", "S2", "S3", "S4", "S5", "S6"});
  Click(report, "BitBtn1");
  ExpectFileDialog({HomePath("comparison.pdf")});
  Click(report, "aPrint");
  KeepPdf(HomePath("comparison.pdf"), "comparison");
  const QStringList pages = PdfPages(HomePath("comparison.pdf"));
  // Two rows of pages, each of two sheets side by side; the second of each begins with the materials again.
  ASSERT_EQ(pages.size(), 4);
  for (int page = 0; page < 4; ++page) {
    for (const QString& text :
         {QString("产品料件采购价格对比表"), QString("物料编号"), QString("第%1页共4页").arg(page + 1)})
      EXPECT_TRUE(pages[page].contains(text)) << text << "\n" << pages[page];
  }
  // S6 comes first and S1 last, so the first sheet has M01 with 1, 6 and 6, and the sheet beside
  // it M01 with 1, 1 and 1. M30 in S1 ends the fourth page, which shows that the pages go across
  // before they go down.
  EXPECT_TRUE(pages[0].contains("物料编号品名规格单位S6|数量") && pages[0].contains("M01个166")) << pages[0];
  EXPECT_TRUE(pages[1].contains("物料编号S1|数量S1|单价S1|金额") && pages[1].contains("M01111")) << pages[1];
  EXPECT_TRUE(pages[3].contains("M3030130")) << pages[3];
}

// The parameterised tests above run only through this line, here on SQLite alone.
ON_SQLITE(Printing);

}  // namespace
}  // namespace pelmora
