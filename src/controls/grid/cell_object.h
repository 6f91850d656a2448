// What a grid cell can carry beside its text.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <optional>
#include <variant>

namespace pelmora {

class TMultiStrings;

/// The picture of a cell. It keeps the bytes it came from, so that saving a document again does
/// not compress its pictures again, and decodes them only when they are first shown.
class CellPicture {
 public:
  /// From the content of a picture file or binary field.
  explicit CellPicture(QByteArray bytes) : bytes_(std::move(bytes)) {}
  /// Compresses `image` as JPEG.
  explicit CellPicture(const QImage& image);

  const QByteArray& Bytes() const { return bytes_; }
  /// Null when the bytes are no picture.
  const QImage& Image() const;

 private:
  QByteArray bytes_;
  mutable std::optional<QImage> image_;
};

/// Nothing, a whole number that a form marks the cell with, a picture, or (in a header cell) the
/// column's drop-down item table. Copies share the picture or table.
class CellObject {
 public:
  CellObject() = default;
  /// The mark 0 is "nothing".
  CellObject(int mark) {
    if (mark != 0) value_ = mark;
  }
  CellObject(CellPicture picture) : value_(std::make_shared<CellPicture>(std::move(picture))) {}
  CellObject(std::shared_ptr<TMultiStrings> table) {
    if (table) value_ = std::move(table);
  }

  explicit operator bool() const { return value_.index() != 0; }
  /// Each of these is 0 or null when the cell carries something else.
  int Mark() const { return As<int>(); }
  std::shared_ptr<CellPicture> Picture() const { return As<std::shared_ptr<CellPicture>>(); }
  std::shared_ptr<TMultiStrings> ItemTable() const { return As<std::shared_ptr<TMultiStrings>>(); }

 private:
  template <class T>
  T As() const {
    const T* value = std::get_if<T>(&value_);
    return value ? *value : T();
  }

  std::variant<std::monostate, int, std::shared_ptr<CellPicture>, std::shared_ptr<TMultiStrings>> value_;
};

}  // namespace pelmora
