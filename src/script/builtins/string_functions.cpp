// Texts. Positions and lengths count GBK bytes from 1.
#include <algorithm>

#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "script/builtins/builtins.h"
#include "script/builtins/byte_text.h"
#include "script/errors.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;
using Text = const QString&;

constexpr int kReplaceAll = 1;
constexpr int kIgnoreCase = 2;

// Byte positions only make sense in GBK, where a Chinese character takes two bytes, so texts are
// converted before they are cut.
QByteArray Bytes(const Variant& value) { return ToGbk(value.ToText()); }
QString Upper(Text text) { return UpperCase(text); }
QString Lower(Text text) { return LowerCase(text); }

QString AdjustLineBreaks(Text text) {
  QString adjusted;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') {
      adjusted += text[i];
      continue;
    }
    adjusted += kLineBreak;
    // A pair of different break characters counts as one break, in either order. "\r\n" gives one
    // line break, while "\n\n" gives two.
    if (i + 1 < text.size() && text[i + 1] == (text[i] == u'\r' ? u'\n' : u'\r')) ++i;
  }
  return adjusted;
}

/// As in a dictionary: case decides last, small letters first.
int AnsiCompareStr(Text a, Text b) {
  const int order = CompareText(a, b);
  // The arguments are swapped because capitals have the lower codes. For "a" and "A" this compares
  // "A" with "a", which is negative, so the small letter comes first.
  return order != 0 ? order : CompareStr(b, a);
}

// Only the first character of the quote text is used. An empty text is passed to RequireArguments
// under the script function's name before quote[0] is read.
QChar QuoteOf(Text quote, const char* function) {
  RequireArguments(quote.size(), function);
  return quote[0];
}

// Takes a quoted text off the front of the first argument and leaves the remainder there. With the
// quote ' the text 'it''s' now gives it's as the result and leaves " now" in the variable. A text
// that does not start with the quote gives an empty result and stays unchanged.
void AnsiExtractQuotedStr(Operation& op) {
  const QString text = op.Arg1().ToText();
  const QChar quote = QuoteOf(op.Arg2().ToText(), "AnsiExtractQuotedStr");
  QString inside = "";
  if (text.startsWith(quote)) {
    qsizetype at = 1;
    for (; at < text.size(); ++at) {
      // At a quote, `at` moves one further. The end of the text or another character means the
      // quote was the closing one, and `at` already stands behind it. A second quote stands for
      // one literal quote and is added below. The size test must come before text[at] is read.
      // Without a closing quote the loop takes everything and nothing remains.
      if (text[at] == quote && (++at == text.size() || text[at] != quote)) break;
      inside += text[at];
    }
    op.Arg1() = text.mid(at);
  }
  *op.ResultVar = inside;
}

QString Concat(ArgArray parts) {
  QString text;
  for (const Variant& part : parts) text = JoinText(text, part.ToText());
  return text;
}

QString Copy(Text text, int index, int count) {
  // Copy of "abcdef" from 3 with count 2 becomes mid(2, 2), which is "cd". An index below 1 counts
  // as 1. A negative count has to become 0, since mid reads -1 as everything that is left.
  return FromGbk(ToGbk(text).mid(std::max(index, 1) - 1, std::max(count, 0)));
}

void Delete(Operation& op) {
  const int index = op.Arg2().ToInt(), count = op.Arg3().ToInt();
  QByteArray bytes = Bytes(op.Arg1());
  // Unlike Copy, an index below 1 is not moved to the start, and nothing is removed.
  if (index >= 1 && count > 0) bytes.remove(index - 1, count);
  op.Arg1() = FromGbk(bytes);
}

// The inserted text comes first and the target second, so the argument written back is index 1 in
// the table.
void Insert(Operation& op) {
  QByteArray bytes = Bytes(op.Arg2());
  // The position is held between the start and the end: inserting "X" into "abc" at 2 gives
  // "aXbc", and at 9 gives "abcX". Reading it as 64 bits lets the smallest int be reduced by one
  // without overflow.
  op.Arg2() = FromGbk(bytes.insert(std::clamp<qsizetype>(op.Arg3().ToInt64() - 1, 0, bytes.size()), Bytes(op.Arg1())));
}

void SetLength(Operation& op) {
  const int length = CheckedSize(op.Arg2().ToInt());
  if (!op.Arg1().IsArray()) {
    // A longer text is cut and a shorter one is filled with zero bytes, so the GBK length comes
    // out as asked.
    op.Arg1() = FromGbk(Bytes(op.Arg1()).leftJustified(length, '\0', true));
    return;
  }
  // In place, for an array that is an item of another.
  VarArray& array = op.Arg1().AsArray();
  array = VarArray::Of(array.Elements());
  // Redim takes the new high bound, so length 3 passes 2 and length 0 passes -1.
  array.Redim(length - 1);
}

/// " 1.50000000000000E+0000", with fewer digits in a narrower width.
QString Scientific(double x, int width) {
  // Eight places go to the sign, the point and the exponent "E+0000". Width 23 leaves 15 digits, a
  // width below 10 still gets 2, and one above 26 gets no more than 18.
  const int digits = std::clamp(width - 8, 2, 18);
  // The space holds the place of a minus sign, so positive and negative numbers line up.
  return (x < 0 ? "" : " ") + FloatToStrF(x, FloatFormat::kExponent, digits, 4);
}

QString Str(ArgArray arguments) {
  constexpr int kDefaultWidth = 23, kMostDecimals = 216;
  RequireArguments(arguments.size(), "Str");
  const double x = arguments[0].ToDouble();
  const int width = arguments.size() > 1 ? CheckedSize(arguments[1].ToInt()) : kDefaultWidth;
  // A missing or negative number of decimals selects the scientific form.
  const int decimals = arguments.size() > 2 ? std::min(arguments[2].ToInt(), kMostDecimals) : -1;
  const QString text = decimals < 0 ? Scientific(x, width) : FormatDecimal(x, {decimals, true});
  // Padding only widens. Str(1.5, 4) still gives the ten characters " 1.5E+0000".
  return text.rightJustified(width);
}

QString StringReplace(Text text, Text old_part, Text new_part, int flags) {
  // An empty search text would be found at the same place again and again, and `done` would never
  // advance.
  if (old_part.isEmpty()) return text;
  // Matches are found in the converted copy but cut from the original text, so this relies on
  // UpperCase keeping every character at its position.
  const QString searched = flags & kIgnoreCase ? UpperCase(text) : text;
  const QString wanted = flags & kIgnoreCase ? UpperCase(old_part) : old_part;
  QString result;
  qsizetype done = 0;
  // `done` is 0 only until the first replacement, because `wanted` is not empty. Without
  // kReplaceAll the loop therefore stops after one: "aXbX" with "X" to "-" yields "a-", `done` is
  // 2, and "bX" is added at the end.
  for (qsizetype at; (done == 0 || flags & kReplaceAll) && (at = searched.indexOf(wanted, done)) >= 0;) {
    result += text.sliced(done, at - done) + new_part;
    done = at + wanted.size();
    // The size is checked in each round, so a growing result is stopped early and not only once it
    // is complete.
    CheckedSize(result.size());
  }
  return result + text.sliced(done);
}

QString TrimLeft(Text text) {
  // The trimmed view points into the text's own characters, so the distance between the two
  // pointers is the number of characters to drop. An empty view is answered separately and its
  // pointer is not used.
  const QStringView inner = TrimView(text);
  return inner.isEmpty() ? QString() : text.sliced(inner.data() - text.data());
}

QString TrimRight(Text text) {
  const QStringView inner = TrimView(text);
  // The leading blanks are counted in, so only the end is cut off.
  return inner.isEmpty() ? QString() : text.first(inner.data() - text.data() + inner.size());
}

}  // namespace

BuiltIns StringFunctions() {
  // Several names share one function: Pos and AnsiPos are both BytePos, and the Ansi case
  // functions equal the plain ones. Handlers that write back must give the index of that argument,
  // which is 1 for Insert and 0 for the others.
  const BuiltIns rows = {
      {"AdjustLineBreaks", "Standardizes line break characters to CR/LF", Native(AdjustLineBreaks)},
      {"AnsiCompareStr", "Compares strings based on the current Windows locale with case sensitivity",
       Native(AnsiCompareStr)},
      {"AnsiCompareText", "Compares strings based on the current Windows locale without case sensitivity",
       Native(CompareText)},
      {"AnsiLowerCase", "Returns a string that is a copy of the given string converted to lower case", Native(Lower)},
      {"AnsiPos", "Locates the position of a sub-string within a string", Native(BytePos)},
      {"AnsiSameStr", "Compares strings based on the current Windows locale with case sensitivity",
       Native([](Text a, Text b) { return a == b; })},
      {"AnsiSameText", "Compares strings based on the current Windows locale without case sensitivity",
       Native([](Text a, Text b) { return SameText(a, b); })},
      {"AnsiUpperCase", "Converts a string to upper case", Native(Upper)},
      {"CompareStr", "Compares two strings case sensitively", Native(CompareStr)},
      {"CompareText", "Compares two strings by ordinal value without case sensitivity", Native(CompareText)},
      {"AnsiExtractQuotedStr",
       "Converts a quoted string into an unquoted string",
       {.Handler = AnsiExtractQuotedStr, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"AnsiQuotedStr", "Returns the quoted version of a string",
       Native([](Text text, Text quote) { return QuotedStr(text, QuoteOf(quote, "AnsiQuotedStr")); })},
      {"Concat", "Concatenates two or more strings into one", Native(Concat)},
      {"Copy", "Returns a substring of a string", Native(Copy)},
      {"Delete", "Removes a substring from a s string", {.Handler = Delete, .ArgCnt = 3, .ChangedArguments = {0}}},
      {"Insert",
       "Inserts a substring into a string beginning at a specified point",
       {.Handler = Insert, .ArgCnt = 3, .ChangedArguments = {1}}},
      {"SetLength", "Sets the length of a string", {.Handler = SetLength, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"Str", "Formats a string and returns it to a variable", Native(Str)},
      {"IsDelimiter", "Indicates whether a specified character in a string matches one of a set of delimiters",
       Native(IsDelimiter)},
      {"LastDelimiter", "Returns the byte index of the last character that matches one of a set of delimiters",
       Native(LastDelimiter)},
      {"Length", "Returns the number of characters in a string or elements in an array", Native(GbkLength)},
      {"LowerCase", "Converts an ASCII string to lowercase", Native(Lower)},
      {"Pos", "Returns the index value of the first character in a specified substring that occurs in a given string",
       Native(BytePos)},
      {"QuotedStr", "Returns the quoted version of a string", Native([](Text text) { return QuotedStr(text); })},
      {"StringReplace", "Returns a string with occurrences of one substring replaced by another substring",
       Native(StringReplace)},
      {"Trim", "Trims leading and trailing spaces and control characters from a string", Native(Trim)},
      {"TrimLeft", "Trims leading spaces and control characters from a string", Native(TrimLeft)},
      {"TrimRight", "Trims trailing spaces and control characters from a string", Native(TrimRight)},
      {"UpperCase", "Returns a copy of a string in uppercase", Native(Upper)},
  };
  return InCategory(fct_String, rows);
}

}  // namespace pelmora
