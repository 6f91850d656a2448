// A statement, or a piece of one, with the values bound to its "?" placeholders.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/core/variant.h"

namespace pelmora {

using SqlValues = QList<Variant>;

/// Fixed text converts by itself. A QString becomes statement text only where `Sql(text)` says so, which
/// is right for table and column names and wrong for anything a user typed:
///
///     Sql("SELECT * FROM " + table) + Sql(" WHERE 编号=?", {number}) + " ORDER BY ID"
class Sql {
 public:
  Sql() = default;
  Sql(const char* text) : text_(text) {}
  explicit Sql(QString text) : text_(std::move(text)) {}
  Sql(QString text, SqlValues values) : text_(std::move(text)), values_(std::move(values)) {}

  /// One placeholder with its value.
  static Sql Value(Variant value) { return {"?", {std::move(value)}}; }
  /// "?,?,?", for IN. An empty list gives NULL, which nothing is in.
  static Sql List(const QStringList& values);
  /// The pieces that are not empty, with `separator` between them.
  static Sql Join(const QList<Sql>& pieces, const char* separator);

  const QString& Text() const { return text_; }
  const SqlValues& Values() const { return values_; }
  SqlValues TakeValues() && { return std::move(values_); }
  /// Nothing but blanks.
  bool IsEmpty() const;

  /// `prefix`, this and `suffix`; nothing when this is empty.
  Sql Enclosed(const Sql& prefix, const Sql& suffix = {}) const;

  /// The text with the values written in as escaped literals, for conditions that are shown or saved.
  QString Render() const;

  Sql& operator+=(const Sql& more);
  friend Sql operator+(Sql a, const Sql& b) { return a += b; }
  bool operator==(const Sql&) const = default;

 private:
  QString text_;
  SqlValues values_;
};

/// A value as it is written in a statement: 'O''Brien', 1.5, '2025-03-01', NULL.
QString SqlLiteral(const Variant& value);

}  // namespace pelmora
