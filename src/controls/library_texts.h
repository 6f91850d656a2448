// The controls' own words, and the way they read and write numbers.
#pragma once

#include <QString>

namespace pelmora {

enum LibraryWord : int {
  kWordToday = 1,
  kWordClear = 2,
  kWordCheckMark = 3,
  kWordMoneyRuler = 4,  ///< eleven places, from hundred millions down to cents
  kWordCopy = 40,
  kWordCut = 41,
  kWordPaste = 42,
  kWordLoad = 43,
  kWordModify = 44,
  kWordSaveAs = 45,
};

inline constexpr int kDefaultCodePage = 936;

/// Chooses the language of the words: 936 simplified, 950 traditional Chinese, any other English.
void initCodePage(int code_page = kDefaultCodePage);
/// The one of the three that suits the code page.
QString InLibraryLanguage(const char* simplified, const char* traditional, const char* other);
/// Empty for a number that is no LibraryWord.
QString kvGetResource(int word);

/// The text without any occurrence of `part`.
QString kvTrimComma(QString text, const QString& part);

/// `fixed` keeps the zeros at the end of the decimals.
QString kvFmtFloat(long double value, int decimals, bool thousands, bool fixed);

inline constexpr long double kNoValue = -999'999'999'999;

/// The number in a text with thousands separators. An empty text or "-" is 0, or with
/// `empty_is_null` kNoValue; any other text that is no number raises EConvertError.
long double kvStrToFloat2(const QString& text, bool empty_is_null = false);

/// The same for a cell of a number column, which may also hold a fraction such as "1/3".
long double CellNumber(const QString& text);

}  // namespace pelmora
