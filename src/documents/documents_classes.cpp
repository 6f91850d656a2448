/*
 * Registers the form classes of the documents in one call, after those of the report base, and
 * offers the fallback editors at the end. The includes supply the declarations of the classes that
 * the template arguments name, so a class added to a list needs its header here as well.
 */
#include "documents/documents_classes.h"

#include "documents/bom/bom_batch_editor.h"
#include "documents/bom/bom_browser.h"
#include "documents/bom/cycle_check_window.h"
#include "documents/bom/material_replacement.h"
#include "documents/bom/substitutes.h"
#include "documents/bom/where_used_report.h"
#include "documents/manufacturing/assembly_orders.h"
#include "documents/manufacturing/manufacturing_order.h"
#include "documents/manufacturing/multi_product_order.h"
#include "documents/manufacturing/order_lists.h"
#include "documents/manufacturing/shipping_schedule.h"
#include "documents/masterdata/departments.h"
#include "documents/masterdata/fallback_editors.h"
#include "documents/masterdata/process_flow.h"
#include "documents/masterdata/steps_and_teams.h"
#include "documents/purchasing/purchase_order.h"
#include "documents/purchasing/purchase_request.h"
#include "documents/sales/production_notice.h"
#include "documents/sales/sales_lists.h"
#include "documents/warehouse/material_return.h"
#include "documents/warehouse/product_receipt.h"
#include "documents/warehouse/replenishment.h"
#include "documents/warehouse/requisition.h"
#include "documents/warehouse/reservation.h"
#include "documents/warehouse/warehouse_lists.h"
#include "reportbase/reportbase_classes.h"

namespace pelmora {

void RegisterDocumentClasses() {
  RegisterReportBaseClasses();
  // TfBTHBiao names TfAddBTH as its data form, so the list and its editor are registered together.
  RegisterClasses<TfdBomDan, TfdBomBatch, TfBomList, TfbYZLInBomBiao, TfChangYZLInBom, TfAddBTH, TfBTHBiao,
                  TfrmDctBom>();
  // TfdZZ4D derives from TfdZZ2D, yet it has a definition of its own and is registered as a class
  // of its own.
  RegisterClasses<TfdZZD, TfdZZ2D, TfdZZ4D, TfdZZ3D, TfbSCB, TfbSC3B, TfdSCCHD>();
  RegisterClasses<TfAddBM, TfBMBiao, TfAddSP, TfAddGYS>();
  RegisterClasses<TfdSPFlow, TfAddSCGX, TfSCGXBiao, TfAddSCBZ, TfSCBZList>();
  RegisterClasses<TfdCDD, TfdSGD>();
  RegisterClasses<TfdSCTZD, TfbSCTZB>();
  RegisterClasses<TfdLLD, TfdTLD, TfdBLD, TfdJCD, TfdZLD, TfbLLB, TfbTLB, TfbBLB, TfbJCB, TfbZLB, TfbLLALLB>();
  // Comes last, when the classes above are already registered.
  OfferFallbackEditors();
}

}  // namespace pelmora
