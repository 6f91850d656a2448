/*
 * Reads and writes 16-bit units at byte offset 2 * tag; writing tag 5 into an empty string
 * zero-fills it to 12 bytes.
 */
#include "hostapi/rights.h"

#include <QtEndian>

namespace pelmora {

quint16 RightsString::Unit(int tag) const {
  if (tag < 0 || tag >= bytes_.size() / 2) return 0;
  return qFromLittleEndian<quint16>(bytes_.constData() + 2 * tag);
}

void RightsString::SetUnit(int tag, quint16 unit) {
  if (tag < 0 || tag > kLastTag) return;
  bytes_ = bytes_.leftJustified(2 * (tag + 1), '\0');
  qToLittleEndian(unit, bytes_.data() + 2 * tag);
}

}  // namespace pelmora
