// What users do with a report's result: columns and their layout, colours, export, and opening what a cell names.
#include "controls/data/form_attributes.h"
#include "controls/data/protocol.h"
#include "docbase/excel_export.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/list_attributes.h"
#include "frame/grids/column_choice.h"
#include "frame/grids/grid_loading.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/openers.h"
#include "frame/windows/panel_popup.h"
#include "frame/windows/record_editors.h"
#include "platform/core/date_time.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/report/export_filters.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/ui/range_controls.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

constexpr TColor kTotalGround = TColor(0xE8E8E8);
constexpr TColor kNothingWantedGround = TColor(0xEEFEFF);

// Decides for both Grid1LoadCudFile and Grid1SaveCudFile, so loading and saving agree on whose
// file is meant.
bool KeepsLayoutsPerUser() { return SystemSetting("biaoallsave") != 0; }
constexpr int kWorkbookFilter = 2;

// The user id goes after the whole name, extension included: "a.b" for user 12 becomes "a.b12".
QString UsersOwn(const QString& layout_file) { return layout_file + HostSettings->Value("userid"); }

}  // namespace

// RefreshData selects the columns that Grid1 lists, so a changed choice of fields needs a new
// query before its cells hold data. Without a table name there is no such query to build, and only
// the grid's columns are set up.
void TfbiaoBaseClass::aSetColumnExecute() {
  if (FILEINFO->TableName().isEmpty()) {
    SetupGridColumns(*Grid1);
  } else if (SetupReportItems(FILEINFO->TableName(), *Grid1, HiddenColumns)) {
    RefreshData();
  }
}

QString TfbiaoBaseClass::ExportName() const { return FileStemOf(Title->Caption()) + " " + DateToStr(Today()); }

void TfbiaoBaseClass::aExportSysExecute() {
  svedlgExport->SetFileName(ExportName());
  if (!svedlgExport->Execute()) return;
  const QString file_name = svedlgExport->FileName();
  // Either sign is enough: "a.XLSX" becomes a workbook even under another filter, and so does any
  // name under the workbook filter.
  const bool as_workbook =
      svedlgExport->FilterIndex() == kWorkbookFilter || file_name.endsWith(".xlsx", Qt::CaseInsensitive);
  if (!as_workbook) {
    Grid1->ExportFileData(file_name);
    return NoteSavedFile(file_name);
  }

  const WaitCursor wait;
  // Runs on every way out, so the bar also disappears when the export throws. It is the same bar
  // that a running query uses.
  const ScopeExit hide_progress([this] { psbStop->Hide(); });
  psbStop->SetMax(GetDataGrid().RowCount());
  ExportGridToExcel(GetDataGrid(), file_name, [this](int row) {
    psbStop->SetPosition(row);
    psbStop->Show();
    Repaint();
  });
  NoteSavedFile(file_name);
}

// A user without a layout of their own gets the shared one, because file_name then stays as it was
// passed in.
void TfbiaoBaseClass::Grid1LoadCudFile(TObject*, QString& file_name, bool&) {
  if (KeepsLayoutsPerUser() && FileExists(UsersOwn(file_name))) file_name = UsersOwn(file_name);
}

/// With Shift it becomes the layout of all who have none of their own.
void TfbiaoBaseClass::Grid1SaveCudFile(TObject*, QString& file_name, bool&) {
  if (KeepsLayoutsPerUser() && !CurrentShiftState().Has(ssShift)) file_name = UsersOwn(file_name);
}

void TfbiaoBaseClass::Grid1GetCellColor(TObject*, int, int row, TColor& brush_color, TColor& font_color) {
  // Row 0 holds the headers and keeps its colours.
  if (row < 1) return;
  if (Grid1->IsTotalRow(row)) {
    brush_color = kTotalGround;
    font_color = clNavy;
    return;
  }
  // TagStr2 colours rows only when it names exactly two existing columns, as "first:second"; with
  // anything else the rows keep the colours passed in. With first 0 the row is red on the tinted
  // ground, with 3 and 5 blue on white, with 5 and 3 black on white.
  const QStringList headers = Grid1->TagStr2().split(u':');
  if (headers.size() != 2 || Grid1->FindColumn(headers[0]) < 0 || Grid1->FindColumn(headers[1]) < 0) return;
  const long double first = TextToFloatDef(Grid1->GetValueCells(headers[0], row));
  const long double second = TextToFloatDef(Grid1->GetValueCells(headers[1], row));
  brush_color = first == 0 ? kNothingWantedGround : clWhite;
  font_color = first == 0 ? clRed : first < second ? clBlue : clBlack;
}

void TfbiaoBaseClass::Grid1RowsChanged() { ShowPosition(Grid1->Col(), Grid1->Row()); }

void TfbiaoBaseClass::Grid1SelectCell(TObject*, int col, int row, bool&) { ShowPosition(col, row); }

void TfbiaoBaseClass::ShowPosition(int col, int row) {
  const int rows = DataRowCount();
  ShowStatusText(ReportPane::kRowCount, QString("总行数:%1").arg(rows));
  // As in a document: the column first, as the user counts it. The blank row of an empty result is no place in it.
  const bool in_result = row >= 1 && row <= rows;
  // Outside the result the pane is emptied, so no earlier position stays in it.
  ShowStatusText(ReportPane::kPosition,
                 in_result ? QString("%1,%2").arg(ShownColPlace(*Grid1, col)).arg(row) : QString());
}

void TfbiaoBaseClass::Grid1KeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_Return || !DataFormClass()) return;
  // The key is used up even on a header or total row, where nothing opens. Without a data form,
  // Enter is left to the grid.
  key = 0;
  if (IsDataRow(Grid1->Row())) Grid1DblClick();
}

// A data form takes precedence over what the cell names. Header and total rows, and empty cells of
// a report without a data form, open nothing.
void TfbiaoBaseClass::Grid1CellDblClick(TObject*, int col, int row, bool) {
  if (!IsDataRow(row)) return;
  if (DataFormClass()) return Grid1DblClick();
  const QString header = Grid1->GetCells(col, 0);
  const QString text = Grid1->GetCells(col, row);
  if (text.isEmpty()) return;

  // Here TagStr2 is a comma list in which a header is followed by its target. With "No,1Sale", a
  // double click on "A7" under No opens the bill form "Sale" for "A7"; "5Sale" would open the data
  // edit form instead. A target that starts with another character opens nothing.
  const TStringList targets = SplitCommaText(Grid1->TagStr2());
  const int listed_at = targets.IndexOf(header);
  // A header that is not listed, or that ends the list and so has no target, falls back to the
  // general form for its text.
  if (listed_at < 0 || listed_at + 1 == targets.Count()) return OpenContextEditForm(header, text);
  const QString target = targets[listed_at + 1];
  if (target.startsWith(u'1')) OpenBillFormByName(target.sliced(1), text);
  if (target.startsWith(u'5')) ShowDataEditFormByName(target.sliced(1), text);
}

void TfbiaoBaseClass::palXXXDblClick() {
  if (tabsheetCommon->ControlCount() == 0) return;
  // The file undoes nothing that it has no entry for, so the states themselves are kept.
  std::vector<std::pair<TControl*, QString>> before;
  for (TControl* control : panelAttrible->TabOrderList()) before.emplace_back(control, BoundTextOf(*control));
  if (ShowPanelInPopup(*panelAttrible, this, "单据属性") == mrOk) return;
  // The kept texts go back first and LoadAttr comes second, so where the file has an entry, the
  // file decides.
  for (const auto& [control, text] : before) control->Perform(CDBSetText, text);
  FormAttr->LoadAttr();
}

void TfbiaoBaseClass::btnAttrClick() { SaveControlsToFormAttr(*panelAttrible, *FormAttr); }

void TfbiaoBaseClass::FormAttrSetAttrEvent(TObject*, TComponent* component, const QString& attribute,
                                           const QString& value, bool& handled) {
  handled = ApplyListAttribute(component, attribute, value);
}

}  // namespace pelmora
