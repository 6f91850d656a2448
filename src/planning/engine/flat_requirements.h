// The analysis of a manufacturing order: all its products exploded together, with each material once and no tree.
//
// It is a gross calculation. What is in stock of an assembly does not lessen the need for its parts, and nothing is
// rounded to packs.
#pragma once

#include "planning/engine/planning_data.h"
#include "planning/engine/sheet.h"

namespace pelmora {

/// The components of the lines that have a 制造数量 above 0. What is itself a product of those lines is left out.
BomExplodeLists ExplodeProducts(const Sheet& lines, int depth, BomSource& boms, PlanningData& data);

/// Appends the components that are made in house.
void SuggestProduction(const BomExplodeLists& components, Sheet& production, BomSource& boms, PlanningData& data);

/// Appends the others, with their stock figures, what is missing, and the suggestion that `options` base on them.
void SuggestPurchases(const BomExplodeLists& components, Sheet& purchases, PlanningData& data,
                      const AnalysisOptions& options);

/// The column that 建议量 is taken from.
Col SuggestionSource(Basis basis);

/// Sets 建议量 in every row.
void ApplySuggestionBasis(Sheet& purchases, Basis basis);

/// Fills in what follows from the material code in that row. Dates and stock that the row has already stay.
void EnterRequiredMaterial(Sheet& purchases, int row, PlanningData& data, const AnalysisOptions& options);

}  // namespace pelmora
