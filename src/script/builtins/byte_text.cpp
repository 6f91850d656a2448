#include "script/builtins/byte_text.h"

#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "script/errors.h"

namespace pelmora {
namespace {

constexpr qint64 kLargestSize = 64 << 20;

int CharacterSize(const QByteArray& bytes, int at) {
  if (uchar(bytes[at]) < 0x81 || at + 1 == bytes.size()) return 1;
  return IsDigit(QLatin1Char(bytes[at + 1])) && at + 3 < bytes.size() ? 4 : 2;
}

bool IsOneOf(QChar c, const QString& delimiters) { return c.unicode() < 0x80 && delimiters.contains(c); }

}  // namespace

int BytePos(const QString& part, const QString& text) {
  const QByteArray wanted = ToGbk(part), bytes = ToGbk(text);
  for (int at = 0; at < bytes.size() && !wanted.isEmpty(); at += CharacterSize(bytes, at))
    if (QByteArrayView(bytes).sliced(at).startsWith(wanted)) return at + 1;
  return 0;
}

bool IsDelimiter(const QString& delimiters, const QString& text, int index) {
  const QString start = GbkLeft(text, index);
  return index > 0 && GbkLength(start) == index && IsOneOf(start.back(), delimiters);
}

int LastDelimiter(const QString& delimiters, const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && !IsOneOf(text[end - 1], delimiters)) --end;
  return GbkLength(text.first(end));
}

int CheckedSize(qint64 size) {
  if (size > kLargestSize) throw EMathParserError("Out of memory");
  return int(std::max<qint64>(size, 0));
}

}  // namespace pelmora
