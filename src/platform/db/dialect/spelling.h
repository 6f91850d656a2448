// How each engine writes names, values, types and conversions.
#pragma once

#include <optional>

#include "platform/db/connection.h"

namespace pelmora {

/// The type behind a name that the host's dialect or an engine has for it.
std::optional<FieldType> TypeNamed(const QString& name);

/// A piece of SQL for each engine, with "{0}", "{1}"… where its parts go. Without `postgres`, one serves both.
struct Pattern {
  const char* sqlite;
  const char* postgres = nullptr;
};

class Spelling {
 public:
  explicit Spelling(Engine engine) : engine_(engine) {}

  bool IsSqlite() const { return engine_ == Engine::kSqlite; }
  QString Fill(Pattern pattern, const QStringList& parts = {}) const;

  QString Name(const QString& name) const;
  QString Names(const QStringList& names) const;
  QString TypeName(FieldType type) const;
  /// `number` counts from 1.
  QString Placeholder(int number, FieldType type) const;
  QString Literal(const Variant& value, FieldType type) const;
  /// Has a computed text compare in any case, as every text column does.
  QString InAnyCase(const QString& text) const;
  QString Convert(const QString& sql, FieldType from, FieldType to) const;
  /// SQLite adds in binary, where 0.1 + 0.7 falls short of 0.8.
  QString WithoutBinaryError(const QString& number) const;
  /// With "[0-9]" classes, in any case.
  QString Like(const QString& text, const QString& pattern) const;
  /// NULL sorts lowest, and texts by their GBK bytes, which is pinyin order.
  QString SortKey(const QString& sql, FieldType type, bool descending) const;
  /// The script that lets an identity go on behind values that were given for it; SQLite needs none.
  QString ContinueIdentity(const QString& table, const QString& column) const;

 private:
  Engine engine_;
};

}  // namespace pelmora
