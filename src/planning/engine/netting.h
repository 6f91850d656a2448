// From what the tree requires to what must be bought or made.
//
// Rows are netted from top to bottom against one running availability per material, so that no two rows count on the
// same stock. A made part hands down only what remains to be made of it.
#pragma once

#include <optional>
#include <vector>

#include "planning/engine/requirement_tree.h"

namespace pelmora {

/// It keeps nothing between operations: what is left of a material always follows from the records.
class Netting {
 public:
  /// `lines` are the order lines that the tree's products stand for.
  Netting(PlanRecords& tree, const Sheet& lines, PlanningData& data, const AnalysisOptions& options);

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
    Amount shown;              ///< what the next row shows as 可用量
    bool is_untouched = true;
  };
  struct Usage {
    tdFraction usage, loss;
  };

  int End() const { return int(tree_.rows.size()); }
  TreeRecord& Row(int row) { return tree_.rows[row]; }
  void Put(int row, Figure figure, const Amount& amount) {
    TreeRecord& record = Row(row);
    record.Put(figure, amount);
    record.is_changed = true;
  }

  Remainder& RemainderFor(int row);
  Remainder& RemainderOf(int identity);
  Remainder OpeningOf(int identity, long double available) const;
  void Draw(Remainder& remainder, long double quantity) const;
  void ResumeFromTree(int first_open_row, int end_open_row);

  Basis BasisOf(int row) const;
  tdFraction HandedDownOf(int row);
  int PassDownToChildren(int row);
  /// The row's BOM line's 单位用量 and 单位损耗量: a tree has a few hundred of them in thousands of rows.
  const Usage& UsageOf(int row);
  void CalcNetRequirement(int row);
  void NetAgainstRemainder(int row);

  /// True when something was covered.
  bool ApplySubstitutes(int row);
  /// Removes the substitute rows of the branch, and answers the rows whose shortage they covered.
  std::vector<int> RemoveSubstitutes(int row);
  /// Also hands down what is left to make of a made part.
  void CoverShortageInBranch(int row);
  Remainder& RemainderOfSubstitute(int material, int short_row);
  void AddSubstituteRow(int row, int short_row, int material, long double quantity);
  void LowerShortRow(int row, long double covered);

  PlanRecords& tree_;
  PlanningData& data_;
  const AnalysisOptions& options_;
  /// A 0 at the analysis's decimals, which most rows show once their material's stock is drawn on.
  const Amount none_left_;
  // All by a material's identity.
  std::vector<long double> netted_off_;
  std::vector<long double> first_row_figures_;
  std::vector<std::optional<Remainder>> remainders_;
  std::vector<std::optional<Usage>> usages_;
  RecordFiller filler_;
};

}  // namespace pelmora
