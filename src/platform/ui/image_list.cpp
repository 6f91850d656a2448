/*
 * Gives theme names and added icons one common index, names first, and draws an image by that
 * index.
 */
#include "platform/ui/image_list.h"

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TImageList) {
  PROPERTY(Width);
  PROPERTY(Height);
  PART(Names);
}

int TImageList::Count() const { return names_.Count() + int(added_.size()); }

int TImageList::Add(const QIcon& icon) {
  added_.push_back(icon);
  return Count() - 1;
}

void TImageList::Clear() {
  names_.Clear();
  added_.clear();
}

QIcon TImageList::Icon(int index) const {
  if (index < 0 || index >= Count()) return {};
  // With two names and one added icon, index 2 is added_[0]. Adding a name later therefore shifts
  // the indexes that Add() has answered.
  return index < names_.Count() ? ThemeIcon(names_[index]) : added_[index - names_.Count()];
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  // An index out of range gives a null icon, which paints nothing.
  Icon(index).paint(&painter, QRect({x, y}, Size()), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

QIcon ChooseIcon(const QString& icon_name, const TImageList* images, int index) {
  return icon_name.isEmpty() && images ? images->Icon(index) : ThemeIcon(icon_name);
}

}  // namespace pelmora
