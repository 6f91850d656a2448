#include "reportbase/user_condition.h"

#include "hostapi/db_pool.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

[[noreturn]] void Refuse(const QString& reason) { throw Exception("查询条件有误:" + reason); }

/// The position of what ends the literal or quoted name that begins at `open`.
qsizetype EndOfQuoted(const QString& text, qsizetype open) {
  const QChar closing = text[open] == u'[' ? u']' : text[open];
  qsizetype close = text.indexOf(closing, open + 1);
  while (close >= 0 && text.mid(close + 1, 1) == closing) close = text.indexOf(closing, close + 2);
  // The quote repair knows no quoted names: an apostrophe in one would turn the literals after it inside out.
  if (close < 0 || (closing != u'\'' && text.sliced(open, close - open).contains(u'\''))) Refuse("引号不配对");
  return close;
}

}  // namespace

Sql BracketedCondition(const QString& text) {
  if (Trim(text).isEmpty()) return {};
  const QString condition = tdDBPool::RepairQuotes(u'(' + Trim(text) + u')');
  int depth = 0;
  for (qsizetype at = 0; at < condition.size(); ++at) {
    const QChar c = condition[at];
    const QStringView pair = QStringView(condition).mid(at, 2);
    if (c == u';' || c == u'?' || pair == u"--" || pair == u"/*") Refuse("不能含有分号、问号或注释");
    if (c == u'\'' || c == u'"' || c == u'[') at = EndOfQuoted(condition, at);
    depth += (c == u'(') - (c == u')');
    if ((depth == 0) != (at == condition.size() - 1)) Refuse("括号不配对");
  }
  return Sql(condition);
}

}  // namespace pelmora
