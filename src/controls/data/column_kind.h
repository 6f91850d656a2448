// What a grid column holds. The kind decides its editor, its painting and how it is stored.
#pragma once

#include "platform/ui/enums.h"

namespace pelmora {

// cdJinE is money on a digit ruler, cdDropDownAndMate a drop-down that takes list entries only,
// cdSequence the row number.
PELMORA_ENUM(TkvColumnDataType, cdNumeric, cdString, cdDateTime, cdCheck, cdJinE, cdDropDown, cdDropDownAndMate,
             cdCurrency, cdImage, cdButton, cdMemo, cdSequence, cdDropDownSimple);

}  // namespace pelmora
