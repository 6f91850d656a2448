// Everyday text routines. "Any case" always means the ASCII letters only, as in the database.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace pelmora {

/// Ends each line of a stored text.
inline constexpr char kLineBreak[] = "\r\n";

constexpr bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr QChar UpperCase(QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; }

/// Also the key under which a name is found in any case.
QString UpperCase(QString text);
QString LowerCase(QString text);

/// Equal in any case.
bool SameText(const QString& a, const QString& b);

/// Without the blanks and control characters at both ends. A full-width blank is a character and stays.
QString Trim(const QString& text);
QStringView TrimView(QStringView text);

/// The lines of a text, ended by CR LF, CR or LF. A break at the very end starts no further line.
QStringList SplitLines(const QString& text);

/// The items of a comma text. Commas and blanks separate; an item in double quotes keeps both.
QStringList SplitCommaText(const QString& text);
QString JoinCommaText(const QStringList& items);

/// The text between two `quote`s, with those inside it doubled.
QString QuotedStr(QString text, QChar quote = u'\'');

/// Hashes the keys of a std::unordered_map of texts as std::hash does. As it may throw, the table keeps each key's
/// hash, where with std::hash a lookup hashes again every key that it passes in a bucket.
struct TextHash {
  size_t operator()(const QString& text) const { return qHash(text, QHashSeed::globalSeed()); }
};

}  // namespace pelmora
