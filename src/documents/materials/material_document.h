// The base of the documents whose lines name materials: warehouse slips, and the sales and purchase sides.
// The user ticks the material classes that the form works with, and its pick window has a tree of them.
#pragma once

#include "docbase/document_form.h"

namespace pelmora {

class TCheckListBox;
class TTreeNode;

/// `query` with one more condition, which goes before its first GROUP BY or ORDER BY.
Sql WithCondition(const Sql& query, const Sql& condition);

class TfdMaterialBaseClass : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdMaterialBaseClass, TfdCustomBaseClass);

 public:
  COMPONENT(TCheckListBox, chklstWLLB);

 protected:
  void LoadClassTree(const Sql& query) override;

  /// Of a cell of Grid1; 0 when it is empty.
  long double NumberAt(const QString& header, int row) const;

  /// Picks lines by their text in each of these columns.
  using LineKey = QList<std::pair<QString, QString>>;
  /// The sum of 数量 over these lines, as they stand in the grid.
  long double QuantityInGrid(const LineKey& key) const;
  /// The sum of a field over these lines, as they are stored.
  long double StoredQuantity(const LineKey& key, const QString& field = "数量") const;
  /// Beyond what sums of decimal fractions are off by.
  static bool Exceeds(long double quantity, long double limit);

 private:
  void BuildClassTree();
  void chklstWLLBClickCheck() { tree_is_built_ = false; }
  void treeLBChange(TObject* sender, TTreeNode* node);

  COMPONENT(TTreeView, treeLB);
  /// The pick list before any class narrows it.
  Sql whole_list_;
  bool tree_is_built_ = false;
};

}  // namespace pelmora
