/*
 * Both questions go to the record picker with a condition that narrows the choice; only the one
 * for a line's BOM writes the answer back to the grid.
 */
#include "documents/bom/bom_pickers.h"

#include "controls/grid/data_grid.h"
#include "documents/bom/bom_cells.h"
#include "documents/bom/bom_source.h"
#include "reportbase/pickers.h"

namespace pelmora {

QString PickPhantomReplacement(const QString& phantom) {
  return PickDataValueWithAddForm("TfAddSP", {.title = "选取虚拟件:" + phantom + " 的替代品",
                                              .table = "SPMCB",
                                              .key_field = "物料编号",
                                              .fields = "物料编号,品名规格",
                                              .condition = "类型<>'虚拟件'"});
}

bool PickBomOfLine(TkvGrid& grid, int row, const QString& material) {
  grid.HideEdit();
  const QString current = grid.GetValueCells(kBomHeader, row);
  const QString chosen = PickDataValue({.title = "选取产品BOM",
                                        .table = "BOMDB",
                                        .key_field = "编号",
                                        .fields = "编号,产品编号,BOM用途,版本号",
                                        .condition = Sql("产品编号=?", {material}),
                                        .order = kDefaultBomOrder,
                                        .initial_value = current});
  // An empty answer is a cancel. The same BOM again counts as no change, so callers do not mark
  // their document as modified.
  if (chosen.isEmpty() || chosen == current) return false;
  grid.HideEditor();
  grid.SetValueCells(kBomHeader, row, chosen);
  return true;
}

}  // namespace pelmora
