// One column of a DataSet, read and written on its current record.
#pragma once

#include "platform/core/variant.h"
#include "platform/db/field_type.h"

namespace pelmora {

class DataSet;

/// A field lives until its DataSet is closed. Without a current record it reads as NULL.
class Field {
 public:
  /// In the declared spelling, or the alias as it was written.
  const QString& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  int Index() const { return index_; }
  /// False for an identity, a computed column, and every column of a result that cannot be edited.
  bool CanModify() const { return can_modify_; }

  bool IsNull() const;
  /// Null, a text, an integer, a real, a date or bytes.
  Variant Value() const;
  // NULL and an empty text read as "", 0 or no bytes. A text that is no such value raises EConvertError.
  /// Numbers in their shortest form, dates as "yyyy-mm-dd" with the time unless it is midnight, blobs as UTF-8.
  QString AsString() const;
  double AsFloat() const;
  int AsInteger() const;
  TDateTime AsDateTime() const;
  QByteArray AsBytes() const;

  /// Converts to the column's type, or raises EDatabaseError naming the column. An empty text is NULL in
  /// all but a text column; a number may have thousands separators or be a fraction "a/b".
  /// The DataSet must be editing or inserting.
  void SetValue(const Variant& value);
  void SetAsString(const QString& text) { SetValue(text); }
  void SetAsFloat(double value) { SetValue(value); }
  void SetAsInteger(int value) { SetValue(value); }
  void SetAsDateTime(TDateTime value) { SetValue(Variant::FromDate(value)); }
  void SetAsBytes(const QByteArray& bytes) { SetValue(Variant::FromBytes(bytes)); }
  void Clear() { SetValue(Variant::Null()); }

 private:
  friend class DataSet;
  Field(DataSet& owner, int index, QString name, FieldType type, bool can_modify)
      : owner_(&owner), index_(index), name_(std::move(name)), type_(type), can_modify_(can_modify) {}

  DataSet* owner_;
  int index_;
  QString name_;
  FieldType type_;
  bool can_modify_;
};

}  // namespace pelmora
