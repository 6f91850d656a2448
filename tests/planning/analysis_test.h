// A small factory for the analyses, and the steps that a planner takes.
//
//   P = 2 A + 4 X (loss 0.05) + 1 B + 2 W      A = 1 S + 1 X      S = 0.5 Y (loss 0.1) + 3 Z
//
// B is outsourced and has no BOM. Sales order SO1 wants 100 P on 2025-04-30.
#pragma once

#include <future>
#include <thread>

#include "planning/analysis/order_analysis.h"
#include "planning/analysis/production_plan.h"
#include "planning/planning_classes.h"
#include "platform/core/files.h"
#include "platform/db/transaction.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/pages.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class AnalysisTest : public ModuleTest<RegisterPlanningClasses> {
 protected:
  AnalysisTest() {
    if (InChild()) return;  // the factory is the parent's
    Run("INSERT INTO SPMCB (物料编号, 物料来源, 完成周期, 最小包装, 安全库存, 主供应商, 参考进价) VALUES"
        " ('P', '自制', 5, NULL, NULL, NULL, NULL), ('A', '自制', 3, NULL, NULL, NULL, 8),"
        " ('S', '自制', 2, 40, NULL, NULL, NULL), ('B', '外发', 4, NULL, NULL, NULL, NULL),"
        " ('X', '采购', 7, 100, 50, '甲', 0.5), ('Y', '采购', 10, 10, NULL, '乙', 3),"
        " ('Z', '采购', 6, NULL, NULL, '甲', 1.2), ('W', '采购', 1, NULL, NULL, '甲', NULL)");
    Run("UPDATE SPMCB SET 品名规格='名'+物料编号, 计量单位='个', 类别='原材料', 类型='原材料'");
    Run("INSERT INTO CGGYSB (供应商名) VALUES ('甲'), ('乙'), ('丙')");
    Run("INSERT INTO SPKHBHB (物料编号, 厂商, 厂商单价) VALUES ('X', '甲', 0.45), ('X', '丙', 0.4)");
    AddBom("P", "A:2 X:4:0.05 B:1 W:2");
    AddBom("A", "S:1 X:1");
    AddBom("S", "Y:0.5:0.1 Z:3");
    AddStock("P:10 A:30 X:300 Y:20 W:500");
    Run("INSERT INTO CGDDB (订单号, 供应商) VALUES ('PO0', '甲')");
    Run("INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量, 交货时间) VALUES ('PO0', 'X', 100, '2025-03-08'),"
        " ('PO0', 'Z', 200, '2025-04-20')");
    Run("INSERT INTO CKZLB (占料单号) VALUES ('ZL0')");
    Run("INSERT INTO CKZLB_ITEM (占料单号, 物料编号, 数量) VALUES ('ZL0', 'X', 80), ('ZL0', 'Y', 25)");
    Run("INSERT INTO XSKHB (客户名, 客户代码) VALUES ('华美', 'K1')");
    AddOrder("SO1", "P:100");
  }

  /// "component:usage[:loss] …"
  void AddBom(const QString& product, const QString& lines) {
    const QString bom = product + "->1";
    Run({"INSERT INTO BOMDB (编号, 产品编号) VALUES (?, ?)", {bom, product}});
    AddEach(lines, "INSERT INTO BOMDB_ITEM (子件编号, 用量, 损耗量, 编号) VALUES (?, ?, ?, ?)", bom);
  }
  /// "material:quantity[:warehouse] …"
  void AddStock(const QString& stock) {
    AddEach(stock, "INSERT INTO CKQTB (物料编号, 数量, 仓库名称, 备注) VALUES (?, ?, ?, ?)", {});
  }
  /// "product:quantity …"
  void AddOrder(const QString& number, const QString& lines) {
    Run({"INSERT INTO XSDDB (订单号, 下单时间, 客户, 客户PO) VALUES (?, '2025-03-01', '华美', 'PO-7')", {number}});
    AddEach(lines, "INSERT INTO XSDDB_ITEM (产品编号, 数量, 备注, 订单号, 交货时间) VALUES (?, ?, ?, ?, '2025-04-30')",
            number);
  }

  /// With everything netted, three levels, and dates backward.
  template <class Analysis>
  Analysis& OpenNetting(const QString& number = {}) {
    auto& form = OpenDocument<Analysis>(number);
    for (TComboBox* box : {form.cbxDDFX.get(), form.cbxCGFX.get(), form.cbxSCFX.get()}) box->SetText("净需求量");
    form.cbxCGJHDate->SetText("销售订单交货时间倒推");
    form.cbxFloor->SetText("3");
    return form;
  }
  static void Analyse(TfdDDMrpDan& form, const QString& order = "SO1") {
    form.cbxDD->SetNewText(order);
    Click(form, "btnRunFX");
  }
  /// Takes every line on offer.
  static void Analyse(TfdMPSDan3& plan) {
    ExpectForm("TfrmPopForm", [&](TForm&) {
      plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
      Click(plan, "btnOk");
    });
    Click(plan, "SpeedButton1");
    Click(plan, "btnRunFX");
  }
  template <class Analysis>
  Analysis& Analysed() {
    auto& form = OpenNetting<Analysis>();
    Analyse(form);
    return form;
  }
  template <class Analysis>
  Analysis& Saved() {
    auto& form = Analysed<Analysis>();
    Click(form, "aSave");
    return form;
  }

  /// Another desk runs the statements in one transaction, and keeps it open for a moment after `act` has begun.
  void WhileAnotherDeskWrites(const std::vector<Sql>& statements, const std::function<void()>& act) {
    std::promise<void> writing;
    auto other_desk = std::async(std::launch::async, [&] {
      try {
        const auto desk = Connect();
        Transaction transaction(*desk);
        for (const Sql& statement : statements) desk->Execute(statement);
        writing.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        transaction.Commit();
      } catch (...) {
        writing.set_exception(std::current_exception());
      }
    });
    writing.get_future().get();
    act();
    other_desk.get();
  }

  /// Takes the column with that header out of the layout file that `form` keeps for a grid, as a file written before
  /// the column was added lacks it.
  static void DropFromLayout(const QString& form, const QString& file, const QString& header) {
    const QString path = HomePath("TEMP/" + form + file);
    QString layout = ReadTextFile(path, TextEncoding::kGbk);
    const qsizetype at = layout.indexOf(QString("DispText = '%1'").arg(header));
    ASSERT_GT(at, 0) << file;
    const qsizetype item = layout.lastIndexOf("\n    item", at);
    layout.remove(item, layout.indexOf("\n    end", at) + 8 - item);
    WriteTextFile(path, layout, TextEncoding::kGbk, MissingFolders::kMake);
  }
  static QString Tree(const TfdTreeAnalysisBase& form, const QString& headers = "物料编号,建议量") {
    return GridText(*form.grdsglBom, headers);
  }
  /// Types over a cell and leaves it.
  static void TypeInto(TkvGrid& grid, const QString& header, int row, const QString& text) {
    auto& page = dynamic_cast<TTabSheet&>(*grid.Parent());
    page.PageControl()->ChooseTab(page.PageIndex());
    grid.SetFocus();
    grid.FocusCell(grid.FindColumn(header), row);
    Type(grid, text);
    grid.HideEditor();
  }

 private:
  void AddEach(const QString& entries, const QString& insert, const QString& last_value) {
    for (const QString& entry : entries.split(u' ')) {
      const QStringList parts = entry.split(u':');
      Run({insert, {parts[0], parts[1], parts.value(2), last_value}});
    }
  }
};

}  // namespace pelmora
