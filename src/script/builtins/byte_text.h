// Positions in scripts count GBK bytes from 1. These routines find whole characters by such positions.
#pragma once

#include <QString>

namespace pelmora {

/// Where `part` first stands at the start of a character; 0 when it does not.
int BytePos(const QString& part, const QString& text);
/// Whether the byte at `index` is a character of its own and one of `delimiters`.
bool IsDelimiter(const QString& delimiters, const QString& text, int index);
/// The last such index, or 0.
int LastDelimiter(const QString& delimiters, const QString& text);

/// Raises for a text or a block of memory that only a mistake would ask for. A negative size is 0.
int CheckedSize(qint64 size);

}  // namespace pelmora
