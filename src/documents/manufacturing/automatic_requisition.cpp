// The requisition that a manufacturing order makes for itself as it is saved.

#include <QHash>

#include "documents/manufacturing/manufacturing_order.h"
#include "documents/warehouse/requisition.h"
#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "platform/core/text.h"

namespace pelmora {

bool TfdZZD::MakeRequisition() {
  // A failure here raises: taken for "none yet", it would issue the materials twice.
  const Sql first_slip("SELECT TOP 1 领料单号 FROM CKLLB WHERE 制令单号=? ORDER BY 建档时间,领料单号",
                       {StoredNumber()});
  const QString existing = IsNewBill() ? QString() : HostDB->GetConnection().QueryValue(first_slip).ToText();
  const Owned<TfdLLD> slip = OpenHiddenBill<TfdLLD>(existing);
  if (!slip) return false;

  slip->Date1->SetDateTime(Date1->GetDateTime());
  slip->cBM->SetNewText(cBM->Text());
  slip->cbxZLD->SetText({});  // so that the same number, too, fetches the order's source and product anew
  slip->cbxZLD->SetNewText(Number());
  CopyLinesTo(*slip->Grid1);
  slip->SetModified();
  return slip->CheckSaveBill(SaveMode::kAtOnce) == SaveResult::kDone;
}

// A requisition names each material once. Quantities are written plainly, past its checks of rest and stock.
void TfdZZD::CopyLinesTo(TkvGrid& slip) const {
  slip.Reset2();
  slip.SetRowCount(std::max(slip.RowCount(), Grid1->GetMaxPos() + 1));
  QHash<QString, int> row_of;
  for (int row = 1; row < Grid1->GetMaxPos(); ++row) {
    const QString material = Trim(Grid1->GetValueCells(kMaterial, row));
    if (material.isEmpty()) continue;
    int& slip_row = row_of[UpperCase(material)];
    if (slip_row == 0) slip.SetNewCell(kMaterial, slip_row = row, material);
    const tdFraction quantity =
        ParseFraction(slip.GetValueCells("数量", slip_row)) + ParseFraction(Grid1->GetValueCells(kTotalUsage, row));
    slip.SetShownValueCells("数量", slip_row, QuantityText(quantity));
  }
  slip.CalcTotal();
}

}  // namespace pelmora
