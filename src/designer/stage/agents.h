// While a control is designed, an agent sees its events first and hands the mouse to the register.
#pragma once

#include <QCursor>

#include "platform/ui/control.h"

class QMouseEvent;

namespace pelmora {

class TDesignRegister;

/// Holds a control's WindowProc for as long as it lives, and shows the plain arrow over the control.
class TAgent {
 public:
  explicit TAgent(TControl& control);
  TAgent(const TAgent&) = delete;
  TAgent& operator=(const TAgent&) = delete;
  virtual ~TAgent() { EndSubClassing(); }

  /// Null once the control is gone.
  TControl* Control() const { return control_; }
  /// True swallows the event.
  virtual bool ClientWndProc(QWidget& receiver, QEvent& event) = 0;

 private:
  void EndSubClassing();

  Weak<TControl> control_;
  std::function<bool(QWidget&, QEvent&)> previous_;
  std::vector<std::pair<QPointer<QWidget>, QCursor>> cursors_;
};

/// For an inner part of a compound control: whatever happens to it has happened to the whole.
class TChildAgent : public TAgent {
 public:
  TChildAgent(TControl& part, TAgent& whole) : TAgent(part), whole_(whole) {}
  bool ClientWndProc(QWidget& receiver, QEvent& event) override { return whole_.ClientWndProc(receiver, event); }

 private:
  TAgent& whole_;
};

/// The agent of one designed control.
class TDesignCtrl : public TAgent {
 public:
  TDesignCtrl(TControl& control, TDesignRegister& design_register);
  bool ClientWndProc(QWidget& receiver, QEvent& event) override;

 private:
  void TakeOverParts(const TControl& control, bool all);
  bool WantsMouse(QWidget& receiver, const QMouseEvent& press) const;
  void ClientMouse(const QMouseEvent& event, bool shared);

  TDesignRegister& register_;
  std::vector<std::unique_ptr<TChildAgent>> parts_;
  /// The control, too, gets the mouse until the release.
  bool shares_mouse_ = false;
};

/// Whether a compound control has made it for itself. Whatever lies in a container is designed, whoever owns it.
bool IsInnerPart(const TControl& control);

/// The widget that the register's points count from when this control is the sender.
QWidget& SenderArea(const TWinControl& sender);

}  // namespace pelmora
