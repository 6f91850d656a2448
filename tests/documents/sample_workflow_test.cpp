/*
 * Puts two purchase orders of the sample into the approval flow through their windows, with the
 * flow check switched on first, and compares the steps left open.
 */
#include "documents/documents_classes.h"
#include "documents/purchasing/purchase_order.h"
#include "support/module.h"

namespace pelmora {
namespace {

class SampleWorkflow : public ModuleTest<RegisterDocumentClasses, Contents::kSample> {};
ON_BOTH_ENGINES(SampleWorkflow);

TEST_P(SampleWorkflow, OnlyALargePurchaseGoesToTheGeneralManager) {
  HostSysIni->WriteInteger("system", "checkflow", 1);
  HostSysIni->Save();
  for (const char* number : {"PO-0901", "PO-0902"}) {
    auto& order = OpenDocument<TfdCDD>(number);
    Click(order, "menuitemPutin");
    KeepPicture(order, number);
  }
  // PO-0901 waits for three people, PO-0902 for the first and last of them.
  EXPECT_EQ(Rows("SELECT DH, USR FROM FLOWSTEPB WHERE OK IS NULL ORDER BY ID"),
            "PO-0901|吴涛; PO-0901|林国栋; PO-0901|何静; PO-0902|吴涛; PO-0902|何静");
}

}  // namespace
}  // namespace pelmora
