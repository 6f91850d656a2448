// The words and literals of the script language.
#pragma once

#include <QStringList>
#include <optional>

#include "platform/core/text.h"
#include "platform/core/variant.h"

namespace pelmora {

/// Every character beyond ASCII is a letter.
constexpr bool IsNameCharacter(QChar c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c.unicode() >= 0x80; }

/// Equal in any case.
bool SameWord(QStringView a, QStringView b);

/// Letters, digits and underscores, not starting with a digit.
bool IsValidName(QStringView name);
/// A keyword, an operator word or a constant's name, or any text with an operator sign in it.
bool HasReservedWord(QStringView text);
/// Whether a variable, an alias or a user function may be called so.
bool IsUsableName(QStringView name);
/// Raises EBadName unless the name is usable; `suffix` ends the message.
void RequireUsableName(const QString& name, const QString& suffix = {});

/// A literal as it may stand in an expression: a number, "$" and hexadecimal digits, PI, TRUE, FALSE,
/// NULL, UNASSIGNED, or a date in single quotes.
std::optional<Variant> ConstantValue(QStringView text);
/// The text between double quotes, where two stand for one.
std::optional<QString> StringLiteralValue(QStringView text);
/// A value as typed into an editor or kept in a file: a number or a Boolean, else the text itself.
Variant TextToValue(const QString& text);

struct ScriptPosition {
  int row, column;
};

/// The first place from line `first_row` on where `name` stands as a whole word, in any case, outside
/// double quotes and "//" comments.
std::optional<ScriptPosition> FindIdentInScript(const QStringList& lines, const QString& name, int first_row = 0);

/// Prefix, the ASCII name characters of `base`, and number. A base that would not start a name gets
/// the class name without its T in front.
QString GenerateName(const QString& prefix, const QString& base, const QString& class_name, int number);

/// The first name that `GenerateName` makes and `is_taken` does not refuse.
template <class IsTaken>
QString FirstFreeName(const QString& prefix, const QString& base, const QString& class_name, IsTaken is_taken) {
  for (int number = 1;; ++number)
    if (QString name = GenerateName(prefix, base, class_name, number); !is_taken(name)) return name;
}

}  // namespace pelmora
