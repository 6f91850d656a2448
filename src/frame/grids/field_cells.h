// How a field's value is shown in a grid cell.
#pragma once

#include <QString>

namespace pelmora {

class Field;
class TCDColumn;
class TkvGrid;

/// The rules for one field in one column, settled once so that filling many rows is quick.
class FieldCell {
 public:
  /// How date-times are written; a value of up to 10 days is no date but a bare time, or nothing.
  struct DatePictures {
    QString with_time = "yyyy-mm-dd";
    QString bare_time = {};
  };

  FieldCell(const Field& field, const TCDColumn& column, DatePictures dates);

  /// For IDs, serial numbers and years, which have neither decimals nor thousands separators.
  void LeaveCountersUnformatted();

  const Field& Source() const { return *field_; }
  bool IsPicture() const { return rule_ == Rule::kPicture; }
  /// Of the current record.
  QString Text() const;
  /// Attaches the current record's picture to a cell, or removes the cell's.
  void LoadPicture(TkvGrid& grid, int col, int row) const;

 private:
  enum class Rule { kText, kNumber, kDate, kPicture };

  QString DateText() const;

  const Field* field_;
  const TCDColumn* column_;
  DatePictures dates_;
  Rule rule_;
};

}  // namespace pelmora
