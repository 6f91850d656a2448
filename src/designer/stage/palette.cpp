#include "designer/stage/palette.h"

#include "designer/stage/design_stage.h"
#include "platform/core/text.h"
#include "platform/ui/list_support.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kControlDropped = 1594;
constexpr int kPaletteGroup = 2301;
constexpr int kMargin = 8;
constexpr int kTemplateSize = 50;
constexpr char kDepositName[] = "DesignDpstPanel";

bool IsPaletteButton(const TControl& control) {
  return control.InheritsFrom(TDesignButton::Class()) || control.InheritsFrom(TArrowButton::Class());
}

}  // namespace

PELMORA_PUBLISH(TCustomCmpPlt) {}
PELMORA_PUBLISH(TArrowButton) {}
PELMORA_PUBLISH(TDesignButton) { PROPERTY(GeneName); }

PELMORA_PUBLISH(TDesignPanel) {
  PROPERTY(BtnWidth);
  PROPERTY(BtnHeight);
  PROPERTY(BtnCaption);
}

void TArrowButton::SetDesignPanel(TCustomCmpPlt* palette) {
  if (palette) palette_ = palette;
}

void TArrowButton::Click() {
  Inherited::Click();
  if (Down() && palette_) palette_->SetTemplate(this);
}

TComponent* TDesignButton::Template() const {
  return Parent() && Parent()->Owner() ? Parent()->Owner()->FindComponent(GeneName()) : nullptr;
}

void TDesignButton::Click() {
  Inherited::Click();
  auto* palette = dynamic_cast<TCustomCmpPlt*>(Parent());
  if (!Down() || !palette) return;
  palette->SetTemplate(Template());
  if (!Template()) palette->EndCreating();
}

void TDesignButton::BeforeDestruction() {
  if (IsDesigning() && Template()) Template()->Free();
}

void TDesignPanel::SetDesigning(bool designing) {
  if (designing) EndCreating();
  if (arrow_) arrow_->SetEnabled(designing);
  for (TDesignButton* button : ChildrenOf<TDesignButton>(*this)) button->SetEnabled(designing);
}

void TDesignPanel::SetArrowButton(TArrowButton* button) {
  if (button) arrow_ = button;
}

void TDesignPanel::EndCreating() {
  if (arrow_) arrow_->SetDown(true);
}

void TDesignPanel::ControlsChanged() {
  if (!IsDesigning() || IsLoading() || !Owner()) return;
  for (TControl* control : Controls())
    if (!IsPaletteButton(*control)) Post(kControlDropped, control);
}

void TDesignPanel::WndProc(TMessage& message) {
  if (message.Msg != kControlDropped) return Inherited::WndProc(message);
  if (auto* control = message.WParam.As<TControl>(); control && control->Parent() == this) TakeAsTemplate(*control);
}

void TDesignPanel::TakeAsTemplate(TControl& control) {
  control.SetParent(&Deposit());
  control.SetBounds(0, 0, kTemplateSize, kTemplateSize);
  QString name = "Dpst_" + control.ClassName();
  while (Owner()->FindComponent(name)) name += 'X';
  control.SetName(name);

  if (ChildrenOf<TArrowButton>(*this).empty()) {
    arrow_ = Create<TArrowButton>(Owner());
    arrow_->SetIconName("edit-select");
    LineUp(*arrow_);
  }
  auto* button = Create<TDesignButton>(Owner());
  button->SetGeneName(name);
  button->SetIconName("insert-button");
  button->SetLayout(blGlyphTop);
  if (BtnCaption()) button->SetCaption(UpperCase(control.ClassName().mid(1)));
  LineUp(*button);
}

TPanel& TDesignPanel::Deposit() {
  if (auto* deposit = Owner()->FindComponent<TPanel>(kDepositName)) return *deposit;
  auto* deposit = Create<TPanel>(Owner());
  deposit->SetName(kDepositName);
  deposit->SetBounds(-2 * kTemplateSize, -2 * kTemplateSize, kTemplateSize, kTemplateSize);
  deposit->SetParent(Parent());
  return *deposit;
}

void TDesignPanel::LineUp(TSpeedButton& button) {
  if (Width() < BtnWidth()) SetWidth(BtnWidth() + 3 * kMargin);
  const int columns = std::max(Width() / std::max(BtnWidth(), 1), 1);
  const int place = int(std::ranges::count_if(Controls(), [](TControl* each) { return IsPaletteButton(*each); }));
  button.SetName(FirstFreeName(*Owner(), button));
  button.SetGroupIndex(kPaletteGroup);
  button.SetBounds(kMargin + BtnWidth() * (place % columns), kMargin + BtnHeight() * (place / columns), BtnWidth(),
                   BtnHeight());
  button.SetParent(this);
}

}  // namespace pelmora
