// Every grid of every form shows its numbers as they are read on paper: right-aligned, and as the factory's display
// settings write them.

#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "frame/grids/number_display.h"
#include "gallery/form_tour.h"
#include "planning/analysis/tree_analysis.h"
#include "planning/planning_classes.h"
#include "platform/core/number_text.h"
#include "support/modals.h"
#include "support/module.h"

namespace pelmora {
namespace {

class NumberColumns : public ModuleTest<RegisterPlanningClasses, Contents::kSample> {};
ON_BOTH_ENGINES(NumberColumns);

/// Digits that name rather than count: codes, document numbers and phone numbers.
bool NamesSomething(const QString& header) {
  static const QStringList kWords{"代号", "代码", "单号", "电话"};
  return std::ranges::any_of(kWords, [&](const QString& word) { return header.contains(word); });
}

/// The filled cells below the header, totals left out. An empty grid has no fixed row, but its header all the same.
QStringList DataCells(const TkvGrid& grid, int col) {
  QStringList cells;
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (!grid.IsTotalRow(row) && !grid.GetCells(col, row).isEmpty()) cells += grid.GetCells(col, row);
  }
  return cells;
}

std::optional<long double> NumberIn(const QString& text) { return TryStrToFloat(QString(text).remove(u',')); }

bool HoldsNumbers(const TkvGrid& grid, int col) {
  const QStringList cells = DataCells(grid, col);
  return IsNumberKind(grid.Columns()[col]->DataType()) ||
         (!cells.isEmpty() &&
          std::ranges::all_of(cells, [](const QString& text) { return NumberIn(text).has_value(); }));
}

/// "1,250.5" as a quantity, "3,750.00" as an amount.
QString AsSettingsSay(long double value, bool is_amount) {
  const DisplaySettings settings = is_amount ? GetAmountDisplaySettings() : GetNumberDisplaySettings();
  return FormatDecimal(value, {settings.decimals, settings.fixed_decimals, settings.thousands});
}

TEST_P(NumberColumns, AreRightAlignedAndWrittenAsTheDisplaySettingsSayOnEveryForm) {
  IniFile& system = *TheHost().AttachInfo().system_settings;
  system.EraseSection(kDisplaySection);  // the factory's defaults
  system.Save();
  TheHost().SignIn(kAdministrator);
  AnalyseSample(Db());
  QStringList left, raw;
  for (const TClass* type : ShowableForms()) {
    const Owned<TForm> form = ShowWithData(*type, Db());
    for (const TComponent* component : form->Components()) {
      const auto* grid = dynamic_cast<const TkvGrid*>(component);
      if (!grid) continue;
      for (int col = 0; col < grid->ColCount(); ++col) {
        const TCDColumn& column = *grid->Columns()[col];
        const QString header = grid->GetCells(col, 0);
        if (!column.Visible() || column.DataType() == cdSequence || NamesSomething(header) || !HoldsNumbers(*grid, col))
          continue;
        const QString place = type->Name() + u'.' + grid->Name() + u' ' + header;
        if (column.Alignment() != taRightJustify) left += place;
        for (const QString& text : DataCells(*grid, col)) {
          const std::optional<long double> number = NumberIn(text);  // a usage may be a fraction
          if (number && text != AsSettingsSay(*number, column.DataType() == cdCurrency))
            raw += place + ": " + text + " for " + AsSettingsSay(*number, column.DataType() == cdCurrency);
        }
      }
    }
  }
  EXPECT_EQ(left.join(u'\n'), "") << "left-aligned";
  EXPECT_EQ(raw.join(u'\n'), "") << "not as the display settings say";
}

/// The number cells of a form's grids that are not painted as the display settings say, and how many of them need a
/// separator.
std::pair<QStringList, int> NumbersNotAsSettingsSay(const TForm& form) {
  QStringList raw;
  int thousands = 0;
  for (const TComponent* component : form.Components()) {
    const auto* grid = dynamic_cast<const TkvGrid*>(component);
    if (!grid) continue;
    for (int col = 0; col < grid->ColCount(); ++col) {
      const TCDColumn& column = *grid->Columns()[col];
      if (!column.Visible() || !IsNumberKind(column.DataType()) || NamesSomething(grid->GetCells(col, 0))) continue;
      for (int row = 1; row < grid->RowCount(); ++row) {
        if (grid->IsTotalRow(row)) continue;
        const QString shown = grid->ShownText(col, row);
        const std::optional<long double> number = NumberIn(shown);
        if (!number || shown.contains(u'/')) continue;
        if (*number >= 1000) ++thousands;
        if (shown != AsSettingsSay(*number, column.DataType() == cdCurrency))
          raw += form.Name() + u'.' + grid->Name() + u' ' + grid->GetCells(col, 0) + ": " + shown;
      }
    }
  }
  raw.removeDuplicates();
  return {raw, thousands};
}

class FreshAnalyses : public NumberColumns {
 protected:
  FreshAnalyses() {
    IniFile& system = *TheHost().AttachInfo().system_settings;
    system.EraseSection(kDisplaySection);
    system.Save();
    TheHost().SignIn(kAdministrator);
    // A pack and a safety stock that need a separator, as a stock figure may.
    Db().Execute("UPDATE SPMCB SET 最小包装 = 1000, 安全库存 = 2500 WHERE 物料编号 = 'YL-406'");
  }

  /// The analysis of that form, run for the order in its box.
  Owned<TForm> Analysed(const char* form, const char* order_box, const QString& order, const char* run) {
    Owned<TForm> analysis(Application().CreateForm(*FindClass(form)));
    analysis->Show();
    analysis->FindComponent(order_box)->Perform(CDBSetText, order);
    analysis->FindComponent<TControl>(run)->Click();
    return analysis;
  }
};
ON_BOTH_ENGINES(FreshAnalyses);

TEST_P(FreshAnalyses, ShowTheirNumbersAsTheirReloadDoes) {
  const Owned<TForm> analyses[] = {
      Analysed("TfdDDMrpDan", "cbxDD", "SO-1002", "btnRunFX"),
      Analysed("TfdZLMrp3Dan", "cbxZLD", Db().QueryValue("SELECT MAX(制令单号) FROM SCKD3B").ToText(), "Button5")};
  // A plan of every open order line on offer.
  Owned<TForm> plan(Application().CreateForm(*FindClass("TfdMPSDan3")));
  plan->Show();
  ExpectForm("TfrmPopForm", [&](TForm&) {
    auto& lines = *plan->FindComponent<TkvGrid>("selectGrid");
    lines.SelectRow(1, lines.GetMaxPos() - 1);
    plan->FindComponent<TControl>("btnOk")->Click();
  });
  plan->FindComponent<TControl>("SpeedButton1")->Click();
  plan->FindComponent<TControl>("btnRunFX")->Click();
  // What the picker shows with separators goes into the plan as its number, whose text has none.
  const auto& lines = *plan->FindComponent<TkvGrid>("Grid1");
  for (int row = 1; row < lines.RowCount(); ++row) {
    for (int col = 0; col < lines.ColCount(); ++col) {
      if (IsNumberKind(lines.Columns()[col]->DataType())) {
        EXPECT_FALSE(lines.GetCells(col, row).contains(u',')) << lines.GetCells(col, 0) << " " << row;
      }
    }
  }
  for (const TForm* analysis : {analyses[0].get(), analyses[1].get(), plan.get()}) {
    const auto [raw, thousands] = NumbersNotAsSettingsSay(*analysis);
    EXPECT_GT(thousands, 0) << analysis->Name();
    EXPECT_EQ(raw.join(u'\n'), "") << "not as the display settings say";
  }
}

// Netting a branch again writes the rows it changed anew.
TEST_P(FreshAnalyses, ShowTheNumbersOfATreeNettedAgainAsBefore) {
  const Owned<TForm> analysis = Analysed("TfdDDMrpDan", "cbxDD", "SO-1002", "btnRunFX");
  auto& tree = *dynamic_cast<TfdTreeAnalysisBase&>(*analysis).grdsglBom;
  Click(*analysis, "aEditSGLBOM");
  const QString before = tree.GetValueCell("需求量", 2);
  tree.SetNewCell("分析数量", 1, "6000");
  ASSERT_NE(tree.GetValueCell("需求量", 2), before);
  // The cell typed into shows what was typed.
  QStringList raw = NumbersNotAsSettingsSay(*analysis).first;
  EXPECT_TRUE(raw.removeOne(analysis->Name() + u'.' + tree.Name() + " 分析数量: 6000"));
  EXPECT_EQ(raw.join(u'\n'), "") << "not as the display settings say";
}

}  // namespace
}  // namespace pelmora
