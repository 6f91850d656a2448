// The list that drops down from a header's filter button.
#pragma once

#include <QStringList>
#include <functional>

#include "controls/popups/popup_window.h"

namespace pelmora {

class TkvInplaceGrid;

class HeaderFilterList {
 public:
  /// `choose` gets the column and the chosen text, which is empty for "(all)". `grid` gets KVDropUp.
  HeaderFilterList(TWinControl& grid, std::function<void(int col, const QString& text)> choose);

  /// `place` is on the screen.
  void Open(int col, const QStringList& texts, const QString& chosen, QPoint place, int width);
  void Close();
  /// -1 while it is closed.
  int Col() const { return popup_->Visible() ? col_ : -1; }

 private:
  void FilterItemMove(int y);
  void FilterItemClick();

  std::function<void(int, const QString&)> choose_;
  Owned<TkvCustomPopupWindow> popup_;
  TkvInplaceGrid* list_;
  int col_ = -1;
};

}  // namespace pelmora
