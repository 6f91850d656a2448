// The list of the documents of one kind. A list names the document by overriding DataFormClass:
//
//     const TClass* DataFormClass() const override { return &TfdLLD::Class(); }
//
// In the form file: FILEINFO (KeyFieldName: the column of the number; Tag: the document's rights tag, which is looked
// up when it is 10 or less) and the FieldName of For1 and To1, which take columns 0 and 1 of the first search row.
#pragma once

#include <optional>

#include "controls/edits/date_edit.h"
#include "reportbase/condition_report.h"

namespace pelmora {

class TfbillbiaoBaseClass : public TfbiaoBaseClass2 {
  PELMORA_CLASS(TfbillbiaoBaseClass, TfbiaoBaseClass2);

 public:
  COMPONENT(TkvPopupCalendar, For1);
  COMPONENT(TkvPopupCalendar, To1);

 protected:
  void Construct() override;
  void OpenBill(const QString& number) override;
  /// The user's limits of days, and of whose documents they see.
  Sql GetRightsFilter() override;

  /// The number of the current row's document; empty when there is none.
  virtual QString GetCurrentKey();
  /// `prefix` and a condition on 类别, by the classes that the document form is set to; or nothing.
  virtual Sql GetCategoryFilter(const Sql& prefix);

  void FormShow() override;
  virtual void aAddExecute() { OpenBill({}); }
  virtual void aEditExecute();
  void Grid1DblClick() override { aEdit->Execute(); }

  COMPONENT(TAction, aAdd);
  COMPONENT(TAction, aEdit);

 private:
  void aPrintDJExecute();
  void LearnKindTag();
  Sql RecentDaysFilter() const;

  std::optional<int> recent_days_;
  std::optional<Sql> category_filter_;
};

}  // namespace pelmora
