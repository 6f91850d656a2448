// Edit masks such as "000-0000;1;_": what each position of a text may hold.
//
// The fields are the mask proper, the save-literals flag ("0" for no) and the blank character.
//   L l letter    A a letter or digit    C c anything    0 9 digit    (required, optional)
//   # optional digit or sign    > upper case    < lower case    <> as typed    ! fill from the right
//   \ next character is a literal    _ a space    / and : the date and time separators
// A Chinese character is a letter and takes one position.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace pelmora {

/// A parsed mask. An "edit text" is what the user sees: literals, characters and blanks.
class MaskRules {
 public:
  MaskRules() = default;
  explicit MaskRules(const QString& mask);

  /// The number of text positions the mask describes.
  int Length() const { return static_cast<int>(places_.size()); }
  QChar Blank() const { return blank_; }

  /// The edit text for a value, free positions filled with `blank`.
  QString Format(const QString& value, QChar blank) const;
  /// The first required position that is not filled.
  std::optional<int> FirstGap(const QString& edit_text) const;
  /// The edit text without its blanks; empty while a required position is not filled.
  QString Value(const QString& edit_text) const;
  /// The characters in the editable positions alone, blanks as spaces.
  QString WithoutLiterals(const QString& edit_text) const;

  /// The first editable position from `position` on; `Length()` when there is none.
  int NextEditable(int position) const;
  /// The last editable position before `position`; the first editable one when there is none.
  int PreviousEditable(int position) const;
  /// Blanks the editable positions from `start` up to `stop`.
  void Erase(QString& edit_text, int start, int stop) const;
  /// Fits a typed character at the caret and answers the new caret; nothing when it does not fit.
  std::optional<int> Type(QString& edit_text, int caret, QChar typed) const;

 private:
  enum class Kind { kLiteral, kLetter, kLetterOrDigit, kAnything, kDigit, kDigitOrSign };
  enum class Case { kAsTyped, kUpper, kLower };
  struct Place {
    Kind kind = Kind::kLiteral;
    bool required = false;
    Case letter_case = Case::kAsTyped;
    QChar literal = {};
  };

  static Place PlaceOf(QChar code, Case letter_case);
  static bool Accepts(const Place& place, QChar typed);
  bool IsLiteral(int position) const { return places_[position].kind == Kind::kLiteral; }
  QString Fit(const QString& value, int width, QChar blank) const;
  QString FormatWithLiterals(const QString& value, QChar blank) const;

  std::vector<Place> places_;
  bool saves_literals_ = true;
  bool from_right_ = false;
  QChar blank_ = u'_';
};

/// The value formatted with the mask, free positions as spaces.
QString FormatMaskText(const QString& mask, const QString& value);
/// Whether values given to the mask already contain its literals.
bool MaskGetMaskSave(const QString& mask);
QChar MaskGetMaskBlank(const QString& mask);
/// The position, counted from 1, of the ";" that ends the mask proper; -1 without one.
int MaskGetFldSeparator(const QString& mask);

}  // namespace pelmora
