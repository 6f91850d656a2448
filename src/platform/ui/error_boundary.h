// No exception may cross Qt's event loop. Whatever Qt calls runs inside this boundary.
#pragma once

#include <functional>

namespace pelmora {

/// Runs `work`; an exception goes to TApplication::HandleException, which shows it. False when there was one.
bool Guarded(const std::function<void()>& work) noexcept;

/// Runs `work` from the event loop, inside the boundary.
void RunLater(std::function<void()> work);

}  // namespace pelmora
