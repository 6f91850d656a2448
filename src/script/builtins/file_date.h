// Packed file dates: years since 1980, month and day in the high 16 bits; hour, minute and half the seconds below.
#pragma once

#include "platform/core/date_time.h"

namespace pelmora {

/// 0 for a year that does not fit.
inline int DateTimeToFileDate(TDateTime value) {
  const DateParts date = DecodeDate(value);
  const TimeParts time = DecodeTime(value);
  if (date.year < 1980 || date.year > 2107) return 0;
  return (date.year - 1980) << 25 | date.month << 21 | date.day << 16 | time.hour << 11 | time.minute << 5 |
         time.second / 2;
}

/// Raises EConvertError for what is no date.
inline TDateTime FileDateToDateTime(int packed) {
  return EncodeDate(1980 + (packed >> 25 & 127), packed >> 21 & 15, packed >> 16 & 31) +
         EncodeTime(packed >> 11 & 31, packed >> 5 & 63, (packed & 31) * 2);
}

}  // namespace pelmora
