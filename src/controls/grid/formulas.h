// The calculated columns of a data grid.
#pragma once

#include <map>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/component.h"

namespace pelmora {

class TkvGrid;
class TScriptParser;

class GridFormulas {
 public:
  explicit GridFormulas(TkvGrid& grid) : grid_(grid) {}

  /// The columns whose formula mentions the column, by its header text or as COL<number>.
  std::vector<int> Dependents(int col) const;
  /// Recomputes, in one row, the dependents of the column and theirs in turn. Answers the columns written.
  std::vector<int> Recalculate(int col, int row);
  /// The row that is being computed.
  int Row() const { return row_; }

 private:
  void CalcScript(std::vector<int>& chain, int row, std::vector<int>& written);
  QString Evaluate(int col, int row);
  TScriptParser& ParserFor(const QString& script);
  Variant GetValues(const QString& name);

  TkvGrid& grid_;
  /// One per formula, so that each is compiled once.
  std::map<QString, Owned<TComponent>> parsers_;
  int row_ = 0;
};

}  // namespace pelmora
