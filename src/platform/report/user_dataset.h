// What a data or column band runs over: a count of records and a position. The values come from the report's events.
#pragma once

#include "platform/ui/component.h"

namespace pelmora {

class TfrUserDataset : public TComponent {
  PELMORA_CLASS(TfrUserDataset, TComponent);

 public:
  /// The number of records. Set it in the report's OnBeginDoc at the latest.
  PLAIN_PROPERTY(int, RangeEndCount, 1);
  /// When above 0, only so many records carry data. The rest are blank lines, which are not numbered or counted.
  PLAIN_PROPERTY(int, Ta2, 0);
  /// For handlers: what the records stand for, such as a grid.
  PLAIN_PROPERTY(Weak<TComponent>, Source);

  /// From 0. At the end it stays on the last record.
  int RecNo() const { return record_; }
  bool Eof() const { return past_end_ || RangeEndCount() <= 0; }
  bool IsBlankLine() const { return Ta2() > 0 && record_ >= Ta2(); }

  void First();
  void Next();
  /// Raises no event.
  void MoveTo(int record);

  TNotifyEvent OnFirst;
  TNotifyEvent OnNext;

 private:
  int record_ = 0;
  bool past_end_ = false;
};

}  // namespace pelmora
