// The lines of an analysis: what customers have ordered, netted against what there is of the products themselves.
#pragma once

#include <QHash>
#include <vector>

#include "planning/engine/planning_data.h"
#include "planning/engine/sheet.h"

namespace pelmora {

struct OrderLine {
  QString order, customer, product, name, unit, quantity, due_date;
  /// What has been shipped of it.
  QString delivered;
};

/// Appends them with their default BOM, their dates and their net requirement. A line stands for what is left to
/// deliver of it, and says so where some has been delivered; one that has been delivered in full is left out. The
/// lines of one product share its availability, whose figures show on the first. A date that is none raises, and the
/// lines before it stay.
void TakeOrderLines(Sheet& lines, const std::vector<OrderLine>& ordered, PlanningData& data, BomSource& boms,
                    const AnalysisOptions& options);

/// 制造数量 of every line, from its 净需求量 or its 订单数量.
void SetMakeQuantities(Sheet& lines, const AnalysisOptions& options);

QString OrderOfLine(const Sheet& lines, int line, const AnalysisOptions& options);

/// By upper-case product, how much of its availability the lines count on instead of making it. Negative where they
/// make up for a deficit.
QHash<QString, long double> NettedOffByLines(const Sheet& lines);

}  // namespace pelmora
