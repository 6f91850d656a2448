/*
 * Runs the cycle search from the start button and writes each path found into the memo, one
 * material per line, with the last repeated material in a status field of its own.
 */
#include "documents/bom/cycle_check_window.h"

#include "documents/bom/cycle_check.h"
#include "frame/host_objects.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmDctBom) {
  DEFINITION("cycle_check_window");
  HANDLER(btnStartClick);
  HANDLER(btnExitClick);
  HANDLER(FormClose);
}

void TfrmDctBom::btnStartClick() {
  stsProgress->SetCaption("开始检测...");
  // The search runs inside this handler, so the caption is painted now and not after it.
  stsProgress->Repaint();
  const std::vector<BomCycle> cycles = FindBomCycles(*HostDB);

  QStringList lines;
  for (const BomCycle& cycle : cycles) {
    lines << "开始检测...." + cycle.bom << cycle.path;
    lines.last() += "...存在死锁";
    lines << "结速检测" + cycle.bom << QString();
  }
  meoLine->SetText(cycles.empty() ? "没检测到死锁" : Trim(lines.join(kLineBreak)));
  stsLastCycle->SetCaption(cycles.empty() ? QString() : "检测到死锁:" + cycles.back().path.last());
  stsProgress->SetCaption("检测完成");
}

}  // namespace pelmora
