// The base form of every report and list: a search panel, the query that it leads to, and the grid with the result.
//
// In the form file: Tag (the rights tag), Title (Caption), FILEINFO (table or view, and key), the columns of Grid1
// (without any, all of the table's are shown), and bound search controls directly on grpQuery, with the operator as
// their Hint and `OnKeyDown = cPMKeyDown`. There, column k of 4 has its label at Left = 8 + 250k (Width 76) and its
// editor at 90 + 250k (Width 160); the rows are at Top = 12 and 44, and each further one needs 32 more Height.
// Further buttons are simply added to ToolBar1, and their actions to ActionList1.
//
// A report with a query of its own overrides RefreshData:
//
//     if (MayQuery()) LoadQuery("SELECT … FROM …" + UserCondition().Enclosed(" WHERE ") + " ORDER BY ID");
#pragma once

#include "controls/data/table_info.h"
#include "controls/grid/data_grid.h"
#include "frame/grids/grid_loading.h"
#include "frame/printing/print_run.h"
#include "frame/scripts/row_data.h"
#include "hostapi/form_roles.h"
#include "hostapi/rights.h"
#include "platform/ui/action.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"

namespace pelmora {

class PrintFormats;
class TBitBtn;
class TCDBEdit;
class TCDBMemo;
class TCustomCheckBox;
class TkvFormAttr;
class TLabel;
class TProgressBar;
class TSaveDialog;
class TToolBar;

enum class ReportPane { kRowCount = 50, kPosition = 51, kCondition = 60 };

class TfbiaoBaseClass : public TForm, public ReportRole {
  PELMORA_CLASS(TfbiaoBaseClass, TForm);

 public:
  /// The first line becomes the condition, and is put into the search controls as far as it can be read. A second
  /// line is a comma text of "control name=value".
  void SetFilter(const Sql& filter) override;
  /// Selects the columns of Grid1 from the table, by the user's condition and the rights filter.
  void RefreshData() override;
  void RunQuery() override;
  void AskConditions() override;
  bool HasDataRows() override;

  /// The names of scripts and print formats.
  virtual bool GetReportValue(const QString& name, Variant& value, TObject* extra = nullptr);
  /// What is printed and exported.
  virtual TkvGrid& GetDataGrid() { return *Grid1; }
  /// Empty names mean the selected printer and the first format.
  void PrintWithFormat(const QString& printer, const QString& format, PrintMode mode, TfrPreview* host = nullptr);
  virtual void ShowStatusText(ReportPane pane, const QString& text, TColor color = clBlack);

  void WndProc(TMessage& message) override;

  COMPONENT(TCDBInfo, FILEINFO);
  COMPONENT(TCDBBillInfo2, FILEINFO2);
  COMPONENT(TLabel, Title);
  /// TagStr2 is either two headers "wanted:done", which colour the rows, or a comma text of pairs for the double
  /// click: a header, and "1" with a document's class name or "5" with a record editor's.
  COMPONENT(TkvGrid, Grid1);
  COMPONENT(TPanel, grpQuery);
  /// Holds the condition. Statements take it through UserCondition only.
  COMPONENT(TMemo, meoLogic);
  COMPONENT(TBitBtn, BitBtn1);

 protected:
  void Construct() override;

  /// The document or record editor that a list opens for a row.
  virtual const TClass* DataFormClass() const { return nullptr; }
  virtual void OpenBill(const QString& /*number*/) {}
  virtual QString GetBandText() { return {}; }
  virtual void AfterFormActivate() {}
  /// What the user may see: a condition that begins with " AND ", or nothing.
  virtual Sql GetRightsFilter() { return {}; }

  // Searching.
  /// What holds the search controls.
  virtual TWinControl& SearchPanel() { return *grpQuery; }
  virtual void ShowSearchPanel(bool shown);
  /// Answers the markers of a search control's hint; `asker` is that control.
  virtual bool GetSearchValue(const QString& name, Variant& value, TObject* asker);
  /// A control's whole condition. No text asks for the standard one; blanks alone leave the control out.
  virtual Sql GetExtraFilter(TControl& /*control*/, const QString& /*field_name*/) { return {}; }
  virtual void SaveQueryHints(const QString& file_name);
  virtual void LoadQueryHints(const QString& file_name);
  /// What the search controls with that Tag ask for now.
  Sql PanelCondition(int group = 0);
  /// The text of meoLogic in brackets, or nothing. Raises when that text could reach out of the brackets.
  Sql UserCondition() const;

  // Querying.
  /// False for a user without any right to the form, and while a query runs.
  bool MayQuery() const { return !QueryDenied && !load_; }
  /// Fills Grid1 and shows the count; a slow query gets the progress bar and the stop button. False when it failed
  /// or the user stopped it, which keeps the rows read so far.
  bool LoadQuery(const Sql& query, LoadOptions options = {});
  void ShowRowCount();

  /// True too when the form has no rights tag.
  bool HasRight(ListRight right) const;
  /// Neither the header, nor a total, nor the blank row of an empty grid.
  bool IsDataRow(int row) const;

  // Handlers that derived forms bind to their own controls, or extend.
  virtual void FormShow();
  void ShowColumnsBeforeQuery();
  virtual void BitBtn1Click();
  virtual void btnSearchInResultClick();
  virtual void btnSearchOrResultClick();
  virtual void aSetColumnExecute();
  /// In a list: a data row was double-clicked, or Enter pressed on it.
  virtual void Grid1DblClick() {}
  virtual void Grid1CellDblClick(TObject* sender, int col, int row, bool valid);
  virtual void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);
  virtual void Grid1SelectCell(TObject* sender, int col, int row, bool& can_select);
  /// Rows that the user takes out or puts in by hand change the count, which no selection refreshes.
  void Grid1RowsChanged();
  /// Enter runs the query.
  void cPMKeyDown(TObject* sender, int& key, TShiftState shift);
  /// For search controls with `PopupMenu = popMenu`, the menu of operators.
  void For1ContextPopup(TObject* sender);
  /// With Shift, opens that menu.
  void HintDblClick(TObject* sender);

  COMPONENT(TActionList, ActionList1);
  COMPONENT(TAction, aAdvance);
  COMPONENT(TAction, aSetColumn);
  COMPONENT(TAction, aExportSys);
  /// Its Tag is the mode in which RefreshData loads.
  COMPONENT(TkvFormAttr, FormAttr);

  /// Comma text of the columns that this user must not see.
  QString HiddenColumns;
  QStringList KeyFieldList;
  TGridRowData RowData;
  bool QueryDenied = false;

 private:
  class RunningLoad;

  void ApplyRights();
  void ArrangeToolBar();
  Sql OrderClause() const;
  int DataRowCount() const;
  /// The count of rows, and where the cell stands among them.
  void ShowPosition(int col, int row);
  void FitNewColumns(const QStringList& known_headers);
  QString QueryHintsFile() const;
  void FillSearchControls(const QString& condition);
  void SearchWithCurrent(const char* link, const char* closing);

  void FormActivate() { AfterFormActivate(); }
  void FormClose();
  void FormCloseQuery(TObject* sender, bool& can_close);
  void btnStopClick();
  void aRefreshExecute() { RunQuery(); }
  void aExitExecute() { Close(); }
  void adsnFormExecute();
  void aAdvanceExecute();
  void Grid1KeyDown(TObject* sender, int& key, TShiftState shift);
  void like1Click(TObject* sender);

  // Condition templates.
  void LoadTemplateMenu();
  void ApplyTemplate(const QString& text);
  bool CheckTemplate();
  Sql TemplateCalled(const QString& name) const;
  void QfrMenuItemClick(TObject* sender);
  void qfrmenuitemSaveClick();
  void menuitemEditQryModalClick();
  void btnEditMdlClick(TObject* sender);
  void btnAddMdlClick();
  void btnDelMdlClick();
  void btnmdlSaveAndExitClick();

  // Columns, attributes and export.
  void aExportSysExecute();
  /// What an export offers as the file's name: the title and today's date.
  QString ExportName() const;
  void Grid1LoadCudFile(TObject* sender, QString& file_name, bool& handled);
  void Grid1SaveCudFile(TObject* sender, QString& file_name, bool& handled);
  void palXXXDblClick();
  void btnAttrClick();
  void FormAttrSetAttrEvent(TObject* sender, TComponent* component, const QString& attribute, const QString& value,
                            bool& handled);

  // Printing.
  void PreparePrinting();
  void LoadPrintFormats();
  /// False, with a message, when there is no format or no data row.
  bool CheckPrintReady();
  /// Stores the form's template file, or the shared one, as kStandardFormat. False, with a message, when there is
  /// neither.
  bool CreateStandardFormat();
  /// A form without any format first stores the standard one. False, with a message, when it cannot.
  bool HasAFormat();
  int PrintRow() const;
  std::optional<QString> PrintedGridValue(const QString& name) const;
  void aPreviewExecute(TObject* sender);
  void aSetFormatExecute();
  void frReportBeginDoc();
  void frReportEndDoc();
  void frReportBeginBand(TfrBand* band, bool& print);
  void frReportPrintColumn(int column, int& width);
  void frReportBeforePrint(TStringList& lines, TfrView* view);
  void frReportGetValue(const QString& name, Variant& value) { GetReportValue(name, value); }
  void frReportUserFunction(const QString& name, ArgArray arguments, Variant& value);

  COMPONENT(TAction, aPreview);
  COMPONENT(TAction, aPrint);
  COMPONENT(TAction, aSetFormat);
  COMPONENT(TPopupMenu, popupPrint);
  COMPONENT(TfrReport, frReport);
  COMPONENT(TfrUserDataset, RowDataSet);
  COMPONENT(TfrUserDataset, ColDataSet);
  COMPONENT(TAction, aExit);
  COMPONENT(TToolBar, ToolBar1);
  COMPONENT(TProgressBar, psbStop);
  COMPONENT(TControl, btnStop);
  COMPONENT(TControl, stsDisp1);
  COMPONENT(TControl, stsDisp2);
  COMPONENT(TControl, stsFilter);
  COMPONENT(TPopupMenu, popMenu);
  COMPONENT(TPopupMenu, popmenuQryFilter);
  COMPONENT(TPanel, qrymdlPanel);
  COMPONENT(TCDBEdit, edtflrmdlName);
  COMPONENT(TCDBMemo, meoflrmdlFilter);
  COMPONENT(TPanel, panelAttrible);
  COMPONENT(TWinControl, tabsheetCommon);
  COMPONENT(TCustomCheckBox, chkattrAutoData);
  COMPONENT(TCustomCheckBox, chkattrautoFlr);
  COMPONENT(TSaveDialog, svedlgExport);

  std::shared_ptr<PrintFormats> print_formats_;
  /// The width that each column which the report fitted itself was given, by header.
  QHash<QString, int> fitted_widths_;
  /// Null outside a print run.
  Weak<TkvGrid> PrintGrid;
  Weak<TfrUserDataset> PrintDataset;
  /// Of the column being printed, from 1; 0 outside the columns.
  int PrintColumnNo = 0;
  int PrintColumnWidth = 0;
  RunningLoad* load_ = nullptr;
  /// The search control whose operator menu is open.
  Weak<TControl> HintControl;
  bool HintsChanged = false;
  /// The name of the template in the editor; empty for a new one.
  QString EditingTemplate;
  bool template_editor_open_ = false;
  bool opening_ = false;
};

}  // namespace pelmora
