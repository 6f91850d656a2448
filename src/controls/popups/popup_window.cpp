#include "controls/popups/popup_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "controls/data/protocol.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// Qt::Popup would grab the keyboard, and with it the input method.
constexpr Qt::WindowFlags kPassive = Qt::ToolTip | Qt::FramelessWindowHint;
constexpr Qt::WindowFlags kActive = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

}  // namespace

/// Shows the open popup every event of the application.
class TkvCustomPopupWindow::Hook : public QObject {
 public:
  explicit Hook(TkvCustomPopupWindow& popup) : popup_(popup) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    Guarded([&] { popup_.Watch(*receiver, *event); });
    return false;
  }

 private:
  TkvCustomPopupWindow& popup_;
};

PELMORA_PUBLISH(TkvCustomPopupWindow) {}

TkvCustomPopupWindow::TkvCustomPopupWindow(TWinControl* owner_control)
    : owner_control_(owner_control), hook_(std::make_unique<Hook>(*this)) {
  MakeWindow(kPassive);
  SetSize(100, 100);
}

TkvCustomPopupWindow::~TkvCustomPopupWindow() = default;

QPoint TkvCustomPopupWindow::CalculatePosition() const {
  const QWidget* owner = owner_control_->Widget();
  const QRect screen = owner->screen()->availableGeometry();
  QPoint place = owner->mapToGlobal(QPoint(0, owner->height()));
  if (place.y() + Height() > screen.bottom() + 1) {
    place.setY(std::max(place.y() - owner->height() - Height(), screen.top() + 1));
  }
  if (place.x() + Width() > screen.right() + 1) {
    place.setX(std::max(place.x() + owner->width() - Width(), screen.left() + 1));
  }
  return place;
}

void TkvCustomPopupWindow::Popup() {
  const QPoint place = CalculatePosition();
  Popup2(place.x(), place.y());
}

/// Keys can be handed over, but a caret and an input method need the real focus.
bool TkvCustomPopupWindow::NeedsKeyboard() const {
  return CaptureFocus() && ActiveControl() && ActiveControl()->Widget()->testAttribute(Qt::WA_InputMethodEnabled);
}

void TkvCustomPopupWindow::Popup2(int left, int top) {
  const bool takes_keyboard = NeedsKeyboard();
  if (takes_keyboard != (Widget()->windowType() == Qt::Tool)) {
    MakeWindow(takes_keyboard ? kActive : kPassive);
  }
  SetBounds(left, top, Width(), Height());
  // As part of the owner's window it also works above a modal form.
  Widget()->createWinId();
  Widget()->windowHandle()->setTransientParent(owner_control_->Widget()->window()->windowHandle());
  if (Visible()) return;
  Show();
  InstallHook();
  if (!takes_keyboard) return;
  Widget()->activateWindow();
  ActiveControl()->Widget()->setFocus();
}

void TkvCustomPopupWindow::InstallHook() {
  qApp->installEventFilter(hook_.get());
  owner_window_proc_ = owner_control_->WindowProc;
  if (!CaptureFocus()) return;
  owner_control_->WindowProc = [popup = Weak(this)](QWidget&, QEvent& event) {
    return popup && popup->HandOverKey(event);
  };
}

void TkvCustomPopupWindow::UnInstallHook() {
  qApp->removeEventFilter(hook_.get());
  if (owner_control_) owner_control_->WindowProc = owner_window_proc_;
}

void TkvCustomPopupWindow::CloseUp() {
  if (!Visible()) return;
  UnInstallHook();
  const bool had_keyboard = QApplication::activeWindow() == Widget();
  Hide();
  if (had_keyboard && owner_control_) owner_control_->Widget()->activateWindow();
}

void TkvCustomPopupWindow::Watch(const QObject& receiver, const QEvent& event) {
  if (!owner_control_) return;
  const QWidget* owner = owner_control_->Widget();
  const auto* widget = qobject_cast<const QWidget*>(&receiver);
  bool leaves = false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: return WatchPress(static_cast<const QMouseEvent&>(event));
    case QEvent::ApplicationDeactivate: leaves = true; break;
    case QEvent::WindowActivate:
      leaves = widget && widget->window() != Widget() && widget->window() != owner->window();
      break;
    case QEvent::Move: leaves = widget == owner->window(); break;
    case QEvent::Hide: leaves = widget == owner; break;
    default: break;
  }
  if (leaves) owner_control_->Perform(KVDropUp);
}

void TkvCustomPopupWindow::WatchPress(const QMouseEvent& press) {
  if (press.button() != Qt::LeftButton && press.button() != Qt::RightButton) return;
  const QPoint point = press.globalPosition().toPoint();
  // The context menu of the content may reach beyond the popup.
  if (!IsInForm(point) && !QApplication::activePopupWidget()) owner_control_->Perform(KVDropUp, 1, point);
}

bool TkvCustomPopupWindow::HandOverKey(QEvent& event) {
  if (event.type() != QEvent::KeyPress || !ActiveControl()) return false;
  const int key = KeyOf(static_cast<QKeyEvent&>(event));
  if (key == Qt::Key_Tab) return false;
  if (key == Qt::Key_Escape) {
    owner_control_->Perform(KVDropUp);
  } else {
    QCoreApplication::sendEvent(ActiveControl()->Widget(), &event);
  }
  return true;
}

}  // namespace pelmora
