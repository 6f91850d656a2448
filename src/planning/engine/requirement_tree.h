// The requirement tree: each order line's product, followed depth first by a row for every line of its BOMs.
#pragma once

#include <QHash>
#include <unordered_map>
#include <vector>

#include "planning/engine/planning_data.h"
#include "planning/engine/sheet.h"

namespace pelmora {

/// Gives the rows their place, master data, dates and stock figures. Their quantities come from Netting.
class RequirementTree {
 public:
  RequirementTree(Sheet& tree, PlanningData& data, const AnalysisOptions& options)
      : tree_(tree), data_(data), options_(options) {}

  /// Fills the empty tree down to `depth` levels below the products. When it raises, the rows so far stay.
  void ExplodeOrderLines(const Sheet& lines, int depth, BomSource& boms);

  /// Fills in what follows from the material code in that row.
  void EnterMaterial(int row);
  /// Makes a new row the sibling of another, under the same order and product.
  void PlaceBeside(int row, int sibling);
  /// Before that branch is deleted: figures that only its rows show move on to the next row of their material.
  void HandOnFigures(int row);
  /// The product row of an order line; 0 when there is none.
  int RowOfLine(const Sheet& lines, int line) const;

 private:
  void ExplodeLine(const Sheet& lines, int line, int depth, BomSource& boms);
  void FillProductRow(int row, const Sheet& lines, int line);
  void FillFromMaster(int row, const QString& material);
  void ShowFigures(int row, const QString& material);
  const QString& DateText(int day);
  const QString& LevelText(int level);
  /// The 单位用量 and 单位损耗量 of a row for that BOM line, or for a product without one.
  const std::pair<QString, QString>& UsageTexts(const BomLine* line);

  Sheet& tree_;
  PlanningData& data_;
  const AnalysisOptions& options_;
  const int today_ = int(Today());
  QHash<int, QString> date_texts_;
  std::vector<QString> level_texts_;
  /// While exploding; the lines live as long as their BomSource.
  std::unordered_map<const BomLine*, std::pair<QString, QString>> line_texts_;
  QHash<QString, int> first_rows_;  ///< by upper-case material, while exploding
  /// Of a material, which later rows copy.
  struct EarlierRows {
    int master = 0;   ///< the row that took its master data
    int figures = 0;  ///< one that shows its figures; -1 when they differ by order or date
  };
  /// By material as the BOM writes it, while exploding.
  QHash<QString, EarlierRows> earlier_rows_;
};

}  // namespace pelmora
