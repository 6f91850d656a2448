/*
 * Checks the binding of form controls and grid rows to database records in both directions:
 * conditions built from a search panel, lookups that fill cells and controls, and texts that write
 * values back. The fixture supplies a table, a form and a row-data object whose variable event
 * reads the form's own controls, so a marker such as [编号] takes what was typed in the control of
 * that field. Two further tests cover a panel shown in a popup and the options dialog.
 */
#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/grid/inplace_grid.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/search_conditions.h"
#include "frame/frame_classes.h"
#include "frame/main/options_dialog.h"
#include "frame/scripts/row_data.h"
#include "frame/windows/panel_popup.h"
#include "platform/ui/panel.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {
namespace {

class Binding : public ModuleTest<RegisterFrameClasses> {
 protected:
  Binding() {
    Run("CREATE TABLE M (编号 varchar, 名称 varchar, 单价 float, 来源 varchar)");
    // The key A'1 contains a quote, so a lookup that pasted it unescaped into a statement would
    // fail.
    Run("INSERT INTO M (编号, 名称, 单价) VALUES ('A''1', '螺丝', 1250.125), ('B', '螺母', NULL)");
    row_data_.OnGetVarValue = [this](const QString& name, Variant& value, TObject*) {
      TControl* control = FindControlByFieldName(&form_, name, true);
      if (control) value = BoundTextOf(*control);
      return control != nullptr;
    };
  }

  TForm& form_ = ShowFormFrom(R"(object F: TForm
    object head: TPanel Width = 300 Height = 200
      object code: TkvEdit FieldName = '编号' Hint = 'like' end
      object name: TkvEdit Top = 30 FieldName = '名称' end
      object from: TkvPopupCalendar Top = 60 FieldName = '日期' Hint = '>=' end
      object to: TkvPopupCalendar Top = 90 FieldName = '日期' Hint = '<=' end
      object other: TkvEdit Top = 120 FieldName = '其他' Tag = 1 Text = 'x' end
      object pick: TkvComboBox Top = 150 end
    end
    object grid: TkvGrid Top = 200 RowCount = 4 Columns = <
      item DispText = '料号' AfterSetScript = 'SELECT 名称 AS 品名, 单价 FROM M WHERE 编号=''[料号]'''
           AfterSaveScript = 'M,料号:编号,品名:名称,''采购'':来源' end
      item DispText = '品名' end
      item DispText = '单价' DataType = cdCurrency IgnoreZero = True end>
    end
  end)");
  // Members are made in order of declaration, before the constructor body runs: grid_ searches
  // form_, and row_data_ takes the address of grid_.
  TkvGrid& grid_ = Find<TkvGrid>(form_, "grid");
  TGridRowData row_data_{&grid_};
};
ON_BOTH_ENGINES(Binding);

TEST_P(Binding, ASearchPanelMakesACondition) {
  auto& panel = Find<TPanel>(form_, "head");
  InitCalendarMonthRange(Find<TkvPopupCalendar>(form_, "from"), Find<TkvPopupCalendar>(form_, "to"), 3);
  Type(form_, "code", "A'");
  Type(form_, "name", "螺");
  EXPECT_EQ(BuildSearchCondition(panel),
            Sql("编号 LIKE ? AND 名称= ? AND 日期>='2024-12-01' AND 日期 <= '2025-03-31 23:59:59' ", {"A'%", "螺"}));

  // A hint with a marker is a whole condition. It is put in parentheses, or its OR would undo the
  // conditions joined by AND.
  Find<TControl>(form_, "name").SetHint("a='[名称]' OR b=1");
  // A non-empty result replaces the control's own condition and an empty one keeps it, so the
  // single blank drops both dates.
  const auto without_dates = [](TControl&, const QString& field) { return field == "日期" ? Sql(" ") : Sql(); };
  EXPECT_EQ(BuildSearchCondition(panel, 0, without_dates, row_data_.OnGetVarValue),
            Sql("编号 LIKE ? AND (a=? OR b=1) ", {"A'%", "螺"}));
}

TEST_P(Binding, AfterSetTextsFillCellsAndControls) {
  grid_.SetCells(0, 2, "A'1");
  row_data_.LoadGridRow(&grid_, 0, 2);
  // 1250.125 is exact in binary, a true tie at two decimals, and must round up to 1,250.13;
  // rounding half to even would give 1,250.12.
  EXPECT_EQ(GridText(grid_), "||; A'1|螺丝|1,250.13; ||");

  auto& code = Find<TkvEdit>(form_, "code");
  // The key "none" finds no record, and the name left by the round before must then be cleared.
  for (const auto& [typed, name] : {std::pair{"B", "螺母"}, {"none", ""}}) {
    code.SetText(typed);
    row_data_.LoadDataControl(code, "script\r\nRESULT := \"SELECT 1**SELECT 名称 FROM M WHERE 编号='[编号]'\"");
    EXPECT_EQ(Find<TkvEdit>(form_, "name").Text(), name);
  }
}

TEST_P(Binding, AListIsFilledAgainWhenItsValuesChange) {
  auto& pick = Find<TkvComboBox>(form_, "pick");
  const QString text = "SELECT 名称, 编号 FROM M WHERE 编号='[编号]'$$$1";
  Type(form_, "code", "B");
  EXPECT_EQ(row_data_.InitControl(pick, text), TGridRowData::kDependentList);
  const qint64 statements = HostDB->GetConnection().StatementCount();
  row_data_.InitControl(pick, text);
  // An unchanged value of [编号] must not cost another query; the count of statements shows this, as
  // the items alone could not.
  EXPECT_EQ(HostDB->GetConnection().StatementCount(), statements);

  Type(form_, "code", "A'1");
  // The text is the same as before and just the typed code differs, so the check for a change has
  // to look at the marker's value.
  row_data_.InitControl(pick, text);
  EXPECT_EQ(pick.Items(), (QStringList{"名称", "螺丝"}));
  EXPECT_EQ(pick.List().GetObjects(1, 0).Mark(), 1);
  EXPECT_EQ(row_data_.InitControl(pick, "TEXT采购订单,申购单"), TGridRowData::kFixedList);
  EXPECT_EQ(pick.Items().sliced(1), (QStringList{"采购订单", "申购单"}));
}

TEST_P(Binding, AfterSaveTextsWriteBackAndSkipEmptyKeys) {
  EnterRows(grid_, "料号,品名", "B|新螺母; C|垫片; |无号");
  // B exists and is updated, C is inserted, and the row without a key is skipped. The quoted 采购 in
  // the script is a constant, not a column.
  for (int row = 1; row <= 3; ++row) row_data_.SaveGridRow(grid_, row);
  auto& code = Find<TkvEdit>(form_, "code");
  Type(form_, "name", "改");
  for (const char* key : {"B", "D"}) {
    code.SetText(key);
    // With @ in front an existing record is left alone: B keeps 新螺母, while D is new and is added.
    row_data_.SaveControls(code, "@M,编号,名称");
  }
  EXPECT_EQ(Rows("SELECT 编号, 名称, 来源 FROM M ORDER BY 编号"),
            "A'1|螺丝|NULL; B|新螺母|采购; C|垫片|采购; D|改|NULL");
}

TEST_P(Binding, APanelComesBackFromItsPopup) {
  auto& panel = Find<TPanel>(form_, "head");
  panel.Hide();
  const QRect bounds = panel.BoundsRect();
  ExpectForm("TfrmPopForm", [&](TForm& popup) {
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(popup.ClientRect().size(), bounds.size());
    Press(popup, "Esc");
  });
  EXPECT_EQ(ShowPanelInPopup(panel, &form_, "条件"), mrCancel);
  // Parent, visibility, alignment and bounds must all return to what they were, since the popup
  // changes the panel's place.
  EXPECT_TRUE(panel.Parent() == &form_ && !panel.Visible() && panel.Align() == alNone && panel.BoundsRect() == bounds);
}

TEST_P(Binding, OptionsAreStoredAndTakeEffectOnlyWhenConfirmed) {
  Run("INSERT INTO CONFIG (IDTYPE, IDVALUE) VALUES ('llcl', '1')");
  const auto toggle_and_press = [](const char* button) {
    ExpectForm("TfPMCSet", [button](TForm& dialog) {
      Click(dialog, "CDBCheckBox2");
      Click(dialog, "chkZZDCP");
      Click(dialog, button);
    });
    ShowModalForm(TfPMCSet::Class());
  };
  const Sql stored = "SELECT IDVALUE FROM CONFIG WHERE IDTYPE IN ('LLCL', 'SCTXDAYS', 'ZLMULSP') ORDER BY IDTYPE";
  toggle_and_press("BitBtn2");
  EXPECT_EQ(Rows(stored), "1");
  toggle_and_press("BitBtn1");
  // Confirming empties the option stored as llcl, without a second record for the other letter
  // case, and also stores 20 for SCTXDAYS, which was not clicked.
  EXPECT_EQ(Rows(stored), "; 20; √");
  EXPECT_TRUE(HostSettings->IsOn("ZLMULSP"));
}

}  // namespace
}  // namespace pelmora
