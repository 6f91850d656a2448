// From what the tree requires to what must be bought or made.
//
// Rows are netted from top to bottom against one running availability per material, so that no two rows count on the
// same stock. A made part hands down only what remains to be made of it.
#pragma once

#include <unordered_map>

#include "planning/engine/requirement_tree.h"

namespace pelmora {

/// It keeps nothing between operations: what is left of a material always follows from the tree.
class Netting {
 public:
  Netting(Sheet& tree, const Sheet& lines, PlanningData& data, const AnalysisOptions& options);

  /// Nets every component. The products were netted as order lines. `with_substitutes` then covers the shortages of
  /// all rows without a BOM.
  void NetTree(bool with_substitutes);
  /// Hands the row's 分析数量 down, and nets its branch against what all other rows have left. The shortages that
  /// substitutes covered in the branch are covered afresh, and with `with_substitutes` those of all its rows without a
  /// BOM, as NetTree covers them: so the same quantities give the same rows.
  void NetBranch(int row, bool with_substitutes);
  /// Covers the row's shortage from its substitutes, each in a new row behind its branch.
  void CoverShortage(int row);

  static bool IsShort(long double required, long double available) { return required > 0 && available < required; }

 private:
  struct Remainder {
    long double quantity = 0;  ///< negative only as long as no row has drawn on it
    QString text;              ///< what the next row shows as 可用量
    bool is_untouched = true;
  };

  Remainder& RemainderFor(int row);
  Remainder OpeningOf(const QString& key, long double available) const;
  void Draw(Remainder& remainder, long double quantity) const;
  void ResumeFromTree(int first_open_row, int end_open_row);

  Basis BasisOf(int row) const;
  int PassDownToChildren(int row);
  /// A BOM's 单位用量 or 单位损耗量: a tree has a few hundred of them in thousands of rows.
  const tdFraction& BomFraction(const QString& text);
  void CalcNetRequirement(int row);
  void NetAgainstRemainder(int row);

  bool ApplySubstitutes(int row);
  /// Removes the substitute rows of the branch, and answers the rows whose shortage they covered.
  std::vector<int> RemoveSubstitutes(int row);
  /// Also hands down what is left to make of a made part.
  void CoverShortageInBranch(int row);
  Remainder& RemainderOfSubstitute(const QString& code, int short_row);
  void AddSubstituteRow(int row, int short_row, const QString& code, long double quantity);
  void LowerShortRow(int row, long double covered);

  Sheet& tree_;
  PlanningData& data_;
  const AnalysisOptions& options_;
  RequirementTree rows_;
  // All by upper-case material.
  QHash<QString, long double> netted_off_;
  QHash<QString, long double> first_row_figures_;
  std::unordered_map<QString, Remainder> remainders_;
  QHash<QString, tdFraction> bom_fractions_;
};

}  // namespace pelmora
