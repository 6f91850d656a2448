// The base form of every document: one head record and its lines, keyed by a number. It owns a document's whole
// life; a kind of document states its tables and controls in its form file and overrides the hooks.
//
// In the form file: Tag (the rights tag), FILEINFO (tables and key), Label13 (Caption: the kind's name; Hint: its
// category), the FieldName of DanJiHao and Date1, bound controls directly on topGroup or bottomGroup, and the columns
// of Grid1. On topGroup, column k has its label at Left = 8 + 250k (Width 76) and its editor at 90 + 250k (Width 160).
#pragma once

#include <QSet>
#include <functional>
#include <memory>

#include "controls/data/data_controls.h"
#include "controls/data/table_info.h"
#include "controls/grid/data_grid.h"
#include "docbase/print_position.h"
#include "frame/binding/bound_controls.h"
#include "frame/data/cell_table.h"
#include "frame/grids/number_display.h"
#include "frame/printing/print_run.h"
#include "frame/scripts/row_data.h"
#include "hostapi/form_roles.h"
#include "hostapi/rights.h"
#include "platform/db/transaction.h"
#include "platform/ui/action.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"

class QTemporaryDir;

namespace pelmora {

class PrintFormats;
class TAttachWatcher;
class TCDBInplaceGridComboBox;
class TComboBox;
class TImageList;
class TkvFormAttr;
class TkvMapiControl;
class TListItem;
class TListView;
class TOpenDialog;
class TPageControl;
class TSaveDialog;
class TToolBar;
class TTreeView;
struct TemplateValue;

/// A refusal has already shown its message.
enum class SaveResult { kDone = 1, kNotSaved = 2, kRefused = 3 };
enum class SaveMode { kAsk = 0, kAtOnce = 1 };
/// Handlers that fill things automatically do nothing unless the form is idle.
enum class DocumentLoadState { kIdle = 0, kLoading = 1, kClearing = 2 };
enum class NewBillPurpose { kEntry = 0, kLoading = 1 };
enum class LogKind { kEntry = 0, kDelete = 1, kModify = 2 };

/// While it lives, the documents saved and deleted join its transaction, and are stored when it commits, or not at
/// all. Without it, a save ends any transaction that its caller has open.
class [[nodiscard]] DocumentsTogether {
 public:
  DocumentsTogether();
  DocumentsTogether(const DocumentsTogether&) = delete;
  DocumentsTogether& operator=(const DocumentsTogether&) = delete;
  ~DocumentsTogether();

  void Commit() { transaction_.Commit(); }

 private:
  Transaction transaction_;
};

/// A flag or mark of a form that the keystrokes of a grid's edit raise: the old text that an edit cancelled with Esc
/// puts back leaves it as it was before that edit.
template <typename Flag = bool>
class FlagRaisedByEdits {
 public:
  /// In OnSetEditText once the text's work is done, `was` being the flag as the handler found it.
  void Follow(const TkvGrid& grid, Flag& flag, Flag was) {
    const TkvGrid::EditStep step = grid.CurrentEditStep();
    if (step == TkvGrid::EditStep::kFirstChange) before_edit_ = was;
    if (step == TkvGrid::EditStep::kCancel) flag = before_edit_;
  }

 private:
  Flag before_edit_{};
};

// The words of the column 状态.
inline constexpr char kAuditedWord[] = "已审核";
inline constexpr char kClosedWord[] = "已结案";
inline constexpr char kSealedWord[] = "已封存";

class TfdCustomBaseClass : public TForm, public DocumentRole {
  PELMORA_CLASS(TfdCustomBaseClass, TForm);

 public:
  /// The kind codes of FILEINFO that mean something here.
  static constexpr int kCopyableKind = 0;
  static constexpr int kPeriodBoundKind = 7;

  /// Offers to save changes first.
  void OpenBill(const QString& number) override;
  void NewBill(NewBillPurpose purpose);
  /// Checks and saves the document if it was changed. It joins an open transaction, and ends it, unless that is
  /// another document's save.
  SaveResult CheckSaveBill(SaveMode mode);

  /// Not stored yet. Inside the save transaction it still tells whether this save inserts the document.
  bool IsNewBill() const { return is_new_; }
  bool IsModified() const;
  void SetModified() { modified_ = true; }
  void ClearModified();
  /// For the OnSetEditText of a grid whose cells belong to the document: does what the new text sets off, then marks
  /// the document changed, except that the old text which an edit cancelled with Esc puts back leaves it as changed
  /// as it was before that edit. The grid's SavePending, which the work may raise, follows the cancel the same way.
  void MarkCellEdited(TkvGrid& grid, const std::function<void()>& work);
  /// Construct refused the user. An override of Construct stops then.
  bool IsRefused() const { return Tag() == kRefusedTag; }
  bool HasRight(Right right) const;

  /// As it stands in the number box.
  QString Number() const { return DanJiHao->Text(); }
  /// Empty for a new document.
  QString StoredNumber() const { return stored_head_.GetValue(FILEINFO->KeyFieldName(), 1); }
  /// The value as it was loaded or last saved: of the head for row 1, else of that line, and where that is
  /// empty, of the other.
  QString GetFieldValue(const QString& field, int row = 1) const;
  void SetFieldValue(const QString& field, int row, const QString& text);
  const TCellString& StoredLines() const { return stored_lines_; }
  /// The cells of a row of the line grid as they were loaded or last saved; for a new row of a copy, those of the
  /// copied line of the same key; none for another new row.
  TGridRowData::LoadedCell LoadedCellsOf(const TkvGrid& grid, int row) const;

  // They act on the stored document, and do nothing when its status forbids it.
  void AuditBill();
  void UnauditBill();
  void CloseBill();
  void ReopenBill();
  /// Puts the document into the approval inbox, once, and tells the first approvers.
  void SendApprovalNotice();

  /// Empty names mean the selected printer and the first format.
  PrintResult PrintBill(const QString& printer, const QString& format, PrintMode mode, TfrPreview* host = nullptr);
  /// The kind and the number: what a saved print or a filled template is named after.
  QString FileTitle() const;
  /// Prints stored documents through an unseen form of its own, until the user cancels one.
  static void PrintBills(const TClass& kind, const QStringList& numbers, PrintMode mode);
  /// The format with which a kind prints until someone designs another: the form's visible fields, and a table for
  /// each grid that the print binds, with all of their columns as the form stands now.
  QByteArray StandardFormat();

  /// Takes one row of an import, and answers how many documents that saved. A new number saves the document before
  /// it; `save` also saves the row's own. A refused save raises EImportStopped.
  virtual int ImportBillData(const QStringList& names, const QStringList& values, bool save);
  void BeginImport();
  /// The documents saved since BeginImport.
  int ImportedCount() const { return imported_count_; }

  /// The names of scripts, formulas and print formats. An override asks its base first.
  virtual bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr);
  virtual void GetFunctionValue(const QString& name, ArgArray arguments, Variant& value);
  // The two hooks in the shapes that their callers take.
  VariableCallback Variables();
  TGetVariableEvent ScriptVariables();
  TGetFunctionEvent ScriptFunctions();

  /// Panes 1 to 4 of the status bar.
  virtual void SetStatusText(int pane, const QString& text, TColor color = clBlack);

  /// Asks before unsaved changes are dropped.
  bool CloseQuery() override;
  void WndProc(TMessage& message) override;

  /// Bit 0 of its Tag: lines are not required.
  COMPONENT(TCDBBillInfo2, FILEINFO);
  COMPONENT(TLabel, Label13);
  /// Its Tag says whether a number made at saving replaces a typed one: 1 always, 0 if there is none, else never.
  COMPONENT(TLabel, Label5);
  COMPONENT(TCDBEdit, DanJiHao);
  COMPONENT(TkvPopupCalendar, Date1);
  COMPONENT(TCDBMemo, BeiZhu);
  COMPONENT(TkvGrid, Grid1);
  COMPONENT(TCDBCheckBox, chkCheck);
  /// Its Hint names the column whose empty or zero cells drop their lines before a save.
  COMPONENT(TPanel, panelMain900);
  COMPONENT(TPanel, topGroup);
  COMPONENT(TPanel, bottomGroup);
  COMPONENT(TPanel, bottomPanel);
  COMPONENT(TAction, aNew);

 protected:
  /// The codes of BillNotify.
  enum ChangeCode { kCustomersChanged = 2, kMaterialsChanged = 4, kSuppliersChanged = 6, kWarehousesChanged = 8 };

  void Construct() override;
  void BeforeDestruction() override;

  // Hooks: making and loading.
  virtual void AfterFormShow() {}
  virtual void AfterFormDestroy() {}
  /// Clears the head controls and Grid1.
  virtual void InitNewBill();
  virtual void LoadBill(const QString& number);
  /// Also after a copy, with the source's number; the document is then still new.
  virtual void AfterLoadBill(const QString& /*number*/) {}
  /// Empty for a kind without lines.
  virtual Sql BuildItemQuery(const QString& number);
  virtual QString GetItemOrderField();
  /// The number box was left with the number of a stored document in it.
  virtual void AskLoadExistingBill();
  /// A condition on the head table that begins with " AND ", or nothing.
  virtual Sql GetListFilter();

  // Hooks: editing.
  virtual void CellTextChanged(TkvGrid& /*grid*/, int /*col*/, int /*row*/, const QString& /*text*/) {}
  /// Master data of that change code has changed.
  virtual void BillNotify(int code);

  // Hooks: saving and deleting. The Boolean ones run inside the transaction; false, or an error, rolls it back.
  virtual void RemoveEmptyLines();
  /// The last check before the transaction.
  virtual SaveResult CheckBillData() { return SaveResult::kDone; }
  virtual bool BeforeSaveBill() { return true; }
  /// Writes the head and Grid1.
  virtual bool SaveBillData();
  virtual bool AfterSaveBill() { return true; }
  /// Before the question, outside the transaction.
  virtual bool CanDeleteBill() { return true; }
  /// Asks the user before the delete's transaction begins, which may not wait for an answer.
  virtual bool ConfirmDelete();
  virtual bool DeleteBill();
  virtual bool AfterDeleteBill() { return true; }
  virtual void WriteBillLog(const QString& text, LogKind kind);

  // Hooks: printing.
  /// Binds further datasets with SetReportRowRange. The standard format prints a table for each.
  virtual void PrepareReportData() {}
  /// Who a fax or mail goes to.
  virtual QString GetPartnerName() { return {}; }

  // Hooks: the pick window. The Hint of palAttData is its query, or "script" and a script that makes it; "$$$3" at the
  // end shows three columns. Each line of lblTotalHint's Hint is a column to copy, or "source,target".
  virtual void PrepareAttDataSQL(QString& /*text*/) {}
  /// Expands the text and shows its result. False for an empty text.
  virtual bool LoadAttDataList(const QString& text);
  /// Gets the expanded query.
  virtual void LoadClassTree(const Sql& /*query*/) {}
  virtual void ClearLinesForAttData();
  virtual void AddAttDataToGrid();
  virtual void AfterAttDataAdded() {}
  /// Fills the pick grid, such as with a narrower query.
  void ShowAttData(const Sql& query);

  SaveResult CheckBeforeSave(SaveMode mode);
  /// Why the stored document may not be changed now, by its status or another desk's save; empty when it may.
  QString StoredHeadRefusal() const;
  bool SaveBillTransaction();
  // The two halves of SaveBillData. False when a control has shown its failure; other failures raise.
  bool SaveHead();
  /// Writes a grid's rows to the records that `query` finds.
  bool SaveLines(TkvGrid& grid, const Sql& query);
  /// Sets the stamps of the head record that is being edited, and the number if it is made at saving.
  void StampBill(DataSet& head);
  /// Empties a grid and fills it from a query. A failure raises.
  void LoadLines(TkvGrid& grid, const Sql& query);
  /// Shows the message and answers kRefused.
  static SaveResult Refuse(const QString& message);
  /// Has the editor in use hand over what is being typed.
  void CommitTyping();

  /// With the setting "CKKZ": true, with a message, when the warehouse holds less than `quantity`, which then
  /// becomes what it holds.
  bool CheckStockLimit(const QString& material, const QString& warehouse, long double& quantity);

  /// The box reads its list again when it is next used.
  static void ForgetList(TkvCustomEdit& box);
  /// Applies the number display settings, and starts on a column that shows.
  void PrepareLineGrid(TkvGrid& grid);
  void SaveFormAttributes();
  void ApplyFormAttributes();
  bool IsIdle() const { return LoadState == DocumentLoadState::kIdle; }
  bool IsPrinting() const { return print_position_.printing; }
  /// What the numbering script sees.
  Variant ScriptParser1Variable(TObject* sender, const QString& name);

  // Handlers that a kind binds to its further grids, or replaces by publishing its own of the same name.
  void FormShow();
  void FormDestroy() { AfterFormDestroy(); }
  void aNewExecute();
  void aSaveExecute();
  void aDelExecute();
  void aLoadAttDataExecute();
  void Date1Change() { SetModified(); }
  void Date1Exit();
  void Date1KeyDown(TObject* sender, int& key, TShiftState shift);
  void DanJiHaoKeyDown(TObject* sender, int& key, TShiftState shift);
  void DanJiHaoExit();
  void Grid1SetEditText(TObject* sender, int col, int row, const QString& text);
  void Grid1EndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text);
  void Grid1SelectCell(TObject* sender, int col, int row, bool& can_select);
  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);
  void Grid1GetValue(TObject* sender, const QString& name, Variant& value);
  void Grid1GetFunction(TObject* sender, const QString& name, ArgArray arguments, Variant& value);
  void Grid1DataSave(TObject* sender, DataSet& line, int row);
  void Grid1CanInitEditorData(TObject* sender, TControl* editor, int col, int row, bool& stale);
  void Grid1Check() { SetModified(); }
  // A line put in or taken out by hand changes the count beside the position, which no selection refreshes.
  // Subclasses bind the second to the line grids they add, too.
  void Grid1AfterDeleteLine() {
    SetModified();
    ShowCurrentPosition(*Grid1);
  }
  void Grid1AfterInsertLine(TObject* sender) { ShowCurrentPosition(dynamic_cast<TkvGrid&>(*sender)); }
  void ShowCurrentPosition(const TkvGrid& grid) { ShowPosition(grid, grid.Col(), grid.Row()); }
  /// The cell's position and the grid's count of lines, in the status bar.
  void ShowPosition(const TkvGrid& grid, int col, int row);
  /// Of the grid that has the focus, else of the first one on the page in view.
  void ShowPositionInView();
  /// "新增" or "修改": what the form holds, shown however the document was reached, until the cursor is in a grid.
  void ShowBillState();
  void FollowPositionInView();
  void Grid1KeyDown(TObject* sender, int& key, TShiftState shift);
  void Grid1TopContextPopupEvent(TObject* sender, QPoint position, bool& handled);
  void Grid1NCMenuPopup(TObject* sender);
  void Grid1ColumnMoved();
  void btnAttrClick() { SaveFormAttributes(); }

  /// Set it with a ScopedValue around a kind's own loading.
  DocumentLoadState LoadState = DocumentLoadState::kIdle;
  TGridRowData row_data_;
  /// The grid that names in scripts and print formats refer to.
  Weak<TkvGrid> current_grid_;
  PrintPosition print_position_;

  /// Bit 15 of its Tag: no row-number column.
  COMPONENT(TkvFormAttr, FormAttr);
  COMPONENT(TPanel, palHint);
  COMPONENT(TPanel, palAttData);
  COMPONENT(TkvGrid, grdAttData);
  COMPONENT(TLabel, lblTotalHint);
  COMPONENT(TPanel, panelAttrible);
  COMPONENT(TPopupMenu, popTopPanel);
  COMPONENT(TPopupMenu, popmenuGridField);
  COMPONENT(TAction, aLoadAttData);
  COMPONENT(TAction, aCopyFrom);
  /// Its Category is the comma list of the recipients.
  COMPONENT(TAction, aMailModel);

 private:
  struct StatusChange;
  static constexpr char kChangedElsewhere[] = "此单已被其他用户修改或删除,请重新调入!";

  // document_form.cpp
  bool AdmitUser();
  void ApplyRightsToActions();
  void OfferLineOrders();
  void RegisterKind();
  ControlList HeadContainers() const { return {topGroup, bottomGroup, bottomPanel}; }
  /// Without the stamps, which are shown but never written.
  ControlList EditedContainers() const { return {topGroup, bottomGroup}; }
  QStringList HeadValues() const;
  std::vector<TkvGrid*> Grids() const;
  QString FormFile(const QString& extension) const;
  void FormClose(TObject* sender, TCloseAction& action);
  void aExitExecute() { Close(); }
  void Action1Execute();
  void aGrlScriptExecute();
  void topGroupMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void topGroupResize();

  // document_loading.cpp
  Sql HeadQuery(const QString& number) const;
  QString NumberingRule(const QString& column) const;
  bool NumbersAtSaving() const;
  /// From the rule as it is stored now: an administrator may change it while the window is open.
  void ReadNumberingMoment();
  QString NextNumber();
  void StartEntry();
  void ForgetLists();
  void FocusFirstControl();
  void CopyFrom(const QString& number);

  // document_saving.cpp
  QString NumberRefusal() const;
  bool IsRuleNumber() const;
  QString TakeFreeNumber();
  bool IsInClosedPeriod();
  void KeepSavedState(TCellString head, TCellString lines);

  // document_status.cpp
  void ChangeStatus(const StatusChange& change);
  void ShowStatus();
  bool IsReadyForStatusChange();
  void aAutidingExecute();
  void aUnAutidingExecute() { UnauditBill(); }
  void aGZExecute();
  void aFGZExecute() { ReopenBill(); }
  void aPutInExecute() { SendApprovalNotice(); }
  void chkCheckClick();

  // document_workflow.cpp
  void OfferWorkflow();
  void ShowApprovalChain();
  void FitApprovalChain();
  void RzStatusBar1Resize() { FitApprovalChain(); }
  void wkPutinExecute();

  // document_variables.cpp
  std::optional<QString> GridVariable(const QString& name);
  QString LineValue(int col) const;
  bool ComponentVariable(const QString& name, Variant& value) const;
  bool IsPastLastLine() const;

  // document_lines.cpp
  void FillSerialColumns(TkvGrid& grid, int row);
  void gridmenuitemDownClick();

  // document_list.cpp
  void PrepareList();
  void LoadList(const Sql& columns, const Sql& condition);
  void ListSavedDocument();
  bool IsListed(const QString& number);
  int ListRowOf(const QString& number) const;
  /// The number typed in the search box, or else the one of the list's highlighted row.
  QString ChosenNumber() const;
  void OpenListRow(int row);
  void ShowSearchPopup();
  void aSearchExecute();
  void aLastExecute();
  void aNextExecute();
  void aCopyFromExecute();
  void btnRefreshClick();
  void btnSelectedClick();
  void btnSelected2Click();
  void bitbtnSelectColumnClick();
  void spdbtnLockSelectClick();
  void schGridDblClick();
  void schGridSelectCell(TObject* sender, int col, int row, bool& can_select);
  void cbxSelectDJKeyDown(TObject* sender, int& key, TShiftState shift);
  void cbxSelectDJSetNewText(TObject* sender, const QString& text);
  void dateToExit();

  // document_layouts.cpp
  void LoadUserColumnLayouts();
  void BuildColumnMenu();
  Sql LayoutRows(const QString& owner) const;
  void gridfieldmenuClick(TObject* sender);
  void gridfieldmenuReadOnlyClick(TObject* sender);
  void menuitemSKDClick();
  void menugridfieldSetClick();
  void btngridfieldSetClick();
  void btngridfieldClearClick();
  void treeSetDblClick();

  // document_properties.cpp
  void aAttribleExecute();
  void FormAttrSetAttrEvent(TObject* sender, TComponent* component, const QString& attribute, const QString& value,
                            bool& handled);
  void BeiZhuChange();
  void BeiZhuDataSave();
  void meoattrBZChange();

  // document_attachments.cpp
  Sql IsAttachment(const QString& number, const QString& name) const;
  void LoadAttachmentList();
  void AddAttachment();
  /// Answers what it stored.
  QByteArray StoreAttachment(const QString& number, const QString& name, const QString& path);
  /// Answers the file's path.
  QString WriteAttachmentTo(const QString& folder, const QString& name) const;
  void DeleteAttachment();
  void OpenAttachment();
  void AttachmentChanged(TAttachWatcher& watcher);
  std::vector<TAttachWatcher*> WatchersOf(const QString& name) const;
  void FollowRenumbering();
  void StopAttachmentWatchers();
  void listAttachEdited(TObject* sender, TListItem* item, QString& text);
  void listAttachKeyDown(TObject* sender, int& key, TShiftState shift);
  void N4Click();
  void Label13DblClick() { bottomAttach->SetVisible(!bottomAttach->Visible()); }

  // document_exchange.cpp
  QString ExcelTemplateFile() const;
  TemplateValue GetTemplateValue(const QString& name, int line);
  void aExportToXlsExecute();
  void LoadMailMenu();
  void aMailModelExecute();
  void mailsendExecute(TObject* sender);
  void MapiMapiError();
  void MapiSuccess();
  void aImportDataExecute();
  void BeginImportedDocument(const QString& number);
  void SaveImportedDocument();

  // document_printing.cpp
  void PreparePrinting();
  void LoadPrintFormatMenu();
  void LoadPrintFormatList();
  void AddFaxMenu();
  /// False, with a message, when there is no such format or it cannot be read.
  bool LoadPrintFormat(const QString& name);
  /// Without a format the print script chooses.
  QString ChosenFormat(const QString& format);
  void PrintByChoice(const QString& format, PrintMode mode);
  void FaxWith(const QString& format);
  /// Any right over the kind but looking: printing and exporting take one.
  bool MayPrint() const;
  bool CheckPrintRule();
  /// The kind's print rule and most prints, which a filled template obeys as a print does.
  bool CheckPrintDemands();
  Sql IsStoredHead() const;
  int PrintCount() const;
  void IncPrintCount();
  /// The first format as files of that type; nothing after a failure, which was shown.
  std::optional<QStringList> ExportForMail(const QString& type, const QString& folder);
  void BindReportData();
  void FollowDataSet(TfrUserDataset* data_set);
  std::optional<QImage> PictureCalled(const QString& name);
  std::optional<QImage> SignatureCalled(const QString& name) const;
  void aPreviewExecute(TObject* sender);
  void aFaxExecute();
  void aSetPrintExecute();
  void frReport1BeginDoc();
  void frReport1EndDoc();
  void frReport1BeginBand(TfrBand* band, bool& print);
  void frReport1BeforePrint(TStringList& lines, TfrView* view);
  void frReport1GetValue(const QString& name, Variant& value);
  void frReport1UserFunction(const QString& name, ArgArray arguments, Variant& value);
  void frUserDataset1First(TObject* sender);

  // document_picker.cpp
  void TickAllAttData(const QString& mark);
  void bitbtnAttAddClick() { AddAttDataToGrid(); }
  void bitbtnAllSelectClick() { TickAllAttData("V"); }
  void bitbtnAllClearClick() { TickAllAttData({}); }
  void grdAttDataCheck();
  void grdAttDataGetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);

  COMPONENT(TAction, aAutiding);
  COMPONENT(TAction, aUnAutiding);
  COMPONENT(TAction, aGZ);
  COMPONENT(TAction, aFGZ);
  COMPONENT(TCDBLabel, lUser);
  COMPONENT(TCDBLabel, CheckName);
  COMPONENT(TLabel, lblSHCaption);
  COMPONENT(TLabel, lblAttSum);
  COMPONENT(TPanel, palWorkFlow);

  COMPONENT(TPanel, panelSearch);
  COMPONENT(TPanel, palSearchBox);
  COMPONENT(TPanel, palSearchButtons);
  COMPONENT(TkvGrid, schGrid);
  COMPONENT(TCDBInplaceGridComboBox, cbxSelectDJ);
  COMPONENT(TkvPopupCalendar, dateFrom);
  COMPONENT(TkvPopupCalendar, dateTo);
  COMPONENT(TButton, btnSelected);
  COMPONENT(TButton, btnNoSelected);
  COMPONENT(TButton, bitbtnSelectColumn);
  COMPONENT(TSpeedButton, spdbtnLockSelect);

  COMPONENT(TComboBox, cbxattrPX);
  COMPONENT(TComboBox, cbxattrItemOrder);
  COMPONENT(TCheckBox, chkattrBZ);
  COMPONENT(TMemo, meoattrBZ);

  COMPONENT(TPanel, panelgridfieldSet);
  COMPONENT(TTreeView, treeSet);
  COMPONENT(TMemo, meogrdAttr);

  COMPONENT(TPanel, bottomAttach);
  COMPONENT(TListView, listAttach);
  COMPONENT(TImageList, ImageList2);
  COMPONENT(TOpenDialog, dlgOpen);
  COMPONENT(TSaveDialog, saveDlg);
  COMPONENT(TAction, aExportToXls);
  COMPONENT(TkvMapiControl, Mapi);
  COMPONENT(TPopupMenu, popupMailList);

  COMPONENT(TAction, aPreview);
  COMPONENT(TAction, aPrint);
  COMPONENT(TAction, aFax);
  COMPONENT(TPopupMenu, tbPrint);
  COMPONENT(TfrReport, frReport1);
  COMPONENT(TfrUserDataset, frUserDataset1);
  COMPONENT(TCustomEdit, edtPrintRowCount);
  COMPONENT(TCustomEdit, edtAttrSpace);

  std::shared_ptr<PrintFormats> print_formats_;
  Weak<TfrUserDataset> print_data_set_;
  TCellString stored_head_;
  TCellString stored_lines_;
  /// The lines of the document that a new one was copied from, as they were copied.
  TCellString copied_lines_;
  /// What the head controls held when the document was last unchanged.
  QStringList unchanged_head_;
  Weak<TWinControl> focus_target_;
  Weak<TkvGrid> layout_grid_;
  Weak<TkvGrid> menu_grid_;
  std::vector<std::shared_ptr<TAttachWatcher>> attachment_watchers_;
  /// The files of mails that the user may still be writing.
  std::vector<std::shared_ptr<QTemporaryDir>> mail_folders_;
  QString imported_number_;
  int imported_count_ = 0;
  Sql att_query_;
  int att_shown_columns_ = -1;
  int indirection_depth_ = 0;
  bool is_new_ = true;
  /// The number that the rule gave the new document at opening; another desk may take it before the save.
  QString rule_number_;
  bool numbers_at_saving_by_design_ = false;
  /// How the lines show their numbers, followed when system.ini changes.
  ShownNumbers shown_numbers_;
  bool modified_ = false;
  FlagRaisedByEdits<> modified_by_edits_;
  FlagRaisedByEdits<int> save_pending_by_edits_;
  bool remarks_edited_ = false;
  /// The headers of the columns whose lists were read for this document.
  QSet<QString> fresh_lists_;
};

}  // namespace pelmora
