// Text as GBK bytes, for everywhere that bytes show: script positions, byte limits, sort order, files.
//
// Encoding is GB18030, so no character is lost. A byte that forms no character (half of one, cut out
// by a script) is kept in the text as a lone surrogate, so ToGbk(FromGbk(bytes)) is always `bytes`.
#pragma once

#include <QByteArray>
#include <QString>

namespace pelmora {

QByteArray ToGbk(const QString& text);
QString FromGbk(QByteArrayView bytes);

/// The length in bytes.
int GbkLength(const QString& text);

/// As many whole characters as fit into `max_bytes`.
QString GbkLeft(const QString& text, int max_bytes);

/// `a + b`, where half a character at the end of `a` meets its other half again.
QString JoinText(const QString& a, const QString& b);

/// Negative, zero or positive by byte order, which for common characters is pinyin order.
int CompareStr(const QString& a, const QString& b);
/// The same, in any case.
int CompareText(const QString& a, const QString& b);

/// Reads UTF-8 (dropping a byte-order mark), or GBK when the bytes are not valid UTF-8.
QString FromUtf8OrGbk(QByteArrayView bytes);

/// Where bytes are neither UTF-8 nor GBK: the offset of the first byte that is no part of a character, else -1.
/// Bytes that hold three characters of three or more bytes before their first fault as UTF-8 are UTF-8 gone
/// wrong, and the fault is named there; others are GBK, or stray where they are no GBK either.
qsizetype FirstStrayByte(QByteArrayView bytes);

}  // namespace pelmora
