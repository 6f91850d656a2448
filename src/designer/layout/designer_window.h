// The window in which the administrator rearranges a container of a live form. The container's own controls stand on
// its stage until it closes.
#pragma once

#include "designer/inspector/property_list.h"
#include "designer/stage/partners.h"
#include "platform/ui/form.h"

namespace pelmora {

class LayoutChanges;
class TTabControl;

class TfrmDesigner : public TForm {
  PELMORA_CLASS(TfrmDesigner, TForm);

 public:
  explicit TfrmDesigner(TWinControl& container);

  COMPONENT(TDesignStage, DesignStage1);
  COMPONENT(TDesignRegister, DesignRegister1);
  COMPONENT(TZPropList, PropList);
  COMPONENT(TComboBox, cbxDJ);
  COMPONENT(TTabControl, TabControl1900);

 protected:
  void Construct() override;
  void Destruct() override { FormClose(); }
  /// A control that has changed itself on the stage, such as a state machine whose connector was dragged.
  void WndProc(TMessage& message) override;

 private:
  void FormShow();
  void FormClose();
  void FitStage();
  void DesignSelect1ChangeSelected(TObject* sender, const TSelectedComponents& targets, TSelectOperation operation);
  void DesignSelect1Positioned();
  void DesignStage1ControlCreate(TObject* sender, TComponent* component);
  void DesignStage1DeleteQuery(TObject* sender, TComponent* component, bool& can_delete);
  void DesignStage1MoveQuery(TObject* sender, TComponent* component, bool& can_move);
  void cbxDJChange();
  void TabControl1900Change();
  void PropListChange();
  void CheckRenaming(const EditedProperty& property, const QString& name);
  void Nudge(QPoint shift, QSize growth);

  TWinControl& container_;
  TComponent& root_;
  LayoutChanges& changes_;
  Weak<TWinControl> focused_before_;
  bool on_stage_ = false;
};

/// Each control keeps its place and its turn in the tab order.
void MoveControls(TWinControl& from, TWinControl& to);

}  // namespace pelmora
