// Printing a report's grid. One format serves any grid: a column band over its columns, a data band over its rows.

#include "controls/popups/message_dialog.h"
#include "frame/data/queries.h"
#include "frame/data/withheld_prices.h"
#include "frame/printing/format_dialog.h"
#include "frame/text/conversions.h"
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
  // The first file that exists wins: for a form "Sales" that is cfg/Sales.frf, and only without it
  // cfg/biaoBaseClass.frf.
  for (const QString& name : {form_name, QString("biaoBaseClass")}) {
    if (const QString path = HomePath("cfg/" + name + ".frf"); FileExists(path)) return path;
  }
  return {};
}

}  // namespace

// Has to run before anything else here that prints, since the other methods use print_formats_
// without testing it. The rights are applied before LoadPrintFormats, which copies the state of
// aPreview to the menu items.
void TfbiaoBaseClass::PreparePrinting() {
  frReport->Evaluator = RegExCalc;
  print_formats_ = std::make_shared<PrintFormats>(*frReport);
  aPreview->SetEnabled(HasRight(ListRight::kPrint));
  aPrint->SetEnabled(HasRight(ListRight::kPrint));
  aSetFormat->SetEnabled(HasRight(ListRight::kPrintFormat));
  LoadPrintFormats();
}

// Reads the formats again and refills the menu behind its fixed items, so it can be called
// whenever the stored formats have changed. An item previews its own format.
void TfbiaoBaseClass::LoadPrintFormats() {
  print_formats_->Read();
  TMenuItem& menu = *popupPrint->Items();
  print_formats_->FillMenu(
      menu, kFixedPrintItems, [this](const QString& format) { PrintWithFormat({}, format, PrintMode::kPreview); },
      PrintFormats::DefaultAt::kLast);
  for (int index = kFixedPrintItems; index < menu.Count(); ++index) menu.Item(index)->SetEnabled(aPreview->Enabled());
}

// Stores the format file as this form's standard format in PRINTS. Returns false, after a message,
// when FormatFileOf finds no file.
bool TfbiaoBaseClass::CreateStandardFormat() {
  const QString file = FormatFileOf(Name());
  if (file.isEmpty()) {
    MessageDlg2("不存在打印格式文件,请在打印格式中创建它", mtInformation, {mbOK});
    return false;
  }
  const Sql is_standard(" WHERE name=? AND owner=?", {QString(kStandardFormat), Name()});
  // The stored number is read first because the row is written with the next one: 3 becomes 4.
  const int number = TextToIntDef(GetSQLValue("SELECT number FROM PRINTS" + is_standard));
  WriteRow("PRINTS", {{"name", QString(kStandardFormat)}, {"owner", Name()}},
           {{"Data", Variant::FromBytes(ReadFile(file))}, {"number", number + 1}});
  return true;
}

// Makes the standard format on first need. The list has to be loaded again afterwards, because the
// new row exists only in the table until then.
bool TfbiaoBaseClass::HasAFormat() {
  if (!print_formats_->List().isEmpty()) return true;
  if (!CreateStandardFormat()) return false;
  LoadPrintFormats();
  return true;
}

void TfbiaoBaseClass::aPreviewExecute(TObject* sender) {
  // The sender's Tag is the print mode, so one handler can serve several actions. A sender that is
  // not a component makes the cast throw.
  if (HasAFormat()) PrintWithFormat({}, {}, PrintMode(dynamic_cast<TComponent&>(*sender).Tag()));
}

void TfbiaoBaseClass::aSetFormatExecute() {
  TfrmPrintFormats::Manage(*print_formats_, [this](const QString& format, PrintMode mode) {
    // Checked at each request from the dialog, not once when it opens.
    if (HasAFormat()) PrintWithFormat({}, format, mode);
  });
}

bool TfbiaoBaseClass::CheckPrintReady() {
  if (!print_formats_->CheckAny()) return false;
  const TkvGrid& grid = GetDataGrid();
  // Grid1 must have a first row that is neither blank nor a total. Another grid needs only two
  // rows, the header and one more.
  if (&grid == Grid1.get() ? HasDataRows() : grid.RowCount() >= 2) return true;
  ShowInfoMessage("请录入数据");
  return false;
}

void TfbiaoBaseClass::PrintWithFormat(const QString& printer, const QString& format, PrintMode mode, TfrPreview* host) {
  if (!CheckPrintReady()) return;
  if (mode != PrintMode::kFax) frReport->SetTitle(Title->Caption());
  if (print_formats_->Load(format)) RunReport(*frReport, mode, printer, host);
}

void TfbiaoBaseClass::frReportBeginDoc() {
  // Fixes the grid for this run and gives both data sets their ranges from it. PrintDataset is set
  // here so that PrintRow works before the first data band; column number 0 means that no column
  // has been started.
  PrintGrid = &GetDataGrid();
  PrintDataset = RowDataSet.get();
  ColDataSet->SetRangeEndCount(PrintGrid->Columns().Count());
  SetReportRowRange(*RowDataSet, *PrintGrid);
  PrintColumnNo = 0;
}

// Without a grid PrintedGridValue answers nothing, so names are not looked up in it between
// reports.
void TfbiaoBaseClass::frReportEndDoc() { PrintGrid = nullptr; }

void TfbiaoBaseClass::frReportBeginBand(TfrBand* band, bool& print) {
  // A band without a data set leaves the grid and row of the band before it in force.
  if (!band->DataSet()) return;
  PrintDataset = band->DataSet();
  // A band over another grid switches PrintGrid, so the names in its cells are then looked up
  // there. Hidden rows are skipped, but at the end of the data the band is printed.
  if (auto* grid = dynamic_cast<TkvGrid*>(PrintDataset->Source())) {
    PrintGrid = grid;
    print = PrintDataset->Eof() || grid->IsRowVisible(PrintRow());
  }
}

// Records count from 0 and grid row 0 is the header, so record 0 is row 1 and record 4 is row 5.
// At the end it falls back to row 1 instead of pointing past the last row.
int TfbiaoBaseClass::PrintRow() const { return PrintDataset->Eof() ? 1 : PrintDataset->RecNo() + 1; }

void TfbiaoBaseClass::frReportPrintColumn(int column, int& width) {
  // The report counts columns from 1 and the grid from 0: column 3 takes the width of grid column
  // 2. A hidden column gets width 0.
  width = PrintGrid->IsColVisible(column - 1) ? PrintGrid->GetColWidths(column - 1) : 0;
  PrintColumnWidth = width;
  PrintColumnNo = column;
}

void TfbiaoBaseClass::frReportBeforePrint(TStringList& lines, TfrView* view) {
  // A format designed by someone who sees prices may sum them in an expression.
  if (MentionsWithheldPrice(view->Text())) return lines.Clear();
  const bool is_cell = view->Text() == "[cell]";
  const bool is_column_text = is_cell || view->Text() == "[header]" || view->Text() == "[ender]";
  // Only views that repeat per column and hold exactly one of the three texts are adjusted; all
  // others print as designed.
  if (PrintColumnNo <= 0 || !view->PerColumn() || !is_column_text) return;
  const int col = ColDataSet->RecNo();
  const TCDColumn& column = *PrintGrid->Columns()[col];
  const bool is_picture = is_cell && column.DataType() == cdImage;
  // A picture view and a memo can share the place of "[cell]": for an image column the picture
  // shows and the memo is emptied, for any other the picture is hidden and the memo prints.
  if (auto* picture = dynamic_cast<TfrPictureView*>(view)) {
    picture->SetVisible(is_picture);
    picture->SetPicture(is_picture ? CellImage(*PrintGrid, col, PrintRow()) : QImage());
  } else if (auto* memo = dynamic_cast<TfrMemoView*>(view)) {
    // "[ender]" keeps the alignment that the format gives it.
    if (view->Text() != "[ender]") {
      memo->SetAlignment(IsNumberKind(column.DataType()) ? taRightJustify : taLeftJustify);
      memo->SetVerticalAlignment(vaCenter);
    }
    if (is_picture) lines.Clear();
  }
}

void TfbiaoBaseClass::frReportUserFunction(const QString& name, ArgArray arguments, Variant& value) {
  CallProgramFunction(name, arguments, value, RowData.OnGetVarValue);
}

// No value means that the name is not the grid's, while a hidden column answers with an empty
// text. Column headers are tried first, so a column called "cell" hides the built-in name.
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
