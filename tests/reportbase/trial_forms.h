// A list, a report and an editor on one small table, ORDERS, through which the bases are tried and measured.
#pragma once

#include "reportbase/document_list.h"
#include "reportbase/record_editor.h"

namespace pelmora {

inline constexpr char kCreateOrders[] =
    "CREATE TABLE ORDERS(单号 varchar, 日期 datetime, 客户 varchar, 数量 float, 已交 float, 单价 float, 制单 varchar, "
    "类别 varchar, 状态 varchar, 备注 varchar)";

/// Only notes the number that it is to open.
class TTrialOrder : public TForm, public DocumentRole {
  PELMORA_CLASS(TTrialOrder, TForm);

 public:
  TTrialOrder() { SetFormStyle(fsMDIChild); }
  void OpenBill(const QString& number) override { SetCaption(number); }
};

class TTrialList : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TTrialList, TfbillbiaoBaseClass);

 public:
  using TfbillbiaoBaseClass::GetCategoryFilter;

 protected:
  const TClass* DataFormClass() const override { return &TTrialOrder::Class(); }
};

/// It has a query of its own, and no table.
class TTrialReport : public TfbiaoBaseClass {
  PELMORA_CLASS(TTrialReport, TfbiaoBaseClass);

 public:
  void RefreshData() override {
    LoadQuery("SELECT 客户,单号,数量,已交 FROM ORDERS" + UserCondition().Enclosed(" WHERE ") + " ORDER BY 客户,单号");
  }
  using TfbiaoBaseClass::LoadQuery;
};

class TTrialEditor : public TbasedataForm {
  PELMORA_CLASS(TTrialEditor, TbasedataForm);

 public:
  std::function<bool()> after_save = [] { return true; };

 protected:
  bool AfterSaveData() override { return after_save(); }
};

}  // namespace pelmora
