#include "frame/text/markers.h"

#include <optional>

#include "frame/data/system_variables.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using Answer = std::function<std::optional<Variant>(const QString& name)>;

Answer AnswerBy(const VariableCallback& callback, TObject* extra) {
  return [&callback, extra](const QString& name) -> std::optional<Variant> {
    Variant value;
    const bool known = callback ? callback(name, value, extra) : GetSystemVariable(name, value, extra);
    return known ? std::optional(value) : std::nullopt;
  };
}

/// Hands the text over in order: `on_value` takes what answered markers stand for, `on_text` all the rest.
template <class OnText, class OnValue>
void Scan(const QString& text, const Answer& answer, OnText on_text, OnValue on_value) {
  qsizetype done = 0;
  for (qsizetype open = text.indexOf(u'['), close; open >= 0; open = text.indexOf(u'[', close)) {
    close = text.indexOf(u']', open);
    if (close < 0) break;
    const std::optional<Variant> value = answer(text.sliced(open + 1, close - open - 1));
    if (!value) continue;
    on_text(text.sliced(done, open - done));
    on_value(*value);
    done = close + 1;
  }
  on_text(text.sliced(done));
}

/// Nothing when no marker was answered.
std::optional<QString> Expanded(const QString& text, const Answer& answer) {
  QString result;
  bool answered = false;
  Scan(
      text, answer, [&](const QString& plain) { result += plain; },
      [&](const Variant& value) {
        result += value.ToText();
        answered = true;
      });
  return answered ? std::optional(result) : std::nullopt;
}

Sql AsStatementPart(const Variant& value) {
  if (value.IsSql()) return value.AsSql();
  if (!value.IsNumber()) return Sql::Value(value.IsEmpty() ? "" : value);
  return Sql(value.ToDouble() < 0 ? u'(' + value.ToText() + u')' : value.ToText());
}

/// The position of the apostrophe that closes the literal opened at `open`, or -1.
qsizetype EndOfLiteral(const QString& statement, qsizetype open) {
  qsizetype close = statement.indexOf(u'\'', open + 1);
  while (close >= 0 && statement.mid(close + 1, 1) == u"'") close = statement.indexOf(u'\'', close + 2);
  return close;
}

/// N'…' is a literal too, and its N must go when a placeholder takes its place.
bool EndsInNationalMark(const QString& code) {
  if (!code.endsWith(u'N', Qt::CaseInsensitive)) return false;
  return code.size() == 1 || !(code[code.size() - 2].isLetterOrNumber() || code[code.size() - 2] == u'_');
}

}  // namespace

QString ExpandSystemVariables(const QString& text, TObject* extra, const VariableCallback& callback) {
  return Expanded(text, AnswerBy(callback, extra)).value_or(text);
}

Sql ExpandStatement(const QString& statement, TObject* extra, const VariableCallback& callback) {
  const Answer answer = AnswerBy(callback, extra);
  Sql result;
  const auto add_code = [&](const QString& code) {
    Scan(
        code, answer, [&](const QString& plain) { result += Sql(plain); },
        [&](const Variant& value) { result += AsStatementPart(value); });
  };

  qsizetype done = 0;
  for (qsizetype open = statement.indexOf(u'\''); open >= 0; open = statement.indexOf(u'\'', done)) {
    const QString code = statement.sliced(done, open - done);
    const qsizetype close = EndOfLiteral(statement, open);
    add_code(EndsInNationalMark(code) ? code.chopped(1) : code);
    // No value goes into a literal that never ends; the database will refuse the statement.
    if (close < 0) return result + Sql(statement.sliced(open));
    const QString content = statement.sliced(open + 1, close - open - 1).replace("''", "'");
    const std::optional<QString> value = Expanded(content, answer);
    result += value ? Sql::Value(*value) : Sql(QuotedStr(content));
    done = close + 1;
  }
  add_code(statement.sliced(done));
  return result;
}

QString ExpandBracketVariables(const QString& text, TObject* sender,
                               const std::function<Variant(TObject*, const QString&)>& event) {
  if (!event) return text;
  return Expanded(text, [&](const QString& name) { return event(sender, name); }).value_or(text);
}

QList<BracketName> ListBracketNames(const QString& text) {
  QList<BracketName> names;
  for (qsizetype open = text.indexOf(u'['), close; open >= 0 && open + 1 < text.size();
       open = text.indexOf(u'[', close + 1)) {
    close = text.indexOf(u']', open);
    if (close < 0) close = text.size() - 1;
    names.append(BracketName{text.sliced(open + 1, close - open - 1), int(open + 1)});
  }
  return names;
}

}  // namespace pelmora
