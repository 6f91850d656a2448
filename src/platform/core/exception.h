// The errors of the whole system. Each carries a message fit to show to the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace pelmora {

class Exception : public std::exception {
 public:
  explicit Exception(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

/// A text that is not the number or date it should be.
class EConvertError : public Exception {
  using Exception::Exception;
};

/// An operation that the types of its Variants do not allow.
class EVariantError : public Exception {
  using Exception::Exception;
};

/// A division by zero, or a result that is no number.
class EMathError : public Exception {
  using Exception::Exception;
};

/// An index outside its list.
class EListError : public Exception {
 public:
  using Exception::Exception;

  static EListError IndexOutOfBounds(int index) {
    return EListError(QString("List index out of bounds (%1)").arg(index));
  }
};

class EFileError : public Exception {
  using Exception::Exception;
};

/// Ends the running command without a message.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

/// The message of any error, ours or the standard library's.
inline QString ErrorMessage(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  return own ? own->Message() : QString::fromUtf8(error.what());
}

}  // namespace pelmora
