#pragma once

#include "docbase/docbase_classes.h"
#include "docbase/trial_slip.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class TrialSlipTest : public ModuleTest<RegisterDocBaseClasses> {
 protected:
  static constexpr int kTag = 700;

  TrialSlipTest() {
    if (!InChild()) TfdTrialSlip::Install(Db());
  }

  /// As `pelmora init` lays those of the real kinds.
  void LayStandardFormat() {
    const Owned<TfdTrialSlip> slip = CreateOwned<TfdTrialSlip>();
    slip->Show();
    Run(Sql("INSERT INTO PRINTS (name, owner, DEFT, Data) VALUES ('标准格式', ?, 'V', ?)",
            {slip->Name(), Variant::FromBytes(slip->StandardFormat())}));
  }

  /// A further window, as at another desk.
  TfdTrialSlip& OpenSlip(const QString& number = {}) {
    return dynamic_cast<TfdTrialSlip&>(*OpenBillForm(TfdTrialSlip::Class(), number, 0, 0, true));
  }

  static void Enter(TfdTrialSlip& slip, const QString& lines, int first_row = 1) {
    EnterRows(*slip.Grid1, "物料编号,数量,单价", lines, first_row);
  }
  static SaveResult Save(TfdTrialSlip& slip) { return slip.CheckSaveBill(SaveMode::kAtOnce); }

  /// A window that holds a stored document with these lines.
  TfdTrialSlip& StoredSlip(const QString& lines = "A|2|1.5; B|3|2") {
    TfdTrialSlip& slip = OpenSlip();
    Enter(slip, lines);
    Click(slip, "aSave");
    return slip;
  }

  QString StoredLines() { return Rows("SELECT 单号, 物料编号, 数量 FROM TRIALB_ITEM ORDER BY ID"); }
};

}  // namespace pelmora
