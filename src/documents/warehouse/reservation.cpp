#include "documents/warehouse/reservation.h"

#include "frame/text/conversions.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kInForce[] = "有效";

}  // namespace

PELMORA_PUBLISH(TfdZLD) { DEFINITION("reservation"); }

void TfdZLD::InitNewBill() {
  Inherited::InitNewBill();
  cCG->SetText(kInForce);
  Date2->SetDateTime(Now());
}

void TfdZLD::AfterLoadBill(const QString&) {
  // Left in the box, these words would be stored again with a copy, or after the audit was taken back.
  for (const char* word : {kAuditedWord, kClosedWord, kSealedWord})
    cCG->SetText(RemoveListItemText(cCG->Text(), word, ";"));
}

}  // namespace pelmora
