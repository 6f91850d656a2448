// Pictures of one size that controls refer to by index.
#pragma once

#include <QIcon>
#include <vector>

#include "platform/core/string_list.h"
#include "platform/ui/component.h"

class QPainter;

namespace pelmora {

class TImageList : public TComponent {
  PELMORA_CLASS(TImageList, TComponent);

 public:
  PLAIN_PROPERTY(int, Width, 16);
  PLAIN_PROPERTY(int, Height, 16);
  QSize Size() const { return {Width(), Height()}; }
  /// The first images, by their names in the icon theme: `Names.Strings = ('folder' 'document-new')`.
  TStringList& Names() { return names_; }

  int Count() const;
  /// Adds an image after the named ones and answers its index.
  int Add(const QIcon& icon);
  void Clear();
  /// A null icon for an index out of range.
  QIcon Icon(int index) const;
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;

 private:
  TStringList names_;
  std::vector<QIcon> added_;
};

/// The icon of that name in the theme, or else the image of the list; either may be missing.
QIcon ChooseIcon(const QString& icon_name, const TImageList* images, int index);

}  // namespace pelmora
