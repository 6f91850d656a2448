// The list of BOMs (Bom汇总表): a tree of them all, and beside it the chosen one through all its levels.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "documents/bom/bom_tree.h"
#include "reportbase/document_list.h"

namespace pelmora {

class TfBomList : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TfBomList, TfbillbiaoBaseClass);

 public:
  void RefreshData() override;

  COMPONENT(TTreeView, treeBom);
  COMPONENT(TCDBInplaceGridComboBox, cBH);

 protected:
  void Construct() override;
  const TClass* DataFormClass() const override;
  /// The BOM of the current row if that has rows below it, else the BOM that the row stands in.
  QString GetCurrentKey() override;

 private:
  void ShowHead(const QString& bom);
  void ShowLevels();

  void FormCreate();
  void treeBomChange(TObject* sender, TTreeNode* node);
  void treeBomKeyDown(TObject* sender, int& key, TShiftState shift);

  TreeSearch search_;
};

}  // namespace pelmora
