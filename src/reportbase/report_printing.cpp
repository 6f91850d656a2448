// Printing a report's grid. One format serves any grid: a column band over its columns, a data band over its rows.

#include "frame/printing/format_dialog.h"
#include "frame/printing/standard_formats.h"
#include "frame/windows/messages.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

/// The items of popupPrint that come before the formats.
constexpr int kFixedPrintItems = 4;

/// The form's own, else the shared one; empty when there is neither.
QString FormatFileOf(const QString& form_name) {
  for (const QString& name : {form_name, QString("biaoBaseClass")}) {
    if (const QString path = HomePath("cfg/" + name + ".frf"); FileExists(path)) return path;
  }
  return {};
}

}  // namespace

void TfbiaoBaseClass::PreparePrinting() {
  frReport->Evaluator = RegExCalc;
  print_formats_ = std::make_shared<PrintFormats>(*frReport, [this] {
    const QString file = FormatFileOf(Name());
    return file.isEmpty() ? MakeGridFormat(GetDataGrid()) : ReadFile(file);
  });
  aPreview->SetEnabled(HasRight(ListRight::kPrint));
  aPrint->SetEnabled(HasRight(ListRight::kPrint));
  aSetFormat->SetEnabled(HasRight(ListRight::kPrintFormat));
}

void TfbiaoBaseClass::LoadPrintFormats() {
  TMenuItem& menu = *popupPrint->Items();
  print_formats_->FillMenu(menu, kFixedPrintItems,
                           [this](const QString& format) { PrintWithFormat({}, format, PrintMode::kPreview); });
  for (int index = kFixedPrintItems; index < menu.Count(); ++index) menu.Item(index)->SetEnabled(aPreview->Enabled());
}

void TfbiaoBaseClass::aPreviewExecute(TObject* sender) {
  if (!FormatFileOf(Name()).isEmpty()) print_formats_->StoreStandard();
  PrintWithFormat({}, {}, PrintMode(dynamic_cast<TComponent&>(*sender).Tag()));
}

void TfbiaoBaseClass::aSetFormatExecute() {
  TfrmPrintFormats::Manage(*print_formats_,
                           [this](const QString& format, PrintMode mode) { PrintWithFormat({}, format, mode); });
}

void TfbiaoBaseClass::PrintWithFormat(const QString& printer, const QString& format, PrintMode mode, TfrPreview* host) {
  if (!print_formats_->CheckAny()) return;
  const TkvGrid& grid = GetDataGrid();
  if (&grid == Grid1.get() ? !HasDataRows() : grid.RowCount() < 2) return ShowInfoMessage("请录入数据");
  if (mode != PrintMode::kFax) frReport->SetTitle(Title->Caption());
  if (print_formats_->Load(format)) RunReport(*frReport, mode, printer, host);
}

void TfbiaoBaseClass::frReportBeginDoc() {
  PrintGrid = &GetDataGrid();
  PrintDataset = RowDataSet.get();
  ColDataSet->SetRangeEndCount(PrintGrid->Columns().Count());
  SetReportRowRange(*RowDataSet, *PrintGrid);
}

void TfbiaoBaseClass::frReportEndDoc() { PrintGrid = nullptr; }

void TfbiaoBaseClass::frReportBeginBand(TfrBand* band, bool& print) {
  if (!band->DataSet()) return;
  PrintDataset = band->DataSet();
  if (auto* grid = dynamic_cast<TkvGrid*>(PrintDataset->Source())) {
    PrintGrid = grid;
    print = PrintDataset->Eof() || grid->IsRowVisible(PrintRow());
  }
}

int TfbiaoBaseClass::PrintRow() const { return PrintDataset->Eof() ? 1 : PrintDataset->RecNo() + 1; }

void TfbiaoBaseClass::frReportPrintColumn(int column, int& width) {
  width = PrintGrid->IsColVisible(column - 1) ? PrintGrid->GetColWidths(column - 1) : 0;
}

void TfbiaoBaseClass::frReportBeforePrint(TStringList& lines, TfrView* view) {
  const bool is_cell = view->Text() == "[cell]";
  if (!view->PerColumn() || !(is_cell || view->Text() == "[header]")) return;
  const int col = ColDataSet->RecNo();
  const TCDColumn& column = *PrintGrid->Columns()[col];
  const bool is_picture = is_cell && column.DataType() == cdImage;
  if (auto* picture = dynamic_cast<TfrPictureView*>(view)) {
    picture->SetVisible(is_picture);
    picture->SetPicture(is_picture ? CellImage(*PrintGrid, col, PrintRow()) : QImage());
  } else if (auto* memo = dynamic_cast<TfrMemoView*>(view)) {
    memo->SetAlignment(IsNumberKind(column.DataType()) ? taRightJustify : column.Alignment());
    if (is_picture) lines.Clear();
  }
}

void TfbiaoBaseClass::frReportUserFunction(const QString& name, ArgArray arguments, Variant& value) {
  CallProgramFunction(name, arguments, value, RowData.OnGetVarValue);
}

std::optional<QString> TfbiaoBaseClass::PrintedGridValue(const QString& name) const {
  if (!PrintGrid || name.isEmpty()) return std::nullopt;
  const TkvGrid& grid = *PrintGrid;
  const auto shown = [&](int col, int row) { return grid.IsColVisible(col) ? grid.GetCells(col, row) : QString(); };
  if (const int col = grid.FindColumn(name); col >= 0) return shown(col, PrintRow());
  if (SameText(name, "LEV") && !Trim(grid.TreeCol()).isEmpty()) return IntToStr(grid.RowLevels(PrintRow()));
  if (name == "header") return shown(ColDataSet->RecNo(), 0);
  if (name == "cell") return shown(ColDataSet->RecNo(), PrintRow());
  return std::nullopt;
}

}  // namespace pelmora
