/*
 * Writes names, types, values and conversions as SQL text for one engine, SQLite or PostgreSQL.
 * Most methods hand Fill a pair of patterns, and Fill takes the one for the engine given to the
 * constructor. The SQL passed in is pasted as it stands, sometimes twice, so it has to be a
 * complete operand. SQLite patterns that call a host_ function need it registered on the
 * connection.
 */
#include "platform/db/dialect/spelling.h"

#include "platform/core/text.h"
#include "platform/db/values.h"

namespace pelmora {

using enum FieldType;

// Only the part before the first bracket or space counts: "varchar(50)" is looked up as VARCHAR,
// "double precision" as DOUBLE. An unlisted name gives nullopt.
std::optional<FieldType> TypeNamed(const QString& name) {
  static const std::pair<FieldType, QStringList> kNames[] = {
      {kString, {"TEXT", "CITEXT", "VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "NTEXT"}},
      {kInteger, {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT", "INT2", "INT4", "INT8"}},
      {kFloat, {"REAL", "NUMERIC", "FLOAT", "DECIMAL", "MONEY", "DOUBLE", "FLOAT4", "FLOAT8"}},
      {kDateTime, {"DATETIME", "TIMESTAMP", "SMALLDATETIME", "DATE"}},
      {kBlob, {"BLOB", "BYTEA", "IMAGE", "VARBINARY"}}};
  const QString key = UpperCase(name.section(u'(', 0, 0).section(u' ', 0, 0));
  for (const auto& [type, names] : kNames) {
    if (names.contains(key)) return type;
  }
  return std::nullopt;
}

// Goes through the pattern once, so braces inside an inserted part are not filled again. An index
// is a single digit and must exist in `parts`.
QString Spelling::Fill(Pattern pattern, const QStringList& parts) const {
  QString filled;
  for (const char* at = IsSqlite() || !pattern.postgres ? pattern.sqlite : pattern.postgres; *at; ++at) {
    if (at[0] == '{' && IsDigit(QLatin1Char(at[1])) && at[2] == '}') {
      filled += parts.at(at[1] - '0');
      at += 2;
    } else {
      filled += QLatin1Char(*at);
    }
  }
  return filled;
}

// PostgreSQL tells quoted names apart by case, so they are lowered there; SQLite does not, and
// keeps the given spelling.
QString Spelling::Name(const QString& name) const { return QuotedStr(IsSqlite() ? name : LowerCase(name), u'"'); }

QString Spelling::Names(const QStringList& names) const {
  QStringList quoted;
  for (const QString& name : names) quoted << Name(name);
  return quoted.join(", ");
}

QString Spelling::TypeName(FieldType type) const {
  switch (type) {
    case kInteger:
    case kAutoInc: return Fill({"INT", "bigint"});
    case kFloat: return Fill({"REAL", "numeric"});
    case kDateTime: return Fill({"DATETIME", "timestamp"});
    case kBlob: return Fill({"BLOB", "bytea"});
    default: return Fill({"TEXT", "citext"});
  }
}

// Number 2 as an integer becomes ?2 or $2::bigint; the cast tells PostgreSQL the parameter's type.
QString Spelling::Placeholder(int number, FieldType type) const {
  const QString mark = Fill({"?", "$"}) + QString::number(number);
  if (type == kString) return InAnyCase(mark);
  return type == kUnknown ? mark : Fill({"{0}", "{0}::{1}"}, {mark, TypeName(type)});
}

QString Spelling::Literal(const Variant& given, FieldType type) const {
  const Variant value = ConvertValue(given, type);
  if (value.IsText()) return InAnyCase(QuotedStr(value.ToText()));
  if (value.IsBytes()) return Fill({"x'{0}'", "'\\x{0}'::bytea"}, {value.ToBytes().toHex()});
  const QString text = value.IsNull()   ? "NULL"
                       : value.IsDate() ? QuotedStr(StoredDateText(value.ToDate()))
                                        : value.ToText();
  // Never a bare number, which ORDER BY would take for a position.
  return Fill({value.IsNumber() ? "CAST({0} AS {1})" : "{0}", "({0})::{1}"}, {text, TypeName(type)});
}

QString Spelling::InAnyCase(const QString& text) const { return Fill({"{0} COLLATE NOCASE", "{0}::citext"}, {text}); }

QString Spelling::Convert(const QString& sql, FieldType from, FieldType to) const {
  const auto fill = [&](Pattern pattern) { return Fill(pattern, {sql}); };
  if (from == to || (from == kInteger && to == kFloat)) return sql;
  // Must come before the other cases, which expect a stored value. A condition that is NULL
  // becomes 0 as well.
  if (from == kBoolean) return Convert(fill({"(CASE WHEN {0} THEN 1 ELSE 0 END)"}), kInteger, to);
  if (from == kBlob || to == kBlob) throw EDatabaseError("二进制数据不能和其他类型互相转换");
  if (to == kString) {
    // PostgreSQL prints midnight in full, so it is cut off: 2024-05-01 00:00:00 becomes
    // 2024-05-01.
    if (from == kDateTime) return InAnyCase(fill({"({0} || '')", "replace({0}::text, ' 00:00:00', '')"}));
    // Without the CASE, printf would turn NULL into "0". Going through float8 drops trailing
    // zeros, so 1.50 reads 1.5.
    return InAnyCase(fill({"(CASE WHEN {0} IS NOT NULL THEN printf('%.15g', {0}) END)", "{0}::float8::text"}));
  }
  if (to == kDateTime) {
    // A number counts days from 1899-12-30, so 1.5 is noon on 1899-12-31. Blank text becomes NULL.
    return fill({"host_date({0})", from == kString
                                       ? "NULLIF(trim({0}), '')::timestamp"
                                       : "(timestamp '1899-12-30' + {0} * interval '1 day')::timestamp(3)"});
  }
  // Rounds, where SQLite's CAST alone would cut 2.6 down to 2. Texts and dates become real numbers
  // first.
  if (to == kInteger) return Fill({"CAST(round({0}) AS INT)", "round({0})::bigint"}, {Convert(sql, from, kFloat)});
  if (from == kDateTime) {
    // The inverse of the day count above: noon on 1900-01-01 gives 2.5. SQLite's julianday is
    // shifted to the same zero day and rounded to whole milliseconds.
    return fill({"(round((julianday({0}) - 2415018.5) * 86400000) / 86400000)",
                 "(extract(epoch FROM {0} - timestamp '1899-12-30') / 86400)"});
  }
  // In PostgreSQL "1,234" gives 1234 and "1/4" gives 0.25; without a slash the divisor is 1, and
  // blank text gives NULL.
  return fill({"host_number({0})",
               "(NULLIF(trim(split_part(replace({0}::text, ',', ''), '/', 1)), '')::numeric"
               " / COALESCE(NULLIF(split_part({0}::text, '/', 2), ''), '1')::numeric)"});
}

QString Spelling::WithoutBinaryError(const QString& number) const {
  return Fill({"(round({0} * 1e9) / 1e9)", "{0}"}, {number});
}

// The pattern "A_[0-9]%" becomes ^A.[0-9].*$, with other special characters escaped. left(…, 0)
// adds nothing to a text but makes the result NULL for a NULL pattern, which COALESCE would
// otherwise hide.
QString Spelling::Like(const QString& text, const QString& pattern) const {
  // PostgreSQL rewrites the pattern, element by element, into a regular expression.
  return Fill({"host_like({0}, {1})",
               R"sql(({0}::text ~* (SELECT '^' || left({1}::text, 0) || COALESCE(string_agg(CASE )sql"
               R"sql(WHEN m[1] = '%' THEN '.*' WHEN m[1] = '_' THEN '.' )sql"
               R"sql(WHEN length(m[1]) > 1 THEN replace(m[1], '\', '\\') )sql"
               R"sql(WHEN strpos('\.^$|()[]{}*+?', m[1]) > 0 THEN '\' || m[1] ELSE m[1] END, ''), '') || '$' )sql"
               R"sql(FROM regexp_matches({1}::text, '\[[^]]+\]|.', 'g') m)))sql"},
              {text, pattern});
}

QString Spelling::SortKey(const QString& sql, FieldType type, bool descending) const {
  const QString key =
      type == kString ? Fill({"host_sort_key({0})", R"(convert_to(upper({0}::text COLLATE "C"), 'GB18030'))"}, {sql})
                      : sql;
  // SQLite already places NULL this way; PostgreSQL does the opposite unless told.
  return Fill(descending ? Pattern{"{0} DESC", "{0} DESC NULLS LAST"} : Pattern{"{0}", "{0} NULLS FIRST"}, {key});
}

// If the highest value is 50 and the sequence would give 8 next, greatest(50, 7, 1) sets it to 50
// and the next row gets 51. In an empty table max is NULL, which greatest ignores. The table goes
// in as a quoted name inside a text, because pg_get_serial_sequence parses it as an identifier,
// but takes the column literally.
QString Spelling::ContinueIdentity(const QString& table, const QString& column) const {
  return Fill({"",
               "SELECT setval(s, greatest((SELECT max({1}) FROM {0}), nextval(s) - 1, 1)) FROM "
               "pg_get_serial_sequence({2}, {3}) s"},
              {Name(table), Name(column), QuotedStr(Name(table)), QuotedStr(LowerCase(column))});
}

}  // namespace pelmora
