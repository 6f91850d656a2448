// What the engine needs for one operation on a tree analysis.
#pragma once

#include <functional>

#include "frame/host_objects.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/analysis/tree_analysis.h"
#include "planning/engine/netting.h"

namespace pelmora {

struct TfdTreeAnalysisBase::Calculation {
  explicit Calculation(const TfdTreeAnalysisBase& form)
      : options(form.ReadOptions()), data(*HostDB, options), lines(*form.Grid1), tree(*form.grdsglBom) {}

  RequirementTree Rows() { return {tree, data, options}; }
  /// Reads the tree back into records, nets them as `net` says, hands them on to `then`, and writes back what changed,
  /// also when either raises.
  void NetAgain(const std::function<void(Netting&)>& net, const std::function<void(PlanRecords&)>& then = {});

  const AnalysisOptions options;
  PlanningData data;
  GridSheet lines;
  GridSheet tree;
};

}  // namespace pelmora
