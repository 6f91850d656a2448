// Tells whether another desk has touched a document since a form read its head.
#pragma once

#include "frame/data/cell_table.h"
#include "frame/text/conversions.h"

namespace pelmora {

inline constexpr char kRevision[] = "修改版次";

/// False too when the document is gone. One that was deleted and entered anew under its number starts at the same
/// revision, but at another moment.
inline bool IsSameVersion(const TCellString& stored, const TCellString& loaded) {
  return stored.GetRowCount() > 1 && stored.GetValue("建档时间", 1) == loaded.GetValue("建档时间", 1) &&
         TextToIntDef(stored.GetValue(kRevision, 1)) == TextToIntDef(loaded.GetValue(kRevision, 1));
}

}  // namespace pelmora
