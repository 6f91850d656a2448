/*
 * Picks the controls' words by one code page held for the whole program, and turns numbers into
 * cell texts and back. The code page is read at each lookup, so a caption fetched before
 * initCodePage keeps its old language. CellNumber splits a fraction at its slash and leaves both
 * halves to kvStrToFloat2.
 */
#include "controls/library_texts.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kTraditionalCodePage = 950;
int library_code_page = kDefaultCodePage;

struct Translations {
  LibraryWord word;
  const char *simplified, *traditional, *other;
};

constexpr Translations kWords[] = {
    {kWordToday, "今天", "今天", "Today"},
    {kWordClear, "清除", "清除", "Clear"},
    {kWordCheckMark, "√", "√", "√"},
    {kWordMoneyRuler, "亿千百十万千百十元角分", "億千百十萬千百十元角分", "亿千百十万千百十元角分"},
    {kWordCopy, "复制", "複製", "&Copy"},
    {kWordCut, "剪切", "剪下", "&Cut"},
    {kWordPaste, "粘贴", "粘貼", "P&aste"},
    {kWordLoad, "载入", "載入", "&Load"},
    {kWordModify, "编辑", "編輯", "&Modify"},
    {kWordSaveAs, "另存为", "另存為", "&Save As"},
};

}  // namespace

void initCodePage(int code_page) { library_code_page = code_page; }

QString InLibraryLanguage(const char* simplified, const char* traditional, const char* other) {
  if (library_code_page == kDefaultCodePage) return simplified;
  return library_code_page == kTraditionalCodePage ? traditional : other;
}

QString kvGetResource(int word) {
  for (const Translations& entry : kWords) {
    if (entry.word == word) return InLibraryLanguage(entry.simplified, entry.traditional, entry.other);
  }
  return {};
}

// Taking a part out can bring a new one together: "aabb" without "ab" is first "ab" and then
// empty, hence the loop. An empty `part` is contained in every text and would never let it end.
QString kvTrimComma(QString text, const QString& part) {
  while (!part.isEmpty() && text.contains(part)) text.remove(part);
  return text;
}

QString kvFmtFloat(long double value, int decimals, bool thousands, bool fixed) {
  return FormatDecimal(value, {.decimals = std::max(decimals, 0), .keeps_zeros = fixed, .thousands = thousands});
}

long double kvStrToFloat2(const QString& text, bool empty_is_null) {
  const auto is_blank = [](const QString& number) { return number.isEmpty() || number == u"-"; };
  QString number = Trim(text);
  if (empty_is_null && is_blank(number)) return kNoValue;
  if (number.contains(u',')) number.remove(u',');
  // The blank test runs again because a text of commas alone is empty only now; it reads as 0 even
  // with `empty_is_null`.
  return is_blank(number) ? 0 : StrToFloat(number);
}

long double CellNumber(const QString& text) {
  const qsizetype slash = text.indexOf(u'/');
  if (slash < 0) return kvStrToFloat2(text);
  // Nothing after the slash divides by 1, so "5/" is 5, while "1/4" is 0.25.
  const long double denominator = slash + 1 == text.size() ? 1 : kvStrToFloat2(text.sliced(slash + 1));
  // Over 0 it is no number, and the reader says so.
  return denominator == 0 ? StrToFloat(text) : kvStrToFloat2(text.first(slash)) / denominator;
}

}  // namespace pelmora
