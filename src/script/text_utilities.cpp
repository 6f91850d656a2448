/*
 * Tells the words and literals of a script apart and turns their text into values. Words are
 * compared through SameWord and cut out with IsNameCharacter, so a name matches in any case and as
 * a whole. NumberValue serves both ConstantValue and TextToValue, which therefore read numbers
 * alike and differ in the other words they take. Text that does not fit gives an empty optional;
 * RequireUsableName raises instead.
 */
#include "script/text_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/number_text.h"
#include "script/errors.h"

namespace pelmora {
namespace {

// The constants of ConstantValue stand here too, so that no variable can take the name of one.
constexpr QStringView kReservedWords[] = {
    u"DIV",   u"MOD",  u"XOR",        u"OR",    u"AND",    u"NOT",   u"SHL",   u"SHR",     u"PI",    u"TRUE",
    u"FALSE", u"NULL", u"UNASSIGNED", u"BEGIN", u"END",    u"DO",    u"BREAK", u"DOWNTO",  u"TO",    u"IF",
    u"THEN",  u"FOR",  u"ELSE",       u"WHILE", u"REPEAT", u"UNTIL", u"TRY",   u"FINALLY", u"EXCEPT"};

std::optional<Variant> HexValue(QStringView text) {
  // Nine characters are the sign and eight digits, so the value fits 32 bits. The top bit becomes
  // the sign: $FFFFFFFF gives -1.
  if (!text.startsWith(u'$') || text.size() > 9) return {};
  if (const auto value = TryStrToInt64(text)) return Variant(int(*value));
  return {};
}

std::optional<Variant> NumberValue(QStringView text) {
  const auto value = TryStrToDouble(text);
  if (!value) return HexValue(text);
  // 2 becomes an integer, while 2.0 and 2.5 stay real. From 2147483647 on a whole number stays
  // real too, which keeps the cast below in range.
  const bool is_real = text.contains(u'.') || *value != std::trunc(*value) || std::fabs(*value) >= INT32_MAX;
  return is_real ? Variant(*value) : Variant(int(*value));
}

std::optional<Variant> BooleanValue(QStringView text) {
  if (SameWord(text, u"TRUE")) return Variant(true);
  if (SameWord(text, u"FALSE")) return Variant(false);
  return {};
}

std::optional<Variant> DateValue(QStringView text) {
  // The size includes the quotes, which leaves 1 to 10 characters for the date. A lone quote,
  // which both starts and ends the text, is too short.
  if (text.size() < 3 || text.size() > 12 || !text.startsWith(u'\'') || !text.endsWith(u'\'')) return {};
  if (const auto date = TryStrToDate(text.sliced(1, text.size() - 2))) return Variant::FromDate(*date);
  return {};
}

QString AsciiNameCharacters(QString text) {
  return text.removeIf([](QChar c) { return c.unicode() >= 0x80 || !IsNameCharacter(c); });
}

std::optional<int> FindIdentInLine(QStringView line, QStringView name) {
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    // A doubled quote inside a string flips this twice, so the string stays open.
    if (line[i] == u'"') quoted = !quoted;
    if (quoted || !IsNameCharacter(line[i])) {
      if (!quoted && line.sliced(i).startsWith(u"//")) break;
      continue;
    }
    const int start = i;
    while (i + 1 < line.size() && IsNameCharacter(line[i + 1])) ++i;
    // The whole run of name characters is compared, so x is not found in x1 or 2x.
    if (SameWord(line.sliced(start, i + 1 - start), name)) return start;
  }
  return {};
}

}  // namespace

bool SameWord(QStringView a, QStringView b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) { return UpperCase(x) == UpperCase(y); });
}

bool IsValidName(QStringView name) {
  return !name.isEmpty() && !IsDigit(name[0]) && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

bool HasReservedWord(QStringView text) {
  return std::ranges::any_of(text, [](QChar c) { return QStringView(u"+-*/^~><=").contains(c); }) ||
         std::ranges::any_of(kReservedWords, [&](QStringView word) { return SameWord(text, word); });
}

bool IsUsableName(QStringView name) { return IsValidName(name) && !HasReservedWord(name); }

void RequireUsableName(const QString& name, const QString& suffix) {
  if (!IsUsableName(name)) throw EBadName(_msgInvalidIdent + ": " + name + suffix);
}

std::optional<Variant> ConstantValue(QStringView text) {
  if (SameWord(text, u"PI")) return Variant(std::numbers::pi);
  if (SameWord(text, u"-PI")) return Variant(-std::numbers::pi);
  if (SameWord(text, u"NULL")) return Variant::Null();
  if (SameWord(text, u"UNASSIGNED")) return Variant();
  if (auto boolean = BooleanValue(text)) return boolean;
  if (auto date = DateValue(text)) return date;
  return NumberValue(text);
}

std::optional<QString> StringLiteralValue(QStringView text) {
  if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"')) return {};
  QString value;
  for (qsizetype i = 1; i + 1 < text.size(); ++i) {
    // A quote inside must be followed by a second one before the closing quote: "a""b" gives a"b,
    // while "a"b" and "a"" give nothing.
    if (text[i] == u'"' && (++i + 1 == text.size() || text[i] != u'"')) return {};
    value += text[i];
  }
  return value;
}

// PI, NULL and quoted dates stay text here, unlike in ConstantValue.
Variant TextToValue(const QString& text) {
  if (const auto number = NumberValue(text)) return *number;
  return BooleanValue(text).value_or(text);
}

std::optional<ScriptPosition> FindIdentInScript(const QStringList& lines, const QString& name, int first_row) {
  for (int row = first_row; row < lines.size(); ++row)
    if (const auto column = FindIdentInLine(lines[row], name)) return ScriptPosition{row, *column};
  return {};
}

QString GenerateName(const QString& prefix, const QString& base, const QString& class_name, int number) {
  QString stem = AsciiNameCharacters(base);
  // With class TEdit and number 1, the base 2nd gives Edit2nd1 and an empty base gives Edit1, each
  // after the prefix.
  if (!IsValidName(stem)) stem.prepend(class_name.startsWith(u'T') ? class_name.mid(1) : class_name);
  return prefix + stem + IntToStr(number);
}

}  // namespace pelmora
