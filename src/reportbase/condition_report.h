// A report whose user may also write the condition row by row in a grid. Its search controls stand on grpDefault,
// laid out as report_form.h describes; a third row needs more Height on grpQuery.
#pragma once

#include "reportbase/report_form.h"

namespace pelmora {

class TSpeedButton;

class TfbiaoBaseClass2 : public TfbiaoBaseClass {
  PELMORA_CLASS(TfbiaoBaseClass2, TfbiaoBaseClass);

 public:
  COMPONENT(TPanel, grpDefault);
  COMPONENT(TkvGrid, grdUSF);
  /// Down while the grid is in use.
  COMPONENT(TSpeedButton, radUser);

 protected:
  void Construct() override;
  TWinControl& SearchPanel() override { return *grpDefault; }
  void ShowSearchPanel(bool shown) override;

  /// Shows the first fault of the grid's rows.
  virtual bool CheckConditions();
  virtual QString GetConditionText();

  void BitBtn1Click() override;
  void btnSearchInResultClick() override;
  void btnSearchOrResultClick() override;
  /// For a button that clears the condition.
  void BitBtn3Click() { meoLogic->Clear(); }
  /// For controls on grpUser: Enter moves on.
  void cGH1KeyDown(TObject* sender, int& key, TShiftState shift);

 private:
  void SearchByGrid();
  void radUserClick();

  COMPONENT(TPanel, grpUser);
  QStringList searchable_fields_;
  int default_panel_height_ = 0;
};

}  // namespace pelmora
