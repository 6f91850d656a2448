#include "platform/core/edit_mask.h"

#include <algorithm>

#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr QChar kDefaultBlank = u'_';

/// What follows the mask proper, such as "1;_".
QString OptionFields(const QString& mask) {
  const int separator = MaskGetFldSeparator(mask);
  return separator < 0 ? QString() : mask.mid(separator);
}

}  // namespace

int MaskGetFldSeparator(const QString& mask) {
  const int length = static_cast<int>(mask.size());
  if (length < 4) return -1;
  for (int i = length - 4; i < length; ++i) {
    if (mask[i] == u';' && (i == 0 || mask[i - 1] != u'\\')) return i + 1;
  }
  return -1;
}

bool MaskGetMaskSave(const QString& mask) { return !OptionFields(mask).startsWith(u'0'); }

QChar MaskGetMaskBlank(const QString& mask) {
  const QString fields = OptionFields(mask);
  const auto separator = fields.indexOf(u';');
  return separator >= 0 && separator + 1 < fields.size() ? fields[separator + 1] : kDefaultBlank;
}

QString FormatMaskText(const QString& mask, const QString& value) {
  return mask.isEmpty() ? value : MaskRules(mask).Format(value, u' ');
}

MaskRules::MaskRules(const QString& mask) : saves_literals_(MaskGetMaskSave(mask)), blank_(MaskGetMaskBlank(mask)) {
  const int separator = MaskGetFldSeparator(mask);
  const QString codes = separator < 0 ? mask : mask.left(separator - 1);
  Case letter_case = Case::kAsTyped;
  for (int i = 0; i < codes.size(); ++i) {
    const QChar code = codes[i];
    if (code == u'!') {
      from_right_ = true;
    } else if (code == u'<') {
      letter_case = Case::kLower;
    } else if (code == u'>') {
      letter_case = i > 0 && codes[i - 1] == u'<' ? Case::kAsTyped : Case::kUpper;
    } else if (code == u'\\') {
      if (++i < codes.size()) places_.push_back({.literal = codes[i]});
    } else {
      places_.push_back(PlaceOf(code, letter_case));
    }
  }
}

MaskRules::Place MaskRules::PlaceOf(QChar code, Case letter_case) {
  const auto editable = [&](Kind kind) { return Place{kind, code.isUpper() || code == u'0', letter_case, {}}; };
  switch (code.unicode()) {
    case u'L':
    case u'l': return editable(Kind::kLetter);
    case u'A':
    case u'a': return editable(Kind::kLetterOrDigit);
    case u'C':
    case u'c': return editable(Kind::kAnything);
    case u'0':
    case u'9': return editable(Kind::kDigit);
    case u'#': return editable(Kind::kDigitOrSign);
    case u'_': return {.literal = u' '};
    case u'/': return {.literal = u'-'};
    default: return {.literal = code};
  }
}

bool MaskRules::Accepts(const Place& place, QChar typed) {
  if (typed == u' ' && !place.required) return true;
  const bool digit = IsDigit(typed);
  switch (place.kind) {
    case Kind::kLetter: return typed.isLetter();
    case Kind::kLetterOrDigit: return typed.isLetter() || digit;
    case Kind::kAnything: return typed.isPrint();
    case Kind::kDigit: return digit;
    case Kind::kDigitOrSign: return digit || typed == u'+' || typed == u'-';
    case Kind::kLiteral: break;
  }
  return false;
}

QString MaskRules::Fit(const QString& value, int width, QChar blank) const {
  QString fitted = from_right_ ? value.right(width).rightJustified(width) : value.left(width).leftJustified(width);
  return fitted.replace(u' ', blank);
}

/// Each literal of the mask is looked for in the value, so "12-3" fits "000-000" as "12_-3__".
QString MaskRules::FormatWithLiterals(const QString& value, QChar blank) const {
  QString text;
  QString rest = value;
  for (int start = 0; start < Length();) {
    int stop = start;
    while (stop < Length() && !IsLiteral(stop)) ++stop;
    const int width = stop - start;
    if (stop == Length()) return text + Fit(rest, width, blank);
    const QChar literal = places_[stop].literal;
    const auto found = rest.left(width + 1).indexOf(literal);
    text += Fit(rest.left(found < 0 ? width : found), width, blank) + literal;
    rest = rest.mid(found < 0 ? width : found + 1);
    start = stop + 1;
  }
  return text;
}

QString MaskRules::Format(const QString& value, QChar blank) const {
  if (saves_literals_) return FormatWithLiterals(value, blank);
  const auto editable = std::ranges::count_if(places_, [](const Place& place) { return place.kind != Kind::kLiteral; });
  QString text = Fit(value, static_cast<int>(editable), blank);
  for (int i = 0; i < Length(); ++i) {
    if (IsLiteral(i)) text.insert(i, places_[i].literal);
  }
  return text;
}

std::optional<int> MaskRules::FirstGap(const QString& edit_text) const {
  for (int i = 0; i < Length(); ++i) {
    if (!places_[i].required) continue;
    if (i >= edit_text.size() || edit_text[i] == blank_) return i;
    if (edit_text[i] == u' ' && places_[i].kind != Kind::kAnything) return i;
  }
  return std::nullopt;
}

QString MaskRules::Value(const QString& edit_text) const {
  if (FirstGap(edit_text)) return {};
  QString value;
  for (int i = 0; i < edit_text.size(); ++i) {
    if (i >= Length() || IsLiteral(i) || edit_text[i] != blank_) value += edit_text[i];
  }
  return value;
}

QString MaskRules::WithoutLiterals(const QString& edit_text) const {
  QString value;
  for (int i = 0; i < Length() && i < edit_text.size(); ++i) {
    if (!IsLiteral(i)) value += edit_text[i] == blank_ ? u' ' : edit_text[i];
  }
  return value;
}

int MaskRules::NextEditable(int position) const {
  position = std::clamp(position, 0, Length());
  while (position < Length() && IsLiteral(position)) ++position;
  return position;
}

int MaskRules::PreviousEditable(int position) const {
  for (int i = std::min(position, Length()) - 1; i >= 0; --i) {
    if (!IsLiteral(i)) return i;
  }
  return NextEditable(0);
}

void MaskRules::Erase(QString& edit_text, int start, int stop) const {
  for (int i = start; i < stop && i < Length() && i < edit_text.size(); ++i) {
    if (!IsLiteral(i)) edit_text[i] = blank_;
  }
}

std::optional<int> MaskRules::Type(QString& edit_text, int caret, QChar typed) const {
  const int position = NextEditable(caret);
  // The caret has already stepped over this literal: typing it all the same is no mistake.
  const bool just_passed = position > 0 && IsLiteral(position - 1);
  const bool fits = position < Length() && Accepts(places_[position], typed);
  if (just_passed && !fits && places_[position - 1].literal == typed) return position;
  if (fits) {
    const Case letter_case = places_[position].letter_case;
    if (letter_case == Case::kUpper) typed = typed.toUpper();
    if (letter_case == Case::kLower) typed = typed.toLower();
    edit_text = edit_text.leftJustified(Length(), blank_);
    edit_text[position] = typed;
    return NextEditable(position + 1);
  }
  for (int i = position; i < Length(); ++i) {
    if (IsLiteral(i) && places_[i].literal == typed) return NextEditable(i);
  }
  return std::nullopt;
}

}  // namespace pelmora
