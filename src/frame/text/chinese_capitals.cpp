#include "frame/text/chinese_capitals.h"

#include <algorithm>
#include <cmath>

#include "platform/core/exception.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

/// Four digits make a group, and a group takes the unit of its place: 万, 亿, 万亿.
constexpr qsizetype kGroupDigits = 4;
constexpr qsizetype kMostGroups = 4;

QChar Numeral(QChar digit) { return QStringView(u"零壹贰叁肆伍陆柒捌玖")[StrToInt(digit)]; }

bool IsZeros(QStringView digits) {
  return std::ranges::all_of(digits, [](QChar c) { return c == u'0'; });
}

/// The whole yuan, without 元. One 零 stands where zeros lie between two digits that are not, and none at the end.
QString YuanInCapitals(const QString& digits) {
  constexpr QStringView kPlaces = u" 拾佰仟";
  constexpr QStringView kGroupUnits[] = {u"", u"万", u"亿", u"万亿"};
  const qsizetype group_count = (digits.size() + kGroupDigits - 1) / kGroupDigits;
  if (group_count > kMostGroups) throw EConvertError("金额 " + digits + " 元太大,无法写成大写");
  QString text;
  bool zeros_before = false;
  for (qsizetype group = group_count - 1; group >= 0; --group) {
    const qsizetype end = digits.size() - group * kGroupDigits;
    const qsizetype start = std::max<qsizetype>(end - kGroupDigits, 0);
    const QStringView part = QStringView(digits).sliced(start, end - start);
    for (qsizetype i = 0; i < part.size(); ++i) {
      if (part[i] == u'0') {
        zeros_before = zeros_before || !text.isEmpty();
        continue;
      }
      if (zeros_before) text += u'零';
      zeros_before = false;
      text += Numeral(part[i]);
      if (const qsizetype place = part.size() - 1 - i; place > 0) text += kPlaces[place];
    }
    if (IsZeros(part)) continue;
    // 壹万贰仟亿: the 亿 of the group below serves both.
    const bool shares_yi = group == 3 && !IsZeros(QStringView(digits).sliced(end, kGroupDigits));
    text += shares_yi ? u"万" : kGroupUnits[group];
  }
  return text;
}

}  // namespace

QString MoneyToChineseCapitals(long double amount) {
  const QString fen = FormatDecimal(std::fabs(amount) * 100, {.decimals = 0}).rightJustified(3, u'0');
  const QString yuan = YuanInCapitals(fen.chopped(2));
  const QChar jiao = fen[fen.size() - 2];
  const QChar cents = fen.back();
  if (yuan.isEmpty() && jiao == u'0' && cents == u'0') return "零元整";
  QString text = yuan.isEmpty() ? QString() : yuan + u'元';
  if (jiao != u'0') text += Numeral(jiao) + QString(u'角');
  if (cents == u'0') {
    text += u'整';
  } else {
    if (jiao == u'0' && !yuan.isEmpty()) text += u'零';
    text += Numeral(cents) + QString(u'分');
  }
  return amount < 0 ? "负" + text : text;
}

QString NumberToCapitalDigits(int value) {
  QString text;
  for (const QChar digit : IntToStr(value)) text += Numeral(digit);
  return text;
}

}  // namespace pelmora
