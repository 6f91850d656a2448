// The commands that make documents from the suggestions, and open them.

#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "planning/analysis/analysis_form.h"
#include "planning/analysis/draft_document.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/suggestions.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"
#include "platform/ui/error_boundary.h"

namespace pelmora {

PurchaseRules TfdAnalysisBase::RulesForPurchasing() const {
  return {.source = Number(), .number_stem = chkDJ->Checked() ? Number() : QString()};
}

bool TfdAnalysisBase::IsStoredAsShown() {
  CommitTyping();
  return !IsNewBill() && !IsModified();
}

bool TfdAnalysisBase::CheckSuggestionRows() {
  const QString refusal = PurchaseRowsRefusal(GridSheet(*grdJY), RulesForPurchasing());
  if (!refusal.isEmpty()) ShowInfoMessage(refusal);
  return refusal.isEmpty();
}

/// The whole making is one writer's turn, in which the rows' quantities and links are read again: a second desk, or a
/// second click, waits for it and then finds the rows ordered. The documents and the links to them are stored together
/// or not at all. A making that ends halfway keeps what was saved until then.
void TfdAnalysisBase::MakeDocuments(TkvGrid& grid, const std::function<void(Sheet&, const DocumentMade&)>& make) {
  const WaitCursor cursor;
  const StoredRows stored = RowsOf(grid, StoredNumber());
  HeldMessages messages;
  DocumentsTogether together;
  // A split elsewhere may have changed the quantities, and ordering what was loaded would order its shares twice.
  LoadedOf(grid).TakeOverChanges(grid, stored);
  const DocumentLinks shown = LinksOf(grid);
  TakeOverDocumentLinks(grid, stored);
  const DocumentLinks before = LinksOf(grid);
  ScopeExit unless_stored([&] { RestoreLinks(grid, before); });
  int made = 0;
  const auto store = [&] {
    if (made > 0) StoreDocumentLinks(grid, stored, before);
    together.Commit();
    unless_stored.Dismiss();
    messages.Show();
  };
  try {
    GridSheet rows(grid);
    make(rows, [&] { ++made; });
  } catch (...) {
    store();
    throw;
  }
  store();
  // Stored as worked out; shown as a reload shows it.
  const DocumentLinks after = LinksOf(grid);
  for (int row = 0; row < std::ssize(after) && row < std::ssize(before); ++row) {
    if (after[row] != before[row]) grid.SetShownValueCells(HeaderOf(Col::kOrdered), row, after[row].second);
  }
  SetStatusText(2, MakingOutcome(made, before != shown), made > 0 ? clBlack : clRed);
}

void TfdAnalysisBase::Button3Click() {
  if (HostSettings->IsOn("DDSHSC") && !chkCheck->Checked()) return ShowInfoMessage("单据没有通过审核,不能生成采购单据");
  if (!IsStoredAsShown()) return ShowInfoMessage("请先保存分析单,然后产生需求建议");
  if (!CheckSuggestionRows()) return;
  MakeDocuments(*grdJY, [rules = RulesForPurchasing()](Sheet& rows, const DocumentMade& on_made) {
    MakePurchaseOrders(rows, rules, on_made);
    MakePurchaseRequest(rows, rules, on_made);
  });
  ShowPurchaseProgress();
  TellUnorderedRests(UnorderedRests(GridSheet(*grdJY)));
}

void TfdAnalysisBase::Button4Click() {
  if (!IsStoredAsShown()) return ShowInfoMessage("请先保存分析单,然后产生需求建议");
  MakeDocuments(ManufacturingSuggestions(),
                [this](Sheet& rows, const DocumentMade& on_made) { MakeManufacturingOrders(rows, Number(), on_made); });
  TellUnorderedRests(UnorderedRests(GridSheet(ManufacturingSuggestions())));
}

void TfdAnalysisBase::Reserve(TkvGrid& rows, Col material) {
  const TDateTime expiry = StrToDateTime(Grid1->GetValueCells(HeaderOf(ReservationExpiryColumn()), 1));
  MakeReservation(GridSheet(rows), material, Number(), expiry);
}

void TfdAnalysisBase::BitBtn9Click() {
  if (!IsStoredAsShown()) return ShowInfoMessage("请先保存分析单,然后再保存建议");
  SaveSuggestionsAlone(*grdJY);
}

void TfdAnalysisBase::grdJYCellDblClick(TObject* sender, int col, int row, bool valid) {
  const auto& grid = dynamic_cast<const TkvGrid&>(*sender);
  const QString number = grid.GetCells(col, row);
  if (!valid || !IsColumn(grid, col, Col::kDocumentNumber) || number.isEmpty()) return;
  const QString kind = grid.GetValueCells(HeaderOf(Col::kDocumentKind), row);
  if (kind == kPurchaseOrderKind) OpenBillForm(DocumentClass(kPurchaseOrderForm), number);
  if (kind == kPurchaseRequestKind && RulesForPurchasing().makes_requests) {
    OpenBillForm(DocumentClass(kPurchaseRequestForm), number);
  }
}

}  // namespace pelmora
