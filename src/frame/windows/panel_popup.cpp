/*
 * Lends a panel to a window of its own: Borrow notes the panel's place and moves it over, and
 * Destruct moves it back, so in both modes it is the freeing of the popup that returns the panel.
 */
#include "frame/windows/panel_popup.h"

#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kLowestTop = 30;

}  // namespace

int ShowPanelInPopup(TControl& panel, TWinControl* home_parent, const QString& caption, TWinControl* focus,
                     PopupMode mode) {
  Owned<TfrmPopForm> popup = CreateOwned<TfrmPopForm>();
  popup->SetCaption(caption);
  popup->Borrow(panel, home_parent);
  if (focus && focus->CanFocus()) popup->SetActiveControl(focus);
  popup->SetLeft((ScreenSize().width() - popup->Width()) / 2);
  // Centred, but never lower than 30: on a screen 1080 high, a popup of 400 would centre at 340
  // and gets 30, while one of 1040 gets 20.
  popup->SetTop(std::min((ScreenSize().height() - popup->Height()) / 2, kLowestTop));
  if (mode == PopupMode::kModal) return popup->ShowModal();

  popup->SetFormStyle(fsStayOnTop);
  popup->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  popup->Show();
  // The application takes over ownership only after Show, so an exception there still frees the
  // popup.
  Application().InsertComponent(popup.release());
  return mrNone;
}

PELMORA_PUBLISH(TfrmPopForm) {
  DEFINITION("panel_popup");
  HANDLER(FormShow);
  HANDLER(Action1Execute);
}

void TfrmPopForm::Borrow(TControl& panel, TWinControl* home_parent) {
  panel_ = &panel;
  home_parent_ = home_parent;
  home_bounds_ = panel.BoundsRect();
  home_align_ = panel.Align();
  home_visible_ = panel.Visible();

  panel.SetAlign(alNone);
  SetSize(home_bounds_.width(), home_bounds_.height());
  panel.SetParent(this);
  panel.SetBoundsRect({QPoint(), home_bounds_.size()});
  panel.Show();
}

void TfrmPopForm::FormShow() {
  if (ControlCount() > 0) Controls().front()->SetAlign(alClient);
}

void TfrmPopForm::Destruct() {
  // Comes before the inherited part, which frees the controls still inside the window. The
  // alignment is restored last, because it would override the bounds.
  if (panel_) {
    panel_->SetAlign(alNone);
    panel_->SetVisible(home_visible_);
    panel_->SetParent(home_parent_);
    panel_->SetBoundsRect(home_bounds_);
    panel_->SetAlign(home_align_);
  }
  Inherited::Destruct();
}

}  // namespace pelmora
