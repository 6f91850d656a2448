// A report's life: construction, rights, showing and closing, and what it answers to its controls.
#include "reportbase/report_form.h"

#include "controls/data/form_attributes.h"
#include "designer/layout/layout_file.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/options.h"
#include "frame/data/system_variables.h"
#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// More than any table has.
constexpr int kMostColumns = 256;

}  // namespace

PELMORA_PUBLISH(TfbiaoBaseClass) {
  DEFINITION("report_form");
  HANDLER(FormShow);
  HANDLER(FormActivate);
  HANDLER(FormCloseQuery);
  HANDLER(FormClose);
  HANDLER(aRefreshExecute);
  HANDLER(aExitExecute);
  HANDLER(adsnFormExecute);
  HANDLER(btnStopClick);

  HANDLER(aAdvanceExecute);
  HANDLER(BitBtn1Click);
  HANDLER(btnSearchInResultClick);
  HANDLER(btnSearchOrResultClick);
  HANDLER(cPMKeyDown);
  HANDLER(For1ContextPopup);
  HANDLER(HintDblClick);
  HANDLER(like1Click);

  HANDLER(QfrMenuItemClick);
  HANDLER(qfrmenuitemSaveClick);
  HANDLER(menuitemEditQryModalClick);
  HANDLER(btnEditMdlClick);
  HANDLER(btnAddMdlClick);
  HANDLER(btnDelMdlClick);
  HANDLER(btnmdlSaveAndExitClick);

  HANDLER(aPreviewExecute);
  HANDLER(aSetFormatExecute);
  HANDLER(frReportBeginDoc);
  HANDLER(frReportEndDoc);
  HANDLER(frReportBeginBand);
  HANDLER(frReportPrintColumn);
  HANDLER(frReportBeforePrint);
  HANDLER(frReportGetValue);
  HANDLER(frReportUserFunction);

  HANDLER(aSetColumnExecute);
  HANDLER(aExportSysExecute);
  HANDLER(Grid1CellDblClick);
  HANDLER(Grid1GetCellColor);
  HANDLER(Grid1KeyDown);
  HANDLER(Grid1SelectCell);
  HANDLER(Grid1RowsChanged);
  HANDLER(Grid1LoadCudFile);
  HANDLER(Grid1SaveCudFile);
  HANDLER(palXXXDblClick);
  HANDLER(btnAttrClick);
  HANDLER(FormAttrSetAttrEvent);
}

void TfbiaoBaseClass::Construct() {
  Inherited::Construct();
  // What the options and system.ini say now: the display of its numbers among them.
  ReloadOptions();
  SetCaption(Title->Caption());
  KeyFieldList = SplitCommaText(FILEINFO->KeyFieldName());
  Grid1->SetValidText(QString(kMostColumns, u'1'));
  LoadLayoutFile(SearchPanel(), LayoutFileOf(SearchPanel()));
  FormAttr->LoadAttrFile(this, HomePath("cfg/" + Name() + ".at2"));
  aAdvance->SetChecked(grpQuery->Visible());
  ApplyRights();
  PreparePrinting();
  LoadQueryHints(QueryHintsFile());
  LoadTemplateMenu();
  ArrangeToolBar();

  RowData.Grid = Grid1.get();
  RowData.OnGetVarValue = std::bind_front(&TfbiaoBaseClass::GetReportValue, this);
  RowData.OnFunction = [this](TObject*, const QString& name, ArgArray arguments) {
    Variant result;
    CallProgramFunction(name, arguments, result, RowData.OnGetVarValue);
    return result;
  };
}

void TfbiaoBaseClass::ApplyRights() {
  if (const int offered = OfferedRightsTag()) SetTag(offered);
  if (Tag() > 0) {
    aExportSys->SetEnabled(HasRight(ListRight::kExport));
    aSetColumn->SetEnabled(HasRight(ListRight::kColumns));
  }
  QueryDenied = !HostSettings->Rights().Has(Tag());
  for (TComponent* component : Components()) {
    if (auto* grid = dynamic_cast<TkvGrid*>(component)) {
      WithholdPriceColumns(*grid);
      grid->SetExportable(HasRight(ListRight::kExport));
      grid->OnExportName = [this](TObject*, QString& name) { name = ExportName(); };
    }
  }
}

bool TfbiaoBaseClass::HasRight(ListRight right) const { return Tag() <= 0 || HostSettings->Rights().Has(Tag(), right); }

/// Whatever buttons a derived form has added, these come last.
void TfbiaoBaseClass::ArrangeToolBar() {
  for (const char* name : {"ToolButton13", "ToolButton5", "psbStop", "btnStop"})
    FindComponent<TControl>(name)->BringToFront();
}

void TfbiaoBaseClass::FormShow() {
  if (QueryDenied || HostSettings->IsOn("AUTOREPORTDATA")) return;
  if (chkattrautoFlr->Checked()) ShowSearchPanel(true);
  if (!chkattrAutoData->Checked() || !Trim(meoLogic->Text()).isEmpty() || HostSettings->IsOn("TX"))
    return ShowColumnsBeforeQuery();
  const ScopedValue opening(opening_, true);
  RunQuery();
}

// Until the first query, a list whose form names no columns shows at least the headers of its table.
void TfbiaoBaseClass::ShowColumnsBeforeQuery() {
  const QStringList headers = Grid1->GetRows(0).Lines();
  const bool has_headers = std::ranges::any_of(headers, [](const QString& header) { return !Trim(header).isEmpty(); });
  if (has_headers || FILEINFO->TableName().isEmpty()) return;
  const QString columns = Grid1->GetSQLDATA();
  LoadQuery(Sql("SELECT " + (columns.isEmpty() ? "*" : columns) + " FROM " + FILEINFO->TableName() + " WHERE 1=0"),
            {.mode = FormAttr->Tag(), .hide_list = HiddenColumns});
}

void TfbiaoBaseClass::FormClose() {
  if (HintsChanged) Guarded([this] { SaveQueryHints(QueryHintsFile()); });
}

bool TfbiaoBaseClass::GetReportValue(const QString& name, Variant& value, TObject* extra) {
  if (IsWithheldPrice(name)) {
    value = QString();
    return true;
  }
  if (const std::optional<QString> text = PrintedGridValue(name)) {
    value = *text;
    return true;
  }
  if (SameText(name, "title")) {
    value = Title->Caption();
    return true;
  }
  if (name.indexOf(u'@') > 0) return GetComponentPropText(*this, name, value);
  TControl* control = FindControlByFieldName(this, name, true);
  if (control) value = BoundTextOf(*control);
  return control || GetSystemVariable(name, value, extra);
}

void TfbiaoBaseClass::ShowStatusText(ReportPane pane, const QString& text, TColor color) {
  TControl* control = pane == ReportPane::kRowCount ? stsDisp1 : pane == ReportPane::kPosition ? stsDisp2 : stsFilter;
  if (!control || IsDestroying()) return;
  control->SetCaption(text);
  control->Font().SetColor(color);
}

void TfbiaoBaseClass::WndProc(TMessage& message) {
  if (!RowData.HandleMessage(message)) Inherited::WndProc(message);
}

void TfbiaoBaseClass::adsnFormExecute() { DesignAndSaveLayout(SearchPanel()); }

}  // namespace pelmora
