#include "frame/grids/column_choice.h"

#include "controls/grid/data_grid.h"
#include "frame/data/withheld_prices.h"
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

void ApplyTotalsAndGroups(const TfSetColum& dialog, TkvGrid& grid) {
  grid.SetTotal(dialog.chkSumAll->Checked());
  const TStringList totalled = SplitCommaText(dialog.GetTotalFields());
  const TStringList grouped = SplitCommaText(dialog.GetGroupFields());
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    column.SetTotal(totalled.IndexOf(column.DispText()) >= 0);
    column.SetGroup(grouped.IndexOf(column.DispText()) + 1);
  }
}

void Apply(const TfSetColum& dialog, TkvGrid& grid) {
  grid.SetTagStr1(dialog.GetOrderFields());
  grid.SetSQLDATA(dialog.GetCheckedFields());
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    TCDColumn& column = *grid.Columns()[col];
    const QString header = column.DispText();
    if (const FieldType type = dialog.TypeOf(header); type != FieldType::kUnknown)
      SetColumnKind(column, header, type, false);
  }
  ApplyTotalsAndGroups(dialog, grid);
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

void SetupGridColumns(TkvGrid& grid) {
  TStringList fields;
  QStringList visible;
  std::vector<int> offered;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    if (IsWithheldPrice(column.DispText()) || IsWithheldPrice(column.FieldName())) continue;
    offered.push_back(col);
    fields.Add(column.DispText(), IsNumberKind(column.DataType()) ? FieldType::kFloat : FieldType::kString);
    if (column.Visible()) visible += column.DispText();
  }
  const Owned<TfSetColum> dialog =
      TfSetColum::CreateForFields(fields, JoinCommaText(visible), grid.GetGroupCol(), TotalledColumns(grid));
  dialog->chkSumAll->SetChecked(grid.Total());
  if (dialog->ShowModal() != mrOk) return;

  visible = dialog->GetCheckedFields().split(u',');
  for (int index = 0; index < int(offered.size()); ++index)
    grid.Columns()[offered[index]]->SetVisible(visible.contains(fields[index]));
  grid.ClearGroup();
  ApplyTotalsAndGroups(*dialog, grid);
  grid.CalcTotal();
  grid.TotalCol();
}

}  // namespace pelmora
