// The base of the reports whose rows form a tree, with the products and assemblies in bold.
//
// In the form file: the TreeCol and the Columns of Grid1.
#pragma once

#include "platform/db/data_set.h"
#include "reportbase/report_form.h"

namespace pelmora {

class TfbTreeBase : public TfbiaoBaseClass {
  PELMORA_CLASS(TfbTreeBase, TfbiaoBaseClass);

 protected:
  /// 0 for a product.
  virtual int LevelOf(DataSet& record) const { return record["层级"].AsInteger(); }
  /// Loads a query whose rows come in tree order. A stopped load leaves the tree of the rows read so far.
  /// False when no row came.
  bool LoadTree(const Sql& query, const LoadOptions& options = {});
  /// So that an earlier answer does not pass for that of a run that fails.
  void ClearTree();

  virtual void Grid1DataGet(TObject* sender, DataSet& record, int row);
  virtual void Grid1GetCellBold(TObject* sender, int col, int row, bool& bold);

 private:
  bool Grid1CanDelete(TObject*, int, int) { return false; }
};

}  // namespace pelmora
