#include "frame/text/chinese_capitals.h"

#include <cmath>

#include "platform/core/number_text.h"

namespace pelmora {
namespace {

QChar Numeral(QChar digit) { return QStringView(u"零壹贰叁肆伍陆柒捌玖")[StrToInt(digit)]; }

/// Every digit with its unit, zeros included.
QString SpelledOut(const QString& fen) {
  const QString units = "分角元拾佰仟万拾佰仟亿拾佰仟万";
  QString text;
  for (qsizetype i = 0; i < fen.size(); ++i) text += Numeral(fen[i]) + units.mid(fen.size() - 1 - i, 1);
  return text;
}

}  // namespace

QString MoneyToChineseCapitals(long double amount) {
  const QString fen = FormatDecimal(std::fabs(amount) * 100, {.decimals = 0});
  if (fen == "0") return "零元整";

  constexpr std::pair<const char*, const char*> kContractions[] = {
      {"零仟", "零"}, {"零佰", "零"}, {"零拾", "零"}, {"零角", "零"},   {"零分", "整"}, {"零零", "零"}, {"零零", "零"},
      {"零亿", "亿"}, {"零万", "万"}, {"零元", "元"}, {"亿万", "亿零"}, {"零零", "零"}, {"零整", "整"}};
  QString text = SpelledOut(fen);
  for (const auto& [long_form, short_form] : kContractions) text.replace(long_form, short_form);
  return amount < 0 ? "负" + text : text;
}

QString NumberToCapitalDigits(int value) {
  QString text;
  for (const QChar digit : IntToStr(value)) text += Numeral(digit);
  return text;
}

}  // namespace pelmora
