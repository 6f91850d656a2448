// The place in the frame where child forms are shown, each as a tab that the user can close.
#pragma once

#include "platform/ui/pages.h"

namespace pelmora {

/// The application uses the one that a form made last. Ordinary pages, such as a start page, may stand before the
/// forms.
class TWindowTabs : public TPageControl {
  PELMORA_CLASS(TWindowTabs, TPageControl);

 public:
  TWindowTabs();

  /// The form whose tab is selected; null on an ordinary page.
  TForm* ActiveForm() const;

 protected:
  void AfterConstruction() override;
  void UpdateTabs() override;
  void ActivePageChanged() override;
  void Paint(QPainter& painter) override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;

 private:
  friend class TForm;

  void Attach(TForm& form);
  void Detach(TForm& form);
  /// False when the form is not shown here.
  bool Select(TForm& form);
  void UpdateCaption(const TForm& form);
  TTabSheet* PageOf(const TForm& form) const;
  void CloseTab(int index);

  /// The pages in the order of their last use, so that closing one returns to where the user came from.
  std::vector<Weak<TTabSheet>> history_;
  Weak<TForm> activated_;
};

}  // namespace pelmora
