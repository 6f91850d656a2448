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
  /// Reads the tree back into records, nets them as `net` says, and writes back what changed, also when it raises.
  /// `then` goes on from the netted records, with what writes them back, once, if it does not.
  using Then = std::function<void(PlanRecords&, const std::function<void()>& write_back)>;
  void NetAgain(const std::function<void(Netting&)>& net, const Then& then = {});

  const AnalysisOptions options;
  PlanningData data;
  GridSheet lines;
  GridSheet tree;
};

}  // namespace pelmora
