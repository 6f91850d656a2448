// Four orders: three of this month, and one of last month.
#pragma once

#include "reportbase/reportbase_classes.h"
#include "reportbase/trial_forms.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class OrdersTest : public ModuleTest<RegisterReportBaseClasses> {
 protected:
  OrdersTest() {
    // A child desk works on its parent's orders.
    if (InChild()) return;
    Run(kCreateOrders);
    Run("INSERT INTO ORDERS(单号,日期,客户,数量,已交,单价,制单) VALUES"
        "('A1','2025-02-24','华东',10,10,1.5,'张三'),('A2','2025-03-01','华南',0,0,2,'张三'),"
        "('A3','2025-03-02','O''Brien',5,8,3,'李四'),('A4','2025-03-31 15:00:00','华东',100,40,4,'王五')");
  }

  static QString Numbers(const TfbiaoBaseClass& report) { return GridText(*report.Grid1, "单号"); }
  static QString Pane(const TForm& report, const QString& name) { return Find<TControl>(report, name).Caption(); }

  static void CloseAndFree(TForm& form) {
    form.Close();
    Application().ProcessMessages();
  }
  static void DoubleClickCell(TkvGrid& grid, const QString& header, int row) {
    DoubleClickAt(grid, grid.CellRect(grid.FindColumn(header), row).center());
  }
};

}  // namespace pelmora
