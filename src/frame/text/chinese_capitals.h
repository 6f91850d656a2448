// Numbers in the capital numerals of cheques and contracts.
#pragma once

#include <QString>

namespace pelmora {

/// 1234.5 gives 壹仟贰佰叁拾肆元伍角整.
QString MoneyToChineseCapitals(long double amount);

/// Digit by digit: 2024 gives 贰零贰肆. A negative value raises EConvertError.
QString NumberToCapitalDigits(int value);

}  // namespace pelmora
