// The requirement tree: each order line's product, followed depth first by a row for every line of its BOMs.
#pragma once

#include <QHash>
#include <unordered_map>
#include <vector>

#include "planning/engine/plan_records.h"

namespace pelmora {

/// Fills the empty records down to `depth` levels below the products of the lines, with their master data, dates and
/// stock figures. Their quantities come from Netting. When it raises, the rows so far stay, unless the stock figures
/// could not be read or the rows could not be made. It asks `data` for those only once the lines are walked, so that
/// they may be read alongside the walk (PlanningData::ReadRestAlongside), and has waited for them when it ends, also
/// when the walk raises; rows that cannot be made leave that wait to the data's next use or its end.
void ExplodeOrderLines(PlanRecords& tree, const Sheet& lines, int depth, BomSource& boms, PlanningData& data,
                       const AnalysisOptions& options);

/// What records take from the master table and the stock figures.
class RecordFiller {
 public:
  RecordFiller(PlanRecords& tree, PlanningData& data, const AnalysisOptions& options)
      : tree_(tree), data_(data), options_(options) {}

  /// Of the material as the master table holds it, read once.
  int MasterOf(int material);
  /// A new entry, or TreeRecord::kNone when there is nothing to show.
  int FiguresOf(int material, const QString& order, int due_day);
  /// Fills in what follows from the material of that row, as RequirementTree::EnterMaterial does in a grid.
  void EnterMaterial(int row);
  /// The material's number in PlanningData, looked up once.
  int DataIndexOf(int material);

  PlanRecords& tree_;
  PlanningData& data_;
  const AnalysisOptions& options_;
  const int today_ = int(Today());

 private:
  std::vector<int> masters_;       ///< by material, 0 until it is read
  std::vector<int> data_indexes_;  ///< by material, -1 until it is looked up
};

/// The steps of the planner's own edits of a tree grid.
class RequirementTree {
 public:
  RequirementTree(Sheet& tree, PlanningData& data, const AnalysisOptions& options)
      : tree_(tree), data_(data), options_(options) {}

  /// Fills in what follows from the material code in that row.
  void EnterMaterial(int row);
  /// Makes a new row the sibling of another, under the same order and product.
  void PlaceBeside(int row, int sibling);
  /// Before that branch is deleted: figures that only its rows show move on to the next row of their material.
  void HandOnFigures(int row);
  /// The product row of an order line; 0 when there is none.
  int RowOfLine(const Sheet& lines, int line) const;

 private:
  void FillFromMaster(int row, const QString& material);
  void ShowFigures(int row, const QString& material);

  Sheet& tree_;
  PlanningData& data_;
  const AnalysisOptions& options_;
};

}  // namespace pelmora
