// Numbered messages between components that do not know each other's classes.
#pragma once

#include <QPoint>
#include <QString>
#include <any>
#include <type_traits>

#include "platform/ui/object.h"

namespace pelmora {

/// A parameter or result: nothing, a number, a text, a point (a cell's column and row) or a typed pointer.
/// Asked for something it does not hold, it answers 0, empty text or null.
class TParam {
 public:
  TParam() = default;
  TParam(std::nullptr_t) {}
  TParam(int number) : value_(number) {}
  TParam(QString text) : value_(std::move(text)) {}
  TParam(const char* text) : value_(QString::fromUtf8(text)) {}
  TParam(QPoint point) : value_(point) {}
  /// A TObject is held weakly, so it may travel in a posted message.
  template <class T>
  TParam(T* pointer) {
    if constexpr (std::is_base_of_v<TObject, T>) {
      value_ = Weak<TObject>(pointer);
    } else {
      value_ = pointer;
    }
  }

  int Number() const { return Held<int>(); }
  bool IsText() const { return value_.type() == typeid(QString); }
  QString Text() const { return Held<QString>(); }
  QPoint Point() const { return Held<QPoint>(); }
  /// A TObject is found as any class it is; anything else only as the very type it was given as.
  template <class T>
  T* As() const {
    if constexpr (std::is_base_of_v<TObject, T>) {
      return dynamic_cast<T*>(Held<Weak<TObject>>().get());
    } else {
      return Held<T*>();
    }
  }

 private:
  template <class T>
  T Held() const {
    const T* held = std::any_cast<T>(&value_);
    return held ? *held : T();
  }

  std::any value_;
};

struct TMessage {
  int Msg = 0;
  TParam WParam = {};
  TParam LParam = {};
  TParam Result = {};
};

}  // namespace pelmora
