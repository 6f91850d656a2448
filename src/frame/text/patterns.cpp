/*
 * Translates a slash-escaped pattern into Qt's syntax, runs it over the text through the
 * expression kept in the host's slots, and joins the wanted captures into one string.
 */
#include "frame/text/patterns.h"

#include <QRegularExpression>

#include "frame/host_objects.h"
#include "platform/core/exception.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// "/d+" becomes "\d+", and a backslash is doubled so that it stands for itself. A slash at the
// very end leaves a lone backslash, which makes the pattern invalid.
QString WithBackslashes(const QString& pattern) {
  // Patterns speak of bytes, where this range is the way to say "any Chinese character".
  constexpr QStringView kHighBytes = u"/x80-/xfe";
  QString translated;
  for (qsizetype at = 0; at < pattern.size(); ++at) {
    if (QStringView(pattern).sliced(at).startsWith(kHighBytes, Qt::CaseInsensitive)) {
      translated += R"(\x{80}-\x{10FFFF})";
      at += kHighBytes.size() - 1;
    } else if (pattern[at] == u'/') {
      translated += u'\\' + pattern.mid(++at, 1);
    } else {
      translated += pattern[at] == u'\\' ? QString(R"(\\)") : pattern[at];
    }
  }
  return translated;
}

}  // namespace

QString RegExCollectMatches(const QString& pattern, const QString& text, const QList<int>& sub_matches) {
  QRegularExpression& expression = HostSettings->Slots().regular_expression;
  // The expression is shared, so options and pattern are set anew on each call.
  expression.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
  expression.setPattern(WithBackslashes(pattern));
  if (!expression.isValid()) throw Exception(QString("正则表达式 %1 有误: %2").arg(pattern, expression.errorString()));

  QString collected;
  for (const QRegularExpressionMatch& match : expression.globalMatch(text)) {
    for (const int number : sub_matches) collected += match.captured(number) + kLineBreak;
  }
  return collected;
}

}  // namespace pelmora
