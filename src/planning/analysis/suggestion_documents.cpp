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

/// However the making ends, the numbers of what was saved are kept: a row without one would be ordered again.
void TfdAnalysisBase::MakeDocuments(TkvGrid& grid, const std::function<void(Sheet&, const DocumentMade&)>& make) {
  const WaitCursor cursor;
  const bool can_store_at_once = IsStoredAsShown();
  if (!IsNewBill()) TakeOverDocumentLinks(grid, RowsOf(grid, StoredNumber()));
  int made = 0;
  const ScopeExit keep_numbers([&] {
    if (made == 0) return;
    grid.SetSavePending(1);
    if (can_store_at_once) Guarded([&] { SaveSuggestionsAlone(grid); });
    if (grid.SavePending() != 0) SetModified();
    SetStatusText(2, QString("已生成 %1 张单据").arg(made));
  });
  GridSheet rows(grid);
  make(rows, [&] { ++made; });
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
}

void TfdAnalysisBase::Button4Click() {
  MakeDocuments(ManufacturingSuggestions(),
                [this](Sheet& rows, const DocumentMade& on_made) { MakeManufacturingOrders(rows, Number(), on_made); });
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
