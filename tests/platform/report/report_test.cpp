/*
 * Checks how a report turns bands and rows into pages. A test adds bands to the format, then
 * compares the texts from Pages(), where a line break separates printed bands and a bar the
 * objects within one. Where text alone cannot tell, Items() gives the boxes, scales and pictures
 * of a prepared page. The last tests cover reading a written format, refusing a damaged one and
 * the messages of a failed preparation.
 */
#include "platform/report/report_fixture.h"

namespace pelmora {
namespace {

using testing::ElementsAre;

TEST_F(ReportTest, RepeatsTheHeaderAndNumbersAndSumsEachPage) {
  // Title, page header, header, two rows and the page footer fill the six lines. The page footer
  // sums its own page, 1,000.1 + 0.2 = 1000.3 and then 3, while the list's footer sums the three
  // rows, 1003.3.
  SetPageLines(6);
  AddBand(btTitle, {"标题"});
  AddBand(btPageHeader, {"页眉"});
  AddBand(btHeader, {"序号", "名称"});
  AddBand(btData, {"[LINE#]", "[名称]"});
  AddBand(btFooter, {"[COUNT()]", "[SUM(数量)]"});
  AddBand(btSummary, {"制单"});
  AddBand(btPageFooter, {"[PAGE#]/[TOTALPAGES]", "[SUM(数量)]"});
  EXPECT_THAT(Pages(), ElementsAre("标题\n页眉\n序号|名称\n1|螺丝\n2|螺母\n1/2|1000.3",
                                   "页眉\n序号|名称\n3|垫片\n3|1003.3\n制单\n2/2|3"));
}

TEST_F(ReportTest, GroupsKeepTheirHeaderWithALineAndEndOnTheirLastPrintedRecord) {
  rows.insert(2, {"丙", "隐藏", "50"});
  // Record 2, the inserted one, is not printed. It is the whole of group 丙, so its header and
  // footer vanish too and its 50 is in no sum.
  report->OnBeginBand = [&](TfrBand* band, bool& print) { print = !band->DataSet() || lines->RecNo() != 2; };
  // The first group takes four lines. The fifth would hold the next group's header, but without a
  // row under it, so both move on.
  SetPageLines(5);
  AddBand(btGroupHeader, {"[仓库]仓"}).SetCondition("[仓库]");
  AddBand(btData, {"[LINE#]", "[名称]"});
  AddBand(btGroupFooter, {"[仓库]小计", "[SUM(数量)]"});
  AddBand(btSummary, {"[SUM(数量)]"});
  EXPECT_THAT(Pages(), ElementsAre("甲仓\n1|螺丝\n2|螺母\n甲小计|1000.3", "乙仓\n1|垫片\n乙小计|3\n1003.3"));
}

TEST_F(ReportTest, AnOuterGroupEndsTheInnerOneAndMayStartAPage) {
  // Rows two and three share the name 螺母, so the inner group ends between them just because the
  // outer one does.
  rows = {{"甲", "螺丝", "1"}, {"甲", "螺母", "2"}, {"乙", "螺母", "4"}};
  TfrBand& outer = AddBand(btGroupHeader, {"[仓库]"});
  outer.SetCondition("[仓库]");
  outer.SetStartsPage(true);
  AddBand(btGroupHeader, {"[名称]"}).SetCondition("[名称]");
  AddBand(btData, {});
  AddBand(btGroupFooter, {"内[SUM(数量)]"});
  AddBand(btGroupFooter, {"外[SUM(数量)]"});
  EXPECT_THAT(Pages(), ElementsAre("甲\n螺丝\n内1\n螺母\n内2\n外3", "乙\n螺母\n内4\n外4"));
}

TEST_F(ReportTest, BlankLinesAreNotNumberedAndAFurtherEmptyListIsLeftOut) {
  // Three rows are padded with a fourth, blank line, which has no number and does not count.
  least_lines = 4;
  Create<TfrUserDataset>(form.get())->SetName("None");
  Find<TfrUserDataset>(*form, "None").SetRangeEndCount(0);
  AddBand(btData, {"#[LINE#]"});
  AddBand(btFooter, {"[COUNT()]"});
  AddBand(btHeader, {"无"});
  AddBand(btData, {"无"}).SetDataSetName("None");
  AddBand(btData, {"列"}).SetDataSetName("Columns");
  EXPECT_THAT(Pages(), ElementsAre("#1\n#2\n#3\n#\n3\n列\n列\n列"));
}

TEST_F(ReportTest, RaisesItsEventsInOrderOnACopyOfTheFormat) {
  rows.resize(1);
  headers.resize(2);
  AddBand(btColumns, {}).SetDataSetName("Columns");
  TfrBand& data = AddBand(btData, {"[cell]", "[a]"});
  data.Views()[0]->SetPerColumn(true);
  QStringList log;
  lines->OnFirst = [&](TObject*) { log << "first"; };
  lines->OnNext = [&](TObject*) { log << (lines->Eof() ? "end" : "next"); };
  report->OnBeginBand = [&](TfrBand* band, bool&) { log << "band " + band->DataSet()->Name(); };
  report->OnPrintColumn = [&](int column, int&) { log << QString::number(column); };
  report->OnBeforePrint = [&](TStringList& text, TfrView* view) {
    log << text[0];
    if (text[0] == "[a]") text.SetText("[b]");
    // The view is a copy made for printing: the tag in the format must still be empty afterwards.
    view->SetTagStr("changed");
  };
  report->OnGetValue = [&](const QString& name, Variant&) { log << name; };
  report->OnEndDoc = [&] { log << "done"; };
  ASSERT_TRUE(report->PrepareReport());
  EXPECT_EQ(log.join(","), "1,2,first,band Lines,[a],b,1,[cell],cell,2,[cell],cell,end,done");
  EXPECT_EQ(data.Views()[0]->TagStr(), "");
}

TEST_F(ReportTest, OffersItsOwnNamesFirstAndKeepsThemFromABlankAnswer) {
  QStringList asked;
  // As a form answers on the lines that only fill a page: an empty text for whatever it does not know.
  report->OnGetValue = [&](const QString& name, Variant& value) {
    asked << name;
    value = name == "数量" ? Variant(rows.value(lines->RecNo()).value(2)) : Variant(QString());
    // An answer that is not blank beats the report's own value, hence 1/几; the blank ones for
    // LINE#, PAGE#, SUM and COUNT do not.
    if (name == "TOTALPAGES") value = "几";
  };
  AddBand(btData, {"[LINE#]", "[数量]"});
  AddBand(btPageFooter, {"[PAGE#]/[TOTALPAGES]", "[SUM(数量)]", "[COUNT()]"});
  EXPECT_THAT(Pages(), ElementsAre("1|1,000.1\n2|0.2\n3|3\n1/几|1003.3|3"));
  for (const char* name : {"LINE#", "PAGE#", "TOTALPAGES", "SUM(数量)", "COUNT()"}) EXPECT_TRUE(asked.contains(name));
}

TEST_F(ReportTest, ReplacesNamesInBrackets) {
  const FixedClock clock(EncodeDate(2025, 3, 3));
  headers = {"单价(含税)", "备注", "DATE2"};
  rows = {{"1234.565", "见[单价(含税)]", ""}};
  // Knows "variable*2" and "function(variable)".
  report->Evaluator = [](const QString& text, const auto& variable, const auto& function) -> Variant {
    // For 单价(含税)*2 the evaluator asks for the name without its last two characters and doubles
    // 1234.565 to 2469.13.
    if (text.endsWith("*2")) return variable(nullptr, text.chopped(2)) * 2;
    const Variant argument = variable(nullptr, text.section('(', 1).chopped(1));
    return function(nullptr, text.section('(', 0, 0), std::span(&argument, 1));
  };
  report->OnUserFunction = [](const QString& name, std::span<const Variant> arguments, Variant& value) {
    // The evaluator hands over one argument, yet a third is read: the report has to fill up the
    // missing ones, and they print as nothing.
    value = name + arguments[0].ToText() + arguments[2].ToText();
  };
  auto& view = static_cast<TfrMemoView&>(*AddBand(btData, {""}).Views()[0]);
  view.SetWidth(600);
  const struct {
    // The format touches numbers, not text. Brackets within a value are not replaced again, an
    // unknown name prints nothing, and a bracket without its end stays as written.
    const char *text, *format, *printed;
  } cases[] = {{"a[单价(含税)]b[DATE]", "", "a1234.565b2025-03-03"},
               {"[单价(含税)]元", "#,##0.00", "1,234.57元"},
               {"[备注]", "0.00", "见[单价(含税)]"},
               {"[[单价(含税)]*2]", "", "2469.13"},
               {"[F(DATE)]", "", "F2025-03-03"},
               {"<[无人认识][]>", "0.00", "<>"},
               {"a[b", "", "a[b"}};
  for (const auto& c : cases) {
    view.SetText(c.text);
    view.SetNumberFormat(c.format);
    EXPECT_THAT(Pages(), ElementsAre(c.printed)) << c.text;
  }
}

TEST_F(ReportTest, WrapsChineseAndGrowsTheWholeRowButNeverBreaksANumber) {
  rows = {{"一二三四五六七，八九十 stainless steel", "一二三四五六七八九十一二三四五", "1,234,567,890,123.45"}};
  TfrBand& band = AddBand(btData, {"[仓库]", "[名称]", "[数量]"});
  // Just the first object may grow, yet its neighbours get the same height and the object below it
  // moves down. The other two keep to their width by shrinking their text.
  band.Views()[0]->SetGrows(true);
  band.SetHeight(48);
  band.AddText({0, 24, 100, 24}, "下方");
  AddBand(btSummary, {"末尾"});
  ASSERT_TRUE(report->PrepareReport());
  EXPECT_EQ(Items()[0].text, "一二三四五六\n七，八九十\nstainless steel");
  EXPECT_GT(Items()[0].box.height(), 48);
  EXPECT_EQ(Items()[2].box.height(), Items()[0].box.height());
  EXPECT_DOUBLE_EQ(Items()[3].box.top(), Items()[0].box.bottom());
  EXPECT_DOUBLE_EQ(Items()[4].box.top(), Items()[3].box.bottom());
  EXPECT_EQ(Items()[2].text, rows[0][2]);
  for (const int shrunk : {1, 2}) EXPECT_LT(Items()[shrunk].text_scale, 1);
}

TEST_F(ReportTest, ALineHigherThanAPageLosesNoText) {
  QString text;
  // 200 different characters, so a lost, repeated or misplaced one shows when the pages are
  // joined.
  for (int i = 0; i < 200; ++i) text += QChar(u'一' + i);
  rows = {{"", text, ""}};
  SetPageLines(5);
  AddBand(btData, {"[名称]"}).Views()[0]->SetGrows(true);
  const QStringList pages = Pages();
  EXPECT_GT(pages.size(), 3);
  EXPECT_EQ(pages.join(""), text);
  for (const PrintedPage& page : report->Prepared()->pages) {
    EXPECT_GE(page[0].box.height(), (page[0].text.count('\n') + 1) * 16);
    EXPECT_LT(page[0].box.bottom(), report->Prepared()->paper.height());
  }
}

TEST_F(ReportTest, ColumnsShrinkAndThenGoOnFurtherSheetsThatBeginWithTheFirstAgain) {
  rows.resize(2);
  AddBand(btColumns, {}).SetDataSetName("Columns");
  AddBand(btHeader, {"序", "[header]"}).Views()[1]->SetPerColumn(true);
  AddBand(btData, {"[LINE#]", "[cell]"}).Views()[1]->SetPerColumn(true);
  AddBand(btFooter, {"计", "[SUM(cell)]"}).Views()[1]->SetPerColumn(true);
  // A width of 0 leaves the column out. The fixed 100 and twice 400 make 900, which is shrunk to
  // 718.
  std::vector<int> widths = {400, 0, 400};
  report->OnPrintColumn = [&](int column, int& width) { width = widths[column - 1]; };
  EXPECT_THAT(Pages(), ElementsAre("序|仓库|数量\n1|甲|1,000.1\n2|甲|0.2\n计|1000.3"));
  EXPECT_NEAR(Items()[2].box.right() - Items()[0].box.left(), 718, 0.01);

  // Now 1300 is too much to shrink: the third column goes to a second sheet, which repeats the
  // fixed object and the first column.
  widths[1] = 400;
  EXPECT_THAT(Pages(),
              ElementsAre("序|仓库|名称\n1|甲|螺丝\n2|甲|螺母\n计", "序|仓库|数量\n1|甲|1,000.1\n2|甲|0.2\n计|1000.3"));
}

TEST_F(ReportTest, AFormatSurvivesBeingWritten) {
  QImage logo(4, 2, QImage::Format_RGB32);
  logo.fill(Qt::red);
  // The quote and the line break test the escaping in the written format; the break comes back as
  // a bare line feed.
  TfrBand& band = AddBand(btTitle, {"它's\r\n两行"}, 60);
  static_cast<TfrMemoView*>(band.Views()[0])->Font().SetStyle({fsBold});
  band.AddPicture({100, 0, 40, 20}).SetPicture(logo);
  report->LoadFromBytes(report->Template().ToBytes());
  ASSERT_TRUE(report->PrepareReport());
  EXPECT_EQ(Items()[0].text, "它's\n两行");
  EXPECT_TRUE(report->Prepared()->styles[Items()[0].style].font.bold());
  EXPECT_EQ(Items()[1].picture, logo);
}

TEST_F(ReportTest, RefusesADamagedFormatAndForgetsTheOneBefore) {
  const QByteArray start = "object F: TfrTemplate ";
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  const QByteArray damaged[] = {QByteArray("\x19\x00\xff\xfe", 4),
                                start + "object B: TfrBand",
                                start + "object B: TForm end end",
                                start + "object V: TfrMemoView end end",
                                start + "object B: TfrBand BandType = btNone end end",
                                start + "object B: TfrBand Height = -1 end end",
                                start + "Margin = 2000000000 end",
                                start + "Margin = " + QByteArray(200'000, '('),
                                start + "PaperWidth = 99999999999999999999 end",
                                start + "object B: TfrBand Height = '高' end end",
                                start + "object B: TfrBand Height == 3 end end",
                                start + start.repeated(50'000)};
  for (const QByteArray& bytes : damaged) {
    // Gives the load something to forget, since the format is empty after each failure.
    AddBand(btTitle, {"旧"});
    EXPECT_THROW(report->LoadFromBytes(bytes), EReportError) << bytes.left(70).data();
    EXPECT_TRUE(report->Template().Bands().empty());
  }
}

TEST_F(ReportTest, TellsWhyItCannotBePrepared) {
  report->Evaluator = [](const QString&, const auto&, const auto&) -> Variant { throw Exception("除数为零"); };
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] {}, "打印格式是空的"},
      {[&] { AddBand(btData, {}).SetDataSetName("Other"); }, "数据源 Other 不存在"},
      {[&] { AddBand(btFooter, {}); }, "上方没有数据区"},
      {[&] { AddBand(btHeader, {}); }, "下方没有数据区"},
      {[&] { AddBand(btTitle, {"[1/0]"}); }, "[1/0] 除数为零"},
      {[&] { AddBand(btPageHeader, {}, 1040), AddBand(btData, {"行"}); }, "纸张太小"}};
  for (const auto& [build, message] : cases) {
    // Loading nothing empties the format, so the case starts without the bands of the one before.
    report->LoadFromBytes({});
    build();
    ExpectMessage(message);
    EXPECT_FALSE(report->PrepareReport()) << message;
    EXPECT_EQ(report->CurrentBand(), nullptr);
    // A failed preparation leaves nothing to print, so printing throws.
    EXPECT_THROW(report->PrintPreparedReport(), EReportError);
  }
}

}  // namespace
}  // namespace pelmora
