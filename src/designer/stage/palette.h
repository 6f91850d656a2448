// The buttons from which the kind of a new control is chosen. Each names a template, a control that lies out of sight
// on the same form and of which the register makes copies. The arrow stands for no template.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/panel.h"

namespace pelmora {

class TArrowButton;

/// The palette as the register sees it.
class TCustomCmpPlt : public TPanel {
  PELMORA_CLASS(TCustomCmpPlt, TPanel);

 public:
  virtual void SetDesigning(bool designing) = 0;
  virtual TComponent* GetTemplate() const = 0;
  virtual void SetTemplate(TComponent* component) = 0;
  virtual void SetArrowButton(TArrowButton* button) = 0;
  /// Puts the arrow down.
  virtual void EndCreating() = 0;
};

class TArrowButton : public TSpeedButton {
  PELMORA_CLASS(TArrowButton, TSpeedButton);

 public:
  TArrowButton() { SetEnabled(false); }

  /// Null is ignored.
  void SetDesignPanel(TCustomCmpPlt* palette);
  void Click() override;

 private:
  Weak<TCustomCmpPlt> palette_;
};

/// It belongs to the palette that is its parent.
class TDesignButton : public TSpeedButton {
  PELMORA_CLASS(TDesignButton, TSpeedButton);

 public:
  TDesignButton() { SetEnabled(false); }

  /// The name of its template among the components of the palette's owner.
  PLAIN_PROPERTY(QString, GeneName);
  TComponent* Template() const;
  void Click() override;

 protected:
  void BeforeDestruction() override;
};

/// Its buttons work only in design mode. While the palette is itself being designed, a control that is dropped on it
/// becomes a template and gets a button.
class TDesignPanel : public TCustomCmpPlt {
  PELMORA_CLASS(TDesignPanel, TCustomCmpPlt);

 public:
  // For the buttons that it makes itself.
  PLAIN_PROPERTY(int, BtnWidth, 90);
  PLAIN_PROPERTY(int, BtnHeight, 50);
  PLAIN_PROPERTY(bool, BtnCaption, true);

  void SetDesigning(bool designing) override;
  TComponent* GetTemplate() const override { return template_; }
  void SetTemplate(TComponent* component) override { template_ = component == arrow_ ? nullptr : component; }
  void SetArrowButton(TArrowButton* button) override;
  void EndCreating() override;

  void WndProc(TMessage& message) override;

 protected:
  void ControlsChanged() override;

 private:
  void TakeAsTemplate(TControl& control);
  TPanel& Deposit();
  void LineUp(TSpeedButton& button);

  Weak<TArrowButton> arrow_;
  Weak<TComponent> template_;
};

}  // namespace pelmora
