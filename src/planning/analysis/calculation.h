// What the engine needs for one operation on a tree analysis.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "frame/host_objects.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/analysis/tree_analysis.h"
#include "planning/engine/netting.h"

namespace pelmora {

/// Does `work` on the first call only, and nothing on later ones: what writes a tree is called wherever a step may
/// fail, and writes it once.
inline std::function<void()> Once(std::function<void()> work) {
  return [work = std::move(work), is_done = std::make_shared<bool>(false)] {
    if (!std::exchange(*is_done, true)) work();
  };
}

struct TfdTreeAnalysisBase::Calculation {
  explicit Calculation(const TfdTreeAnalysisBase& form)
      : options(form.ReadOptions()), data(std::in_place, *HostDB, options), lines(*form.Grid1), tree(*form.grdsglBom) {}

  RequirementTree Rows() { return {tree, *data, options}; }
  /// Reads the tree back into records, nets them as `net` says, and writes back what changed, also when it raises.
  /// `then` goes on from the netted records, with what writes them back, once, if it does not.
  using Then = std::function<void(PlanRecords&, const std::function<void()>& write_back)>;
  void NetAgain(const std::function<void(Netting&)>& net, const Then& then = {});

  const AnalysisOptions options;
  /// Empty once a run has let it go.
  std::optional<PlanningData> data;
  GridSheet lines;
  GridSheet tree;
};

}  // namespace pelmora
