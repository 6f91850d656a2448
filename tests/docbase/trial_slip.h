// A small kind of document, through which the base form is tested and measured.
#pragma once

#include "docbase/document_form.h"
#include "platform/db/connection.h"

namespace pelmora {

class TfdTrialSlip : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdTrialSlip, TfdCustomBaseClass);

 public:
  /// Its tables, and the rule that numbers it T001, T002, …
  static void Install(Connection& database);

  using TfdCustomBaseClass::CheckStockLimit;
  using TfdCustomBaseClass::print_position_;

  /// The last step of a save or delete.
  std::function<bool()> last_step = [] { return true; };
  /// The last check before the save's transaction.
  std::function<void()> last_check = [] {};

 protected:
  bool AfterSaveBill() override { return last_step(); }
  bool AfterDeleteBill() override { return last_step(); }
  SaveResult CheckBillData() override {
    last_check();
    return SaveResult::kDone;
  }
};

}  // namespace pelmora
