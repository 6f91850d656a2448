// Events: published properties that hold one replaceable handler.
#pragma once

#include <QString>
#include <any>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/ui/object.h"

namespace pelmora {

/// What all events share, whatever their arguments.
class EventBase {
 public:
  /// The published method that handles the event; empty without a handler or with one assigned from code.
  const QString& MethodName() const { return method_name_; }

  /// Makes the published method `name` of `target` the handler. Without such a method the event is left without a
  /// handler and the answer is false; a method whose parameters do not fit raises.
  bool Bind(TObject& target, const QString& name);
  void Clear();
  void CopyFrom(const EventBase& other);

 protected:
  ~EventBase() = default;

  /// Takes a `std::function` of a fitting signature; an empty `any` removes the handler.
  virtual bool Take(const std::any& handler) = 0;
  virtual std::any Handler() const = 0;

  QString method_name_;
};

template <class Signature>
class Event;

/// `Event<void(TObject* sender, int& key)> OnKey;` is assigned a lambda or bound by a form file, and raised by
/// calling it. Without a handler the call does nothing and answers `Result{}`. A published method handles an event
/// when it has the event's very parameters, or only `(TObject*)`, or none.
template <class Result, class... Args>
class Event<Result(Args...)> final : public EventBase {
 public:
  using Function = std::function<Result(Args...)>;

  Event() = default;
  template <class Callable>
  requires(!std::is_same_v<std::decay_t<Callable>, Event> && std::is_constructible_v<Function, Callable>)
      Event(Callable&& handler)
      : handler_(std::forward<Callable>(handler)) {}

  explicit operator bool() const { return static_cast<bool>(handler_); }

  Result operator()(Args... args) const {
    if (!handler_) return Result();
    const Function running = handler_;  // The handler may replace itself or free the sender.
    return running(std::forward<Args>(args)...);
  }

 private:
  bool Take(const std::any& handler) override {
    handler_ = nullptr;
    if (const auto* exact = std::any_cast<Function>(&handler)) {
      handler_ = *exact;
      return true;
    }
    if constexpr (std::is_void_v<Result>) {
      if (const auto* bare = std::any_cast<std::function<void()>>(&handler)) {
        handler_ = [call = *bare](Args...) { call(); };
      } else if constexpr (requires(Args... args) { Sender(args...); }) {
        if (const auto* notify = std::any_cast<std::function<void(TObject*)>>(&handler))
          handler_ = [call = *notify](Args... args) { call(Sender(args...)); };
      }
    }
    return handler_ || !handler.has_value();
  }
  std::any Handler() const override { return handler_; }

  template <class... Rest>
  static TObject* Sender(TObject* sender, Rest&...) {
    return sender;
  }

  Function handler_;
};

using TNotifyEvent = Event<void(TObject* sender)>;

}  // namespace pelmora
