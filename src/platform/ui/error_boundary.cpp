#include "platform/ui/error_boundary.h"

#include <QCoreApplication>
#include <stdexcept>
#include <vector>

#include "platform/ui/application.h"

namespace pelmora {
namespace {

int open_handlers = 0;
std::vector<std::function<void()>> idle_work;

void PostToLoop(std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); }

void DoIdleWork() {
  if (open_handlers > 0) return;
  for (const auto& work : std::exchange(idle_work, {})) Guarded(work);
}

void Report(const std::exception& error) noexcept {
  try {
    if (qApp) return Application().HandleException(error);
  } catch (...) {
    // Showing it has failed too, so the log is all that is left.
  }
  qCritical("%s", error.what());
}

}  // namespace

HandlerScope::HandlerScope() { ++open_handlers; }

HandlerScope::~HandlerScope() {
  if (--open_handlers == 0 && !idle_work.empty() && qApp) PostToLoop(DoIdleWork);
}

bool HandlerScope::IsAnyOpen() { return open_handlers > 0; }

bool Guarded(const std::function<void()>& work) noexcept {
  const HandlerScope scope;
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    Report(error);
  } catch (...) {
    Report(std::runtime_error("Unknown error"));
  }
  return false;
}

void RunLater(std::function<void()> work) {
  PostToLoop([work = std::move(work)] { Guarded(work); });
}

void RunWhenIdle(std::function<void()> work) {
  idle_work.push_back(std::move(work));
  if (open_handlers == 0) PostToLoop(DoIdleWork);
}

}  // namespace pelmora
