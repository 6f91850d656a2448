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
  while (window.windowHandle() && !window.windowHandle()->isExposed() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(1);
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
