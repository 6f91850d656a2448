// The plain combo box.
#pragma once

#include "platform/core/string_list.h"
#include "platform/ui/control.h"

class QComboBox;

namespace pelmora {

PELMORA_ENUM(TDropDownStyle, csDropDown, csDropDownList);

/// OnChange is raised for the user's typing and choice, and OnClick before it for a choice; neither for changes from
/// code.
class TComboBox : public TWinControl {
  PELMORA_CLASS(TComboBox, TWinControl);

 public:
  TComboBox();

  TStringList& Items() { return items_; }
  /// The item that the text is; -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  QString Text() const;
  /// A csDropDownList takes only the text of an item, and is empty otherwise.
  void SetText(const QString& text);
  void Clear();
  /// Does what the user's choice of that item does.
  void Choose(int index);

  NOTIFYING_PROPERTY(TDropDownStyle, Style, ApplyOptions, csDropDown);
  NOTIFYING_PROPERTY(int, DropDownCount, ApplyOptions, 12);
  NOTIFYING_PROPERTY(bool, Sorted, ItemsChanged, false);

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;

  void DoEnter() override;
  bool DoMouseWheel(TShiftState shift, int delta, QPoint position) override;

 protected:
  bool InsertTyped(QChar character) override;
  void DefaultKeyDown(int& key, TShiftState shift) override;

 private:
  QComboBox* Box() const;
  void ApplyOptions();
  void ItemsChanged();

  TStringList items_;
};

}  // namespace pelmora
