// The notice that shows while a long calculation holds the window.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace pelmora {

class TTiShi1 : public TForm {
  PELMORA_CLASS(TTiShi1, TForm);
};

/// It is painted before this returns. Prefer the WaitNotice guard.
TTiShi1* ShowWaitNotice();
/// Null does nothing.
void CloseWaitNotice(TTiShi1* notice);

/// Shows the notice and the hourglass while it lives.
class [[nodiscard]] WaitNotice {
 public:
  WaitNotice() : notice_(ShowWaitNotice()) {}
  ~WaitNotice() { CloseWaitNotice(notice_); }

 private:
  WaitCursor cursor_;
  Weak<TTiShi1> notice_;
};

}  // namespace pelmora
