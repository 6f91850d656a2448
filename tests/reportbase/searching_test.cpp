/*
 * Follows a search condition from what the user types to the rows it finds. BracketedCondition is
 * tried alone, without a database; the other tests go through the query panel, the condition grid,
 * saved templates and the dialog that asks for a template's values. Results are mostly judged by
 * the order numbers listed, so a condition must work and not merely look right. Text with quotes,
 * brackets or an OR is entered by each of these ways, and has to stay a value or be refused.
 */
#include "controls/edits/combo_box.h"
#include "controls/grid/inplace_grid.h"
#include "platform/ui/button.h"
#include "reportbase/orders_fixture.h"
#include "reportbase/parameter_dialog.h"
#include "reportbase/user_condition.h"

namespace pelmora {
namespace {

TEST(UserCondition, CannotLeaveItsBrackets) {
  // Between brackets these would close them early, start a comment or a second statement, or leave
  // a text or parameter open. In [(]=1) OR (1=[)] the brackets pair up if those inside the names
  // are counted; outside the names a closing one comes first.
  for (const char* text : {"1=1) OR (1=1", "(a=1", "a=1; DELETE FROM t", "a=1 --", "a=1 /* */", "a=?", "a='x",
                           "[(]=1) OR (1=[)]", "\"(\"=1) OR (1=\")\"", "[a'b]=1", "a='x'y' ) OR (1=1"})
    EXPECT_THROW(BracketedCondition(text), Exception) << text;
  // Within a closed text or a bracketed name, brackets, semicolons, dashes and question marks are
  // plain characters and pass unchanged.
  for (const char* text : {"a=';--)?' OR (b=1)", "a='O''Brien'", "a=''", "[a)b]=1"})
    EXPECT_EQ(BracketedCondition(text).Text(), u'(' + QString(text) + u')');
  // A lone quote between letters is taken as part of the name and doubled, so that O'Brien can be
  // typed as it is.
  EXPECT_EQ(BracketedCondition("a='O'Brien'").Text(), "(a='O''Brien')");
  // Blanks and line breaks alone count as no condition, instead of becoming an empty pair of
  // brackets.
  EXPECT_TRUE(BracketedCondition(" \r\n").IsEmpty());
}

class Searching : public OrdersTest {
 protected:
  static void ApplyTemplate(TForm& report, const QString& name) {
    Click(*Find<TPopupMenu>(report, "popmenuQryFilter").Items()->Find(name));
  }
  static void SearchByGrid(TTrialList& list, const QString& rows) {
    // Rows left from the search before would otherwise join the new condition.
    list.grdUSF->Reset();
    // The bars part the seven columns in this order. In ||单价|>||1.5| the link, both brackets and
    // 项目项目 are blank.
    EnterRows(*list.grdUSF, "前项关联,前括号,项目,条件,项目项目,项目值,后括号", rows);
    Press(list, "F5");
  }
};
ON_BOTH_ENGINES(Searching);

TEST_P(Searching, ThePanelsControlsMakeTheCondition) {
  auto& list = OpenReport<TTrialList>();
  EXPECT_TRUE(list.For1->Focused());
  EXPECT_FALSE(list.HasDataRows());
  Press(list, "Return");
  // With nothing typed, the dates of the panel still narrow the search to March, which leaves out
  // A1.
  EXPECT_EQ(Numbers(list), "A2; A3; A4");
  EXPECT_EQ(Pane(list, "stsDisp1"), "总行数:3");
  ExpectSoundLayout(list);
  KeepPicture(list, "document_list");

  // What is typed is compared as a value: O'Brien finds his order, while texts that would widen a
  // pasted statement match nobody.
  const std::pair<const char*, const char*> anyone[] = {
      {"张三", "A2"}, {"O'Brien", "A3"}, {"x' OR '1'='1", ""}, {"1) OR (1=1", ""}, {"a'", ""}};
  for (const auto& [text, found] : anyone) {
    Type(list, "edtAnyone", text + QString("\n"));
    EXPECT_EQ(Numbers(list), found) << text;
  }
  Press(list, "F3");
  EXPECT_FALSE(list.grpQuery->Visible());
  EXPECT_TRUE(list.Grid1->Focused());
}

TEST_P(Searching, AChosenOperatorIsKeptForTheNextTime) {
  auto& first = OpenReport<TTrialList>();
  RightClickAt(Find<TControl>(first, "edtCustomer"), {5, 5});
  // The right click settles which control the operator is for. The menu is closed again, and its
  // item is then clicked by name.
  Find<TPopupMenu>(first, "popMenu").CloseMenu();
  Click(first, "like1");
  CloseAndFree(first);

  auto& list = OpenReport<TTrialList>();
  // No customer is called just 华, so finding 华南 and 华东 proves that like has outlived the first
  // form.
  Type(list, "edtCustomer", "华\n");
  EXPECT_EQ(Numbers(list), "A2; A4");
}

TEST_P(Searching, AFilterIsAppliedAndShownInTheControls) {
  // Behind the line break stand values for controls by name. The pair nothing=1 fits no control
  // and is passed over.
  auto& list = OpenReport<TTrialList>(
      Sql("日期>='2025-02-01' AND 日期<='2025-02-28' AND 客户=?\r\nedtAnyone=张三,nothing=1", {"华东"}));
  EXPECT_EQ(Numbers(list), "A1");
  QStringList shown;
  for (const char* name : {"For1", "To1", "edtCustomer", "edtAnyone"}) shown += BoundTextOf(Find<TControl>(list, name));
  EXPECT_EQ(shown.join(u'|'), "2025-02-01|2025-02-28|华东|张三");
}

TEST_P(Searching, ASearchNarrowsOrWidensTheResult) {
  auto& report = OpenReport<TTrialReport>("单号='A1' OR 单号='A2'");
  EXPECT_TRUE(Find<TWinControl>(report, "edtCustomer").Focused());
  Type(report, "edtCustomer", "华南");
  Find<TControl>(report, "btnSearchInResult").Click();
  EXPECT_EQ(Numbers(report), "A2");
  Type(report, "edtCustomer", "O'Brien");
  // Widening starts from the narrowed result: A3 joins A2, but A1, dropped by the search before,
  // does not come back.
  Find<TControl>(report, "btnSearchOrResult").Click();
  EXPECT_EQ(Numbers(report), "A3; A2");
}

// The statement keeps a typed % or _ itself; the status bar shows the condition as the planner typed it.
TEST_P(Searching, TheStatusBarShowsTheConditionAsTyped) {
  auto& list = OpenReport<TTrialList>();
  // The hint holds the control's operator; like also puts a % behind the typed text.
  Find<TControl>(list, "edtCustomer").SetHint("like");
  // Taken as a wildcard, 华_ would match 华东 and 华南. Finding nothing shows that it is read
  // literally, while O'B still finds A3 through the added %.
  const struct {
    const char *typed, *found, *shown;
  } cases[] = {{"华_", "", "客户 LIKE '华_%'"},
               {"1%", "", "客户 LIKE '1%%'"},
               {"[华]", "", "客户 LIKE '[华]%'"},
               {"O'B", "A3", "客户 LIKE 'O''B%'"},
               {"O'B_", "", "客户 LIKE 'O''B_%'"}};
  for (const auto& c : cases) {
    Type(list, "edtCustomer", c.typed + QString("\n"));
    EXPECT_EQ(Numbers(list), c.found) << c.typed;
    EXPECT_EQ(Pane(list, "stsFilter"), "日期>='2025-03-01' AND 日期 <= '2025-03-31 23:59:59' AND " + QString(c.shown))
        << c.typed;
  }
  Click(list, "radUser");
  SearchByGrid(list, "||客户|like||华_|; OR||客户|=||a  b|");
  // Both blanks inside 'a  b' must survive, since the pane shows the value that was searched for.
  EXPECT_EQ(Pane(list, "stsFilter"), "客户 like '华_%' OR 客户 = 'a  b'");
}

TEST_P(Searching, TheConditionGridBuildsOrRefuses) {
  auto& list = OpenReport<TTrialList>();
  Click(list, "radUser");
  // Typing picks from the lists: 客 gives 客户 and l gives like. The empty entry skips 项目项目, and 华东
  // is the value.
  Type(list, "客\nl\n\n华东");
  Press(list, "F5");
  EXPECT_EQ(Trim(list.meoLogic->Text()), "客户 like '华东%'");

  // With 是 in the fifth column the value names a column, so 已交 is compared with 数量. In the last
  // case 华 admits A1, A2 and A4 and the price admits A3; 数量>=5 then drops A2, whose quantity is 0.
  const std::pair<const char*, const char*> sound[] = {
      {"||单价|>||1.5|; AND||数量|<||100|", "A2; A3"},
      {"||已交|>|是|数量|", "A3"},
      {"||客户|like|是|客户|", "A1; A2; A3; A4"},
      {"||客户|like||华_|", ""},
      {"OR||客户|=||O'Brien|", "A3"},
      {"|(|客户|like||华|; OR||单价|=||3|); AND||数量|>=||5|", "A1; A3; A4"}};
  for (const auto& [rows, found] : sound) {
    SearchByGrid(list, rows);
    EXPECT_EQ(Numbers(list), found) << rows;
  }
  ExpectSoundLayout(list);
  KeepPicture(list, "condition_grid");

  const std::pair<const char*, const char*> faulty[] = {
      {"||单价|||1|", "第1 行选择了项目,但没有指定条件"},
      {"||单价|>||1|; ||数量|>||1|", "第2 行 没有指定与前项的关联关系"},
      {"|(|单价|>||1|", "条件中的括号不配对"},
      {"||1=1 OR 单价|>||1|", "必须从列表中选取"},
      {"||单价|>0 OR 1=||1|", "必须从列表中选取"},
      {"|NOT|单价|>||1|", "只能录入括号"},
      {"||单价|>|是|0) OR (1=1|", "查询条件有误"}};
  for (const auto& [rows, message] : faulty) {
    ExpectMessage(message);
    SearchByGrid(list, rows);
    // A refused condition runs no query, so the rows of the last sound one, A1; A3; A4, are still
    // listed.
    EXPECT_EQ(Numbers(list), "A1; A3; A4") << rows;
  }
}

TEST_P(Searching, TemplatesAreSavedRenamedAndDeletedForEachForm) {
  Run("INSERT INTO BILLBIAOQRYB VALUES('fTrialList','大单','数量>50'),('fOther','华东','1=0')");
  auto& list = OpenReport<TTrialList>("客户='华东'");
  const auto save_as = [&](const QString& name, const char* refusal = nullptr) {
    Type(list, "edtflrmdlName", name);
    if (refusal) ExpectMessage(refusal);
    Click(list, "btnmdlSaveAndExit");
  };
  ExpectForm("TfrmPopForm", [&](TForm& popup) {
    ExpectSoundLayout(popup);
    KeepPicture(popup, "template_editor");
    save_as(" ", "模板名称不能为空");
    // 大单 is taken for this form and refused. 华东 exists too, but for fOther, so it is free here.
    save_as("大单", "查询模板名 大单 已经存在");
    save_as("华东");
  });
  Click(list, "qfrmenuitemSave");
  ExpectForm("TfrmPopForm", [&](TForm&) {
    ApplyTemplate(list, "大单");
    ExpectMessage("删除条件模板 大单", mrYes);
    Click(list, "btnDelMdl");
    // Saving under a new name while a template is chosen renames it, which is why no 华东 of this
    // form is left below.
    ApplyTemplate(list, "华东");
    save_as("东区");
  });
  Click(list, "menuitemEditQryModal");
  EXPECT_EQ(Rows("SELECT * FROM BILLBIAOQRYB ORDER BY owner"), "fOther|华东|1=0; fTrialList|东区|客户='华东'");

  // F5 first brings back the panel's March rows. A1 is of February, so its return shows that the
  // template has replaced the panel's condition.
  Press(list, "F5");
  ApplyTemplate(list, "东区");
  EXPECT_EQ(Numbers(list), "A1; A4");
}

TEST_P(Searching, ATemplateAsksForItsValues) {
  // Names in square brackets are the values to ask for, and a SELECT behind ** fills the list of
  // choices.
  Run({"INSERT INTO BILLBIAOQRYB VALUES('fTrialList','问',?)",
       {"日期>='[开始日期]'\r\nAND 数量*2>[最少数量] AND 客户=[客户**SELECT 客户 FROM ORDERS WHERE 单号='A3']"}});
  auto& list = OpenReport<TTrialList>();
  // Answers stay values even where they hold SQL. With O'Brien and 9 the condition fits A3: its
  // quantity of 5, doubled, is 10 and exceeds 9.
  const std::pair<const char*, const char*> answers[] = {
      {"' OR ''='", ""}, {"0 OR 1=1", ""}, {"123", ""}, {"O'Brien", "A3"}};
  for (const auto& [customer, found] : answers) {
    ExpectForm<TfrmSql2Value>([customer = customer](TfrmSql2Value& dialog) {
      dynamic_cast<TkvPopupCalendar&>(*dialog.ActiveControl()).SetDateTime(EncodeDate(2025, 3, 1));
      // The first tab leaves the calendar, 9 goes into the quantity, and the second tab reaches
      // the combo box.
      Type(dialog, "\t9\t");
      auto& box = dynamic_cast<TkvComboBox&>(*dialog.ActiveControl());
      EXPECT_EQ(box.List().GetCells(0, 1), "O'Brien");
      box.SetText(customer);
      ExpectSoundLayout(dialog);
      KeepPicture(dialog, "parameter_dialog");
      Press(dialog, "Return");
    });
    ApplyTemplate(list, "问");
    EXPECT_EQ(Numbers(list), found) << customer;
  }
  ExpectForm("TfrmSql2Value", mrCancel);
  ApplyTemplate(list, "问");
  // Cancelling the questions leaves the rows of the last answered search in place.
  EXPECT_EQ(Numbers(list), "A3");
}

}  // namespace
}  // namespace pelmora
