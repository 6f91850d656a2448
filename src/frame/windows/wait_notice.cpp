#include "frame/windows/wait_notice.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>

#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kLongestMappingMs = 60;

/// A window cannot be painted before the window system has put it up. The user's input stays queued.
void PaintNow(QWidget& window) {
  const QDeadlineTimer deadline(kLongestMappingMs);
  const auto is_up = [&] { return !window.windowHandle() || window.windowHandle()->isExposed(); };
  // Most window systems put it up while the first events are handled: it is painted at once, without a wait.
  while (!is_up() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!is_up()) QThread::msleep(1);
  }
  window.repaint();
}

}  // namespace

PELMORA_PUBLISH(TTiShi1) { DEFINITION("wait_notice"); }

TTiShi1* ShowWaitNotice() {
  auto* notice = Application().CreateForm<TTiShi1>();
  notice->Widget()->setAttribute(Qt::WA_ShowWithoutActivating);
  notice->Show();
  PaintNow(*notice->Widget());
  return notice;
}

void CloseWaitNotice(TTiShi1* notice) {
  if (notice) notice->Free();
}

}  // namespace pelmora
