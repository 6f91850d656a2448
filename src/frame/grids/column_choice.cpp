#include "frame/grids/column_choice.h"

#include "controls/grid/data_grid.h"
#include "frame/grids/column_dialog.h"
#include "frame/grids/number_display.h"
#include "platform/core/text.h"
#include "platform/ui/button.h"

namespace pelmora {
namespace {

QString TotalledColumns(const TkvGrid& grid) {
  QStringList headers;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    if (grid.Columns()[col]->Total()) headers += grid.GetCells(col, 0);
  }
  return JoinCommaText(headers);
}

void Apply(const TfSetColum& dialog, TkvGrid& grid) {
  grid.SetTotal(dialog.chkSumAll->Checked());
  grid.SetTagStr1(dialog.GetOrderFields());
  grid.SetSQLDATA(dialog.GetCheckedFields());
  const TStringList totalled = SplitCommaText(dialog.GetTotalFields());
  const TStringList grouped = SplitCommaText(dialog.GetGroupFields());
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    const QString header = column.DispText();
    if (const FieldType type = dialog.TypeOf(header); type != FieldType::kUnknown)
      SetColumnKind(column, header, type, false);
    column.SetTotal(totalled.IndexOf(header) >= 0);
    column.SetGroup(grouped.IndexOf(header) + 1);
  }
}

}  // namespace

bool ChooseGridColumns(const QString& table, QString& shown, const QString& excluded) {
  const Owned<TfSetColum> dialog = TfSetColum::CreateForColumns(table, shown, excluded);
  if (!dialog->HasFields()) return false;
  dialog->ShowModal();
  return std::exchange(shown, dialog->GetCheckedFields()) != dialog->GetCheckedFields();
}

bool SetupReportItems(const QString& table, TkvGrid& grid, const QString& excluded) {
  const Owned<TfSetColum> dialog = TfSetColum::CreateForReport(table, grid.GetSQLDATA(), grid.GetGroupCol(),
                                                               TotalledColumns(grid), grid.TagStr1(), excluded);
  dialog->chkSumAll->SetChecked(grid.Total());
  if (!dialog->HasFields() || dialog->ShowModal() != mrOk) return false;
  Apply(*dialog, grid);
  return true;
}

}  // namespace pelmora
