// Making and closing the form, and its modified mark.

#include "docbase/document_form.h"

#include <QClipboard>
#include <QGuiApplication>

#include "controls/data/data_image.h"
#include "controls/data/form_attributes.h"
#include "controls/data/protocol.h"
#include "controls/popups/message_dialog.h"
#include "designer/layout/layout_file.h"
#include "frame/binding/options.h"
#include "frame/binding/table_script.h"
#include "frame/data/queries.h"
#include "frame/data/withheld_prices.h"
#include "frame/grids/grid_loading.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/printing/print_preview.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "frame/windows/record_editors.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// Tested in the Tag of FormAttr.
constexpr int kNoRowNumbersBit = 1 << 15;
// Kept in the Tag of Label13, beside other bits that must survive a change of this one.
constexpr int kNumbersAtSavingBit = 1 << 1;
/// Controls of a Tag other than 0 are neither loaded nor saved with the head.
void CollectBoundValues(TControl& control, QStringList& values) {
  // The test concerns this control alone: one that is unbound, or has another Tag, is passed over,
  // but its children are still searched.
  if (control.Tag() == 0 && !BoundFieldName(control).isEmpty()) {
    const auto* image = dynamic_cast<const TCDBLimitImage*>(&control);
    // A picture is represented by a hash of its bytes, which keeps the list small. The hash serves
    // comparison within one run and is not meant to be stored.
    values += image ? IntToStr(qint64(qHash(image->Bytes()))) : BoundTextOf(control);
    // A bound control counts as one value, so its inner controls are not visited.
    return;
  }
  for (TControl* child : DataChildrenOf(control)) CollectBoundValues(*child, values);
}

}  // namespace

// A kind replaces a handler by publishing its own under the same name, so a renamed entry has to
// be renamed in the kinds and form files that use it.
PELMORA_PUBLISH(TfdCustomBaseClass) {
  DEFINITION("document_form");
  HANDLER(FormShow);
  HANDLER(FormClose);
  HANDLER(FormDestroy);
  HANDLER(aNewExecute);
  HANDLER(aSaveExecute);
  HANDLER(aDelExecute);
  HANDLER(aExitExecute);
  HANDLER(Action1Execute);
  HANDLER(aSearchExecute);
  HANDLER(aLastExecute);
  HANDLER(aNextExecute);
  HANDLER(aCopyFromExecute);
  HANDLER(aAutidingExecute);
  HANDLER(aUnAutidingExecute);
  HANDLER(aGZExecute);
  HANDLER(aFGZExecute);
  HANDLER(aPutInExecute);
  HANDLER(wkPutinExecute);
  HANDLER(RzStatusBar1Resize);
  HANDLER(aAttribleExecute);
  HANDLER(aLoadAttDataExecute);
  HANDLER(aGrlScriptExecute);

  HANDLER(Date1Change);
  HANDLER(Date1Exit);
  HANDLER(Date1KeyDown);
  HANDLER(DanJiHaoKeyDown);
  HANDLER(DanJiHaoExit);
  HANDLER(BeiZhuChange);
  HANDLER(BeiZhuDataSave);
  HANDLER(chkCheckClick);
  HANDLER(topGroupMouseDown);
  HANDLER(topGroupResize);

  HANDLER(Grid1SetEditText);
  HANDLER(Grid1EndEdit);
  HANDLER(Grid1SelectCell);
  HANDLER(Grid1GetCellColor);
  HANDLER(Grid1GetValue);
  HANDLER(Grid1GetFunction);
  HANDLER(Grid1DataSave);
  HANDLER(Grid1CanInitEditorData);
  HANDLER(Grid1Check);
  HANDLER(Grid1AfterDeleteLine);
  HANDLER(Grid1AfterInsertLine);
  HANDLER(Grid1KeyDown);
  HANDLER(Grid1TopContextPopupEvent);
  HANDLER(Grid1NCMenuPopup);
  HANDLER(Grid1ColumnMoved);
  HANDLER(gridmenuitemDownClick);

  HANDLER(btnRefreshClick);
  HANDLER(btnSelectedClick);
  HANDLER(btnSelected2Click);
  HANDLER(bitbtnSelectColumnClick);
  HANDLER(spdbtnLockSelectClick);
  HANDLER(schGridDblClick);
  HANDLER(schGridSelectCell);
  HANDLER(cbxSelectDJKeyDown);
  HANDLER(cbxSelectDJSetNewText);
  HANDLER(dateToExit);

  HANDLER(gridfieldmenuClick);
  HANDLER(gridfieldmenuReadOnlyClick);
  HANDLER(menuitemSKDClick);
  HANDLER(menugridfieldSetClick);
  HANDLER(btngridfieldSetClick);
  HANDLER(btngridfieldClearClick);
  HANDLER(treeSetDblClick);

  HANDLER(btnAttrClick);
  HANDLER(FormAttrSetAttrEvent);
  HANDLER(meoattrBZChange);

  HANDLER(AddAttachment);
  HANDLER(DeleteAttachment);
  HANDLER(OpenAttachment);
  HANDLER(listAttachEdited);
  HANDLER(listAttachKeyDown);
  HANDLER(N4Click);
  HANDLER(Label13DblClick);

  HANDLER(aExportToXlsExecute);
  HANDLER(aMailModelExecute);
  HANDLER(MapiMapiError);
  HANDLER(MapiSuccess);
  HANDLER(aImportDataExecute);

  HANDLER(aPreviewExecute);
  HANDLER(aFaxExecute);
  HANDLER(aSetPrintExecute);
  HANDLER(frReport1BeginDoc);
  HANDLER(frReport1EndDoc);
  HANDLER(frReport1BeginBand);
  HANDLER(frReport1BeforePrint);
  HANDLER(frReport1GetValue);
  HANDLER(frReport1UserFunction);
  HANDLER(frUserDataset1First);

  HANDLER(bitbtnAttAddClick);
  HANDLER(bitbtnAllSelectClick);
  HANDLER(bitbtnAllClearClick);
  HANDLER(grdAttDataCheck);
  HANDLER(grdAttDataGetCellColor);
}

// The order matters. Layout and attributes are read first, then the user is admitted, and only an
// admitted user's form gets its rights, menus, grids and first empty document.
void TfdCustomBaseClass::Construct() {
  Inherited::Construct();
  EmptyBillFormHook(*this);
  LoadLayoutFile(*topGroup, LayoutFileOf(*topGroup));
  FormAttr->LoadAttrFile(this, FormFile(".at2"));
  focus_target_ = ActiveControl();
  current_grid_ = row_data_.Grid = Grid1.get();
  row_data_.OnGetVarValue = Variables();
  row_data_.OnFunction = ScriptFunctions();
  // Set before the caption below and before RegisterKind, which both read the name back from
  // FILEINFO.
  FILEINFO->SetBillName(Label13->Caption());
  SetCaption("单据操作--" + FILEINFO->BillName());
  // A refused form stays half made: no rights applied, no kind registered, no document begun.
  // FormShow and CloseQuery therefore test IsRefused themselves.
  if (!AdmitUser()) return;
  // The display settings too may have changed since the last document: its grids show them from the start.
  ReloadOptions();

  ApplyRightsToActions();
  PreparePrinting();
  // Read while the bit still has the form file's value. ReadNumberingMoment rewrites that bit, and
  // a bit set by a rule would otherwise pass for the design and stay on after the rule is gone.
  numbers_at_saving_by_design_ = NumbersAtSaving();
  OfferLineOrders();
  OfferWorkflow();
  LoadUserColumnLayouts();
  // Also those of suggestions, totals and other lines that a kind shows beside its own. Hidden controls still load
  // and save their values.
  for (TkvGrid* grid : Grids()) WithholdPriceColumns(*grid);
  for (TControl* control : WithheldPriceControls(*this)) control->Hide();
  // Follows the withholding of price columns, because it moves the cursor off a column that has
  // just been hidden.
  PrepareLineGrid(*Grid1);
  RegisterKind();
  LoadMailMenu();
  NewBill(NewBillPurpose::kEntry);
}

// The watchers report to AttachmentChanged of this form, so they are stopped before the base class
// starts taking it down.
void TfdCustomBaseClass::BeforeDestruction() {
  StopAttachmentWatchers();
  Inherited::BeforeDestruction();
}

QString TfdCustomBaseClass::FormFile(const QString& extension) const { return HomePath("cfg/" + Name() + extension); }

// Leaves the Tag either as the rights tag that every later HasRight uses, or as kRefusedTag, which
// IsRefused recognises.
bool TfdCustomBaseClass::AdmitUser() {
  // Comes before the check, since an offered tag replaces the form file's own and is the one to be
  // checked.
  if (OfferedRightsTag() > 0) SetTag(OfferedRightsTag());
  if (HostSettings->Rights().Has(Tag()) || HostSettings->IsOn("MUSTDJ")) return true;
  // With "TX" on, the refusal is silent; the form closes all the same.
  if (!HostSettings->IsOn("TX")) ShowInfoMessage("对不起,您不具有此类单据权限.");
  SetTag(kRefusedTag);
  // Posted rather than closed at once, because Construct is still running on this form.
  PostClose();
  return false;
}

bool TfdCustomBaseClass::HasRight(Right right) const { return HostSettings->Rights().Has(Tag(), right); }
bool TfdCustomBaseClass::NumbersAtSaving() const { return Label13->Tag() & kNumbersAtSavingBit; }

// Changes the one bit and keeps the rest. A Tag of 5 becomes 7 when a rule asks for numbers at
// saving, and 5 again once the rule is gone, unless the design itself asks for it.
void TfdCustomBaseClass::ReadNumberingMoment() {
  const bool at_saving = numbers_at_saving_by_design_ || !NumberingRule("保存时生成").isEmpty();
  Label13->SetTag(at_saving ? Label13->Tag() | kNumbersAtSavingBit : Label13->Tag() & ~kNumbersAtSavingBit);
}

void TfdCustomBaseClass::ApplyRightsToActions() {
  aAutiding->SetEnabled(HasRight(Right::kAudit));
  aGZ->SetEnabled(HasRight(Right::kAudit));
  Date1->SetEnabled(HasRight(Right::kChangeDate));
  bitbtnSelectColumn->SetVisible(MaySeePrices());
  if (FILEINFO->BillKind() != kCopyableKind) {
    aCopyFrom->SetVisible(false);
    aCopyFrom->SetEnabled(false);
  }
  // The Hint holds the query or script of the pick window; without one there is nothing to pick
  // from.
  if (!palAttData->Hint().isEmpty()) aLoadAttData->SetVisible(true);
}

// The entries are display texts, and skipped columns leave no gap: if column 0 has no field and
// column 1 has one, the first entry added is column 1. An entry's index is thus no column number.
// Nothing is cleared first, so a second call would add the entries again.
void TfdCustomBaseClass::OfferLineOrders() {
  for (int col = 0; col < Grid1->Columns().Count(); ++col) {
    const TCDColumn& column = *Grid1->Columns()[col];
    if (column.Visible() && !column.FieldName().isEmpty()) cbxattrItemOrder->Items().Add(column.DispText());
  }
}

void TfdCustomBaseClass::PrepareLineGrid(TkvGrid& grid) {
  shown_numbers_ = ApplyNumberDisplaySettings(grid);
  if (!grid.IsColVisible(grid.Col())) grid.SetCol(FirstShownCol(grid));
}

// Names and values pair up by position, so both lists must change together. The Tag sent is the
// one that AdmitUser settled.
void TfdCustomBaseClass::RegisterKind() {
  try {
    HostDB->CallProc("RegDJ2", {"@djname", "@tbname", "@kfield", "@djkind", "@tag", "@class"},
                     {FILEINFO->BillName(), FILEINFO->TableName(), FILEINFO->KeyFieldName(), Label13->Hint(),
                      IntToStr(Tag()), ClassName()});
  } catch (const Exception&) {
    // The register only serves other modules; the document works without it.
  }
}

void TfdCustomBaseClass::FormShow() {
  if (IsRefused()) return;
  FollowPositionInView();
  PrepareList();
  aExportToXls->SetEnabled(MayPrint() && !ExcelTemplateFile().isEmpty());
  ApplyFormAttributes();
  AfterFormShow();
  // Comes after the attributes and the kind's hook, so that what they put into the head controls
  // does not count as the user's change.
  ClearModified();
  const bool wants_row_numbers = !(FormAttr->Tag() & kNoRowNumbersBit) && SystemSetting("dispno") == 1;
  // Holding Shift while the form opens leaves the row numbers out this once.
  if (wants_row_numbers && !CurrentShiftState().Has(ssShift)) Grid1->AddSeq();
}

// The status bar speaks of the grid in front of the user: the one entered, or the one on the page turned to.
void TfdCustomBaseClass::FollowPositionInView() {
  // Handlers already set for entering a grid or turning a page are kept, and such a handler must
  // show the position itself. OnEditorChange, in contrast, is replaced on every grid.
  for (TComponent* component : Components()) {
    if (auto* grid = dynamic_cast<TkvGrid*>(component)) {
      if (!grid->OnEnter) grid->OnEnter = [this, grid](TObject*) { ShowCurrentPosition(*grid); };
      // A line counts from the first letter of its key, while the editor is still open.
      grid->OnEditorChange = [this, grid](TObject*) {
        // Code may change the editor's text while the user is elsewhere; the status bar then stays
        // with the grid in use.
        if (grid->ContainsFocus()) ShowCurrentPosition(*grid);
      };
    } else if (auto* pages = dynamic_cast<TPageControl*>(component); pages && !pages->OnChange) {
      pages->OnChange = [this](TObject*) { ShowPositionInView(); };
    }
  }
}

// Hiding the editors has to precede IsModified, or a value still being typed would be lost without
// a question. Forms that are unseen or refused close without asking.
bool TfdCustomBaseClass::CloseQuery() {
  for (TkvGrid* grid : Grids()) grid->HideEdit();  // a pick may still be in the editor
  const bool would_lose_work = Visible() && !IsRefused() && IsModified();
  if (would_lose_work && !ConfirmLoss("确实要不保存退出吗?")) return false;
  return Inherited::CloseQuery();
}

// The form is freed once it closes, so a plain pointer to it must not be used afterwards.
void TfdCustomBaseClass::FormClose(TObject*, TCloseAction& action) { action = caFree; }

// The form's own two messages end here. Others go to the row data first, and to the base class
// only if that does not handle them.
void TfdCustomBaseClass::WndProc(TMessage& message) {
  if (message.Msg == kReportPrinted) return IncPrintCount();
  if (message.Msg == kMasterDataChanged) return BillNotify(message.WParam.Number());
  if (!row_data_.HandleMessage(message, Grid1)) Inherited::WndProc(message);
}

// The head is compared rather than listened to, so that a control needs no handler for its change to count.
bool TfdCustomBaseClass::IsModified() const { return modified_ || HeadValues() != unchanged_head_; }

// Resets both halves of IsModified: the flag and the snapshot of the head. Call it once the
// controls hold their final values, since whatever they show now becomes the unchanged state.
void TfdCustomBaseClass::ClearModified() {
  modified_ = false;
  unchanged_head_ = HeadValues();
}

// The work may set the marks itself through the cells it writes, so the marks are taken before it.
void TfdCustomBaseClass::MarkCellEdited(TkvGrid& grid, const std::function<void()>& work) {
  const bool was_modified = modified_;
  const int was_pending = grid.SavePending();
  work();
  SetModified();
  // On an unchanged document, the first keystroke stores false as the state before the edit and
  // the flag becomes true. Esc then puts false back, although `was_modified` is true by that time.
  // Had an earlier edit changed the document, true would be stored and would remain.
  modified_by_edits_.Follow(grid, modified_, was_modified);
  // Read again after the work, which may have raised it. Follow corrects this local copy, so it
  // must be written back to the grid.
  int pending = grid.SavePending();
  save_pending_by_edits_.Follow(grid, pending, was_pending);
  grid.SetSavePending(pending);
}

// Values are compared by position, so the order of containers and controls matters, and a control
// that becomes bound alters the list without any input. A text changed from "A" to "B" and back
// compares as equal, though a handler may have called SetModified meanwhile.
QStringList TfdCustomBaseClass::HeadValues() const {
  QStringList values;
  for (TWinControl* container : EditedContainers()) CollectBoundValues(*container, values);
  return values;
}

// Covers every grid the form owns, including the pick grid and the list of documents, not just
// those with lines.
std::vector<TkvGrid*> TfdCustomBaseClass::Grids() const {
  std::vector<TkvGrid*> grids;
  for (TComponent* component : Components()) {
    if (auto* grid = dynamic_cast<TkvGrid*>(component)) grids.push_back(grid);
  }
  return grids;
}

// For row 1, a head value "A" wins over a line value "B", and an empty head value gives "B". For
// row 3 the line's value wins, and an empty one gives the head's.
QString TfdCustomBaseClass::GetFieldValue(const QString& field, int row) const {
  const QString of_head = stored_head_.GetValue(field, 1);
  const QString of_line = stored_lines_.GetValue(field, row);
  return (row == 1 && !of_head.isEmpty()) || of_line.isEmpty() ? of_head : of_line;
}

// An empty result means that nothing loaded corresponds to the row. The returned function refers
// to the grid and to the form's stored table, not to copies, so use it before either goes away or
// the document is reloaded.
TGridRowData::LoadedCell TfdCustomBaseClass::LoadedCellsOf(const TkvGrid& grid, int row) const {
  if (&grid != Grid1) return {};
  const QString id = IntToStr(grid.GetIDs(0, row));
  // A copied line holds what the other document held until the user changes it, and has no id of its own yet.
  const bool is_new = id == "0";
  const TCellString& lines = is_new ? copied_lines_ : stored_lines_;
  const int key_col = grid.GetKeyCol();
  // Without a key column, a copied line cannot be recognised.
  if (is_new && key_col < 0) return {};
  // Stored lines match by id, copied ones by key, ignoring case and outer spaces.
  const auto is_its_line = [&](int each) {
    return is_new ? SameText(Trim(lines.GetValue(grid.Columns()[key_col]->FieldName(), each)),
                             Trim(grid.GetCells(key_col, row)))
                  : lines.GetValue("ID", each) == id;
  };
  int loaded_row = 0;
  // Row 0 is skipped and the count includes it: with a count of 3, rows 1 and 2 are searched. The
  // first match wins, so two new rows with the same key both get the first copied line.
  for (int each = 1; loaded_row == 0 && each < lines.GetRowCount(); ++each) {
    if (is_its_line(each)) loaded_row = each;
  }
  if (loaded_row == 0) return {};
  return [&lines, &grid, loaded_row](int col) -> std::optional<QString> {
    return lines.GetValue(grid.Columns()[col]->FieldName(), loaded_row);
  };
}

// Changes only the remembered values, not the controls or the database. Row 1 goes to the head,
// where GetFieldValue looks first for that row.
void TfdCustomBaseClass::SetFieldValue(const QString& field, int row, const QString& text) {
  (row == 1 ? stored_head_ : stored_lines_).SetValue(field, row, text);
}

void TfdCustomBaseClass::SetStatusText(int pane, const QString& text, TColor color) {
  // Panes are found by name, such as stsDisp3, and a form without that control ignores the text.
  auto* display = FindComponent<TControl>("stsDisp" + IntToStr(pane));
  if (!display) return;
  display->SetCaption(text);
  display->Font().SetColor(color);
  if (pane >= 3) display->SetHint(text);
}

void TfdCustomBaseClass::DanJiHaoKeyDown(TObject* sender, int& key, TShiftState) {
  if (key == Qt::Key_Return) SelectNext(dynamic_cast<TWinControl*>(sender));
}

void TfdCustomBaseClass::Date1KeyDown(TObject*, int& key, TShiftState) {
  if (key == Qt::Key_Return) FocusGridFirstCell(*Grid1);
}

// Only warns; the date stands. 30 days ahead passes and 31 brings the message, while past dates
// give a negative difference and pass. Stored documents and unseen forms are not questioned.
void TfdCustomBaseClass::Date1Exit() {
  constexpr int kLikelyDaysAhead = 30;
  if (!IsNewBill() || !Visible() || Date1->IsBlank()) return;
  const int days_ahead = int(DateOf(Date1->GetDateTime()) - Today());
  if (days_ahead > kLikelyDaysAhead) ShowInfoMessage("日期输入好像有误,与当前日期差距" + IntToStr(days_ahead) + "天");
}

void TfdCustomBaseClass::topGroupMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button == mbRight && popTopPanel->Items()->Count() > 0) popTopPanel->Popup(topGroup->ClientToScreen({x, y}));
}

void TfdCustomBaseClass::topGroupResize() {
  if (!lblSHCaption) return;
  lblSHCaption->SetLeft(topGroup->Width() - 120);
  // Kept 50 above the lower edge, but not above the panel: a height of 90 gives 40, and a height
  // of 40 gives 0 instead of -10.
  lblSHCaption->SetTop(std::max(topGroup->Height() - 50, 0));
}

/// For the developer of a new kind: statements that create tables for the fields that the form binds.
void TfdCustomBaseClass::aGrlScriptExecute() {
  const QString head = BoundTableScript(*this, FILEINFO->TableName(), ",状态 varchar(200)");
  QString lines;
  for (int col = 0; col < Grid1->Columns().Count(); ++col) {
    const QString& field = Grid1->Columns()[col]->FieldName();
    // Each entry brings its own leading comma, so the list can follow the key column below without
    // a separator.
    if (!field.isEmpty()) lines += ",[" + field + "] varchar(80) null" + kScriptLineEnd;
  }
  // With no bound column there is no line table to create, and only the head's statement is
  // copied.
  if (!lines.isEmpty()) {
    lines = CreateTableOpening(FILEINFO->ItemTableName()) + "[ID] [int] IDENTITY (1,1) NOT NULL," + kScriptLineEnd +
            FILEINFO->KeyFieldName() + " varchar(20) " + lines + ")";
  }
  QGuiApplication::clipboard()->setText(head + kScriptLineEnd + lines);
}

void TfdCustomBaseClass::Action1Execute() {
  if (!IsAdministrator()) return;
  // Taken before the designer opens, since a control bound there lengthens HeadValues and would
  // make an untouched document look modified.
  const bool was_modified = IsModified();
  // Left with the close box, the designer leaves its changes in this window too.
  DesignAndSaveLayout(*topGroup);
  // Else a control bound in the designer would show nothing, and the next save would store that nothing.
  if (const std::vector<TControl*> bound = NewlyBoundControls(*topGroup); !is_new_ && !bound.empty()) {
    const PooledQuery head = HostDB->OpenSQL(HeadQuery(StoredNumber()));
    // Handlers that act only on an idle form would otherwise take the values filled in below for
    // the user's input. The former state returns at the end of this block.
    const ScopedValue loading(LoadState, DocumentLoadState::kLoading);
    // Only the newly bound controls are filled, so unsaved input in the others survives.
    for (TControl* control : bound) control->Perform(CDBGetData, head.get(), 0);
  }
  // A new layout is no change of the document.
  if (!was_modified) ClearModified();
}

}  // namespace pelmora
