// No exception may cross Qt's event loop. Whatever Qt calls runs inside this boundary.
#pragma once

#include <functional>

namespace pelmora {

/// Runs `work`; an exception goes to TApplication::HandleException, which shows it. False when there was one.
bool Guarded(const std::function<void()>& work) noexcept;

/// Runs `work` from the event loop, inside the boundary.
void RunLater(std::function<void()> work);

/// Runs `work` from the event loop once no handler is running, however many modal windows that takes. It is for
/// destroying what a running handler may still use.
void RunWhenIdle(std::function<void()> work);

/// While one lives, a handler counts as running.
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

  static bool IsAnyOpen();
};

}  // namespace pelmora
