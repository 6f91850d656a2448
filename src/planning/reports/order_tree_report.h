// What the reports on the stored requirement trees share: the choice of a sales order and its product, the colours of
// how much was issued, and the way from a quantity to the documents behind it.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "planning/reports/tree_report.h"

namespace pelmora {

class TfbOrderTreeBase : public TfbTreeBase {
  PELMORA_CLASS(TfbOrderTreeBase, TfbTreeBase);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cbxDD);
  COMPONENT(TCDBInplaceGridComboBox, cbxCP);

 protected:
  /// A quantity other than 0 was double-clicked.
  virtual void OpenDocumentsBehind(const QString& header, int row) = 0;

  /// These reports never list everything. For an empty condition, true, and the search panel is shown.
  bool AsksForCondition(const Sql& condition);
  /// The row's order and material, under the names that another report has for them.
  Sql RowCondition(int row, const QString& order_field, const QString& material_field) const;

  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color) override;
  void Grid1CellDblClick(TObject* sender, int col, int row, bool valid) override;

 private:
  void cbxDDSetNewText(TObject* sender, const QString& text);
};

}  // namespace pelmora
