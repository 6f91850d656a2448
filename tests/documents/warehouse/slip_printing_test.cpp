// The slips print with the formats that the program carries.
#include "documents/materials/material_test.h"
#include "documents/warehouse/product_receipt.h"
#include "documents/warehouse/requisition.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"

namespace pelmora {
namespace {

class SlipPrinting : public MaterialTest {
 protected:
  /// The first page as the standard format prints the stored slip; with PELMORA_PICTURES set, also as a PDF there.
  static QString Printed(TfdCustomBaseClass& slip, const QString& name) {
    Click(slip, "aSave");
    const Owned<TfrPreview> preview = CreateOwned<TfrPreview>();
    EXPECT_EQ(slip.PrintBill({}, {}, PrintMode::kPreview, preview.get()), PrintResult::kDone);
    const QString folder = qEnvironmentVariable("PELMORA_PICTURES");
    if (!folder.isEmpty()) WritePdf(*preview->Report(), folder + '/' + name + ".pdf");
    return preview->Report()->PageText(0);
  }
};
ON_BOTH_ENGINES(SlipPrinting);

// The grid of a requisition totals nothing on the screen, so its print has no total row either; a receipt's does.
TEST_P(SlipPrinting, ATotalRowIsPrintedOnlyWhereTheLinesHaveSomethingToTotal) {
  auto& requisition = OpenDocument<TfdLLD>();
  requisition.cBM->SetNewText("总装");
  EnterRows(*requisition.Grid1, "物料编号,数量", "M|2; N|3");
  const QString drawn = Printed(requisition, "requisition");
  EXPECT_TRUE(drawn.contains("螺丝")) << drawn;
  EXPECT_FALSE(drawn.contains("合计")) << drawn;

  auto& receipt = OpenDocument<TfdJCD>();
  EnterRows(*receipt.Grid1, "产品编号,数量", "P|4; Q|7");
  const QString received = Printed(receipt, "receipt");
  EXPECT_TRUE(received.contains("合计")) << received;
  EXPECT_TRUE(received.contains("11")) << received;
}

}  // namespace
}  // namespace pelmora
