/*
 * Moves a position through a count of records, raising OnFirst or OnNext only after the position
 * is set, so handlers see the new record.
 */
#include "platform/report/user_dataset.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrUserDataset) {
  PROPERTY(RangeEndCount);
  EVENT(OnFirst);
  EVENT(OnNext);
}

void TfrUserDataset::First() {
  MoveTo(0);
  OnFirst(this);
}

void TfrUserDataset::Next() {
  // With 3 records, Next on record 2 stays there and sets only this flag.
  past_end_ = record_ + 1 >= RangeEndCount();
  if (!past_end_) ++record_;
  OnNext(this);
}

void TfrUserDataset::MoveTo(int record) {
  record_ = record;
  past_end_ = false;
}

}  // namespace pelmora
