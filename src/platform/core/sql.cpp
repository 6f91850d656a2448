/*
 * Keeps statement text and its values in step: appending a piece appends both halves in the same
 * order, so placeholders still meet their own values from left to right. Joining and enclosing
 * build on that and drop blank pieces. Rendering walks the text once and spends one value on each
 * placeholder outside a literal.
 */
#include "platform/core/sql.h"

#include "platform/core/text.h"

namespace pelmora {

Sql Sql::List(const QStringList& values) {
  if (values.isEmpty()) return "NULL";
  return {QString("?,").repeated(values.size()).chopped(1), SqlValues(values.begin(), values.end())};
}

Sql Sql::Join(const QList<Sql>& pieces, const char* separator) {
  Sql joined;
  for (const Sql& piece : pieces) joined += joined.IsEmpty() ? piece.Enclosed({}) : piece.Enclosed(separator);
  return joined;
}

bool Sql::IsEmpty() const { return TrimView(text_).isEmpty(); }

Sql Sql::Enclosed(const Sql& prefix, const Sql& suffix) const { return IsEmpty() ? Sql() : prefix + *this + suffix; }

Sql& Sql::operator+=(const Sql& more) {
  text_ += more.text_;
  values_ += more.values_;
  return *this;
}

QString Sql::Render() const {
  QString rendered;
  qsizetype next_value = 0;
  bool in_literal = false;
  for (qsizetype at = 0; at < text_.size(); ++at) {
    if (text_[at] == u'\'') in_literal = !in_literal;
    // A doubled apostrophe flips `in_literal` twice, so 'O''?' stays one literal and its "?" is
    // copied. Once the values run out, further placeholders stay as they are.
    if (text_[at] != u'?' || in_literal || next_value == values_.size()) {
      rendered += text_[at];
      continue;
    }
    const QString literal = SqlLiteral(values_[next_value++]);
    if (literal.startsWith(u'-') && rendered.endsWith(u'-')) rendered += u' ';  // "--" would open a comment
    rendered += literal;
    // The quote repair takes an apostrophe for a literal's end only before one of these.
    const bool ends_cleanly = at + 1 == text_.size() || QStringView(u" ),+").contains(text_[at + 1]);
    if (literal.endsWith(u'\'') && !ends_cleanly) rendered += u' ';
  }
  return rendered;
}

QString SqlLiteral(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return "NULL";
  if (value.IsBoolean()) return value.ToBool() ? "1" : "0";
  if (value.IsNumber() || value.IsSql()) return value.ToText();
  if (value.IsBytes()) return "0x" + QString::fromLatin1(value.ToBytes().toHex());
  // Dates end up here too, and are quoted as text.
  return QuotedStr(value.ToText());
}

}  // namespace pelmora
