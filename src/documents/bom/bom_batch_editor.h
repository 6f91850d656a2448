// The BOM document with a tree of all BOMs beside it: a double click opens one, and dragging copies from it.
#pragma once

#include "documents/bom/bom_document.h"
#include "documents/bom/bom_tree.h"

namespace pelmora {

class TfdBomBatch : public TfdBomDan {
  PELMORA_CLASS(TfdBomBatch, TfdBomDan);

 public:
  COMPONENT(TTreeView, List);

 protected:
  void Construct() override;
  bool AfterSaveBill() override;
  bool AfterDeleteBill() override;

 private:
  void FillTree();
  TTreeNode* NodeOfStoredBom();
  void AddLine(const QString& component, const QString& usage = {});

  void ListChange(TObject* sender, TTreeNode* node);
  void ListDblClick();
  void ListKeyDown(TObject* sender, int& key, TShiftState shift);
  void Grid1DragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void Grid1DragDrop(TObject* sender, TObject* source, int x, int y);

  TreeSearch search_;
};

}  // namespace pelmora
