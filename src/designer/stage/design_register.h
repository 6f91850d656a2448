// The controller of design mode. The agents hand it the mouse, and it selects, moves and makes controls on its stage.
//
// In every gesture `sender` is the windowed control under the mouse, `target` that or a label on it, and the point
// counts from the sender.
#pragma once

#include "designer/inspector/property_tables.h"
#include "designer/stage/agents.h"
#include "designer/stage/design_stage.h"
#include "designer/stage/handles.h"
#include "designer/stage/palette.h"

namespace pelmora {

class TDesignPartner;
struct FormObject;

/// The clipboard format of copied controls: the length in four bytes, low byte first, and then their form text.
inline constexpr char kControlsFormat[] = "Pelmora_Controls";

class TDesignRegister : public TComponent {
  PELMORA_CLASS(TDesignRegister, TComponent);

 public:
  TDesignStage* DesignStage() const { return stage_; }
  /// Takes the pen and the grid from the stage's Rubberband as it is now.
  void SetDesignStage(TDesignStage* stage);
  PLAIN_PROPERTY(Weak<TCustomCmpPlt>, DesignPanel);
  PLAIN_PROPERTY(Weak<TCustomInspector>, DesignInspector);
  PLAIN_PROPERTY(Weak<TArrowButton>, ArrowButton);

  bool Designing() const { return designing_; }
  void SetDesigning(bool designing);
  void AddPartners(TDesignPartner& partner);
  void RemovePartners(TDesignPartner& partner);
  /// Links the receiver to every selection list that is made from now on.
  void AddNotifies(TReceiveTargets& receiver) {
    std::erase_if(notifies_, [](const Weak<TReceiveTargets>& each) { return !each; });
    notifies_.emplace_back(&receiver);
  }

  /// Null until the first gesture of a design run.
  TTargetList* GetTargetList() const { return targets_.get(); }
  /// The same, made if there is none yet.
  TTargetList& Targets();
  bool SameParent() const;
  bool CheckCanSelect(TControl& control) const;
  void ClearSelect();
  void SelectByInspect(TControl& control) { Targets().Replace({&control}); }
  QPoint Cutting(QPoint point) const { return SnapToGrid(point, grid_); }

  virtual void MouseDown(TWinControl& sender, TControl& target, QPoint point, TShiftState shift);
  virtual void MoseMove(TWinControl& sender, QPoint point, TShiftState shift);
  virtual void MoseUp(TWinControl& sender, QPoint point, TShiftState shift);
  void DbClick(TControl& target) { stage_->OnCoverDblClick(stage_, &target); }
  void CallPopupMenu(TWinControl& sender, TControl& target, QPoint point);
  /// The outline of the drag that is under way, or null.
  const TMultiShape* Outline() const { return outline_.get(); }

  bool CanCopy() const;
  bool CanPaste() const;
  void Copy();
  void Cut();
  void Paste();
  void Delete();

 protected:
  virtual std::unique_ptr<TMultiHandler> CreateHandler() { return std::make_unique<TMultiHandler>(); }
  virtual std::unique_ptr<TMultiShape> CreateCopyShape() { return std::make_unique<TMultiShape>(); }
  virtual std::unique_ptr<TMultiShape> CreateMoveShape() { return std::make_unique<TMultiShape>(); }

  virtual void MouseDownMove(TWinControl& sender, TControl& target, QPoint point, TShiftState shift);
  virtual void MouseMoveMove(TWinControl& sender, QPoint point, TShiftState shift);
  virtual void MouseUpMove(TWinControl& sender, QPoint point, TShiftState shift);
  virtual void RButtonDown(TControl& target);
  /// A handle of the control was let go.
  virtual void Resized(TControl& control, const QRect& old_bounds);

  /// The palette's choice; null while the arrow is down.
  TComponent* Template() const { return DesignPanel() ? DesignPanel()->GetTemplate() : nullptr; }
  /// Starts to draw a rectangle, in the sender if it holds controls and else in its parent.
  void BeginRectangle(std::unique_ptr<TMultiShape> outline, TWinControl& sender, QPoint point);
  /// A point of the sender as the drag counts it: inside the container, and in its coordinates.
  QPoint InContainer(const TWinControl& sender, QPoint point, bool snapped) const;
  void StretchRectangle(QPoint corner);
  /// Takes the outline away and answers what it spans up to `corner`.
  QRect EndRectangle(QPoint corner);
  void DropOutline() { outline_.reset(); }
  TWinControl* Container() const { return container_; }

  void BeforeDestruction() override { SetDesigning(false); }
  void ComponentRemoved(TComponent* component) override;

 private:
  void StartDesigning();
  void StopDesigning();
  /// Gives the control, and all in it, an agent, as far as the stage's OnCoverQuery allows.
  void SetSubClass(TControl& control);
  void CreateList();

  void SelectUnlessSelected(TControl& target);
  QPoint Dragged(const TWinControl& sender, QPoint point) const;
  void MouseDownCreate(TWinControl& sender, TControl& target, QPoint point);
  void MouseMoveCreate(TWinControl& sender, QPoint point);
  void MouseUpCreate(TWinControl& sender, QPoint point);
  TControl* CopyPaste(const TComponent& original, TWinControl& parent);
  void GiveName(TComponent& component) const;

  TWinControl* PasteZero() const { return stage_; }
  /// Hands each outermost component to `made`, and only then raises the first error.
  void ReadControls(const std::vector<FormObject>& objects, TWinControl& parent,
                    const std::function<void(TControl&)>& made);
  void ComponentsProcClipbrd(TControl& control);

  void CreateContextMenu();
  void DestroyContextMenu();
  void MenuMethod(const QString& property, QString value);

  Weak<TDesignStage> stage_;
  bool designing_ = false;
  OutlinePen pen_;
  QSize grid_{0, 0};
  std::vector<Weak<TDesignPartner>> partners_;
  std::vector<Weak<TReceiveTargets>> notifies_;
  std::vector<std::unique_ptr<TDesignCtrl>> agents_;

  std::unique_ptr<TTargetList> targets_;
  std::unique_ptr<TMultiHandler> handler_;
  std::unique_ptr<TMultiProps> props_;

  std::unique_ptr<TMultiShape> outline_;
  Weak<TWinControl> container_;
  QPoint press_;

  Owned<TPopupMenu> context_menu_;
  int cover_item_count_ = 0;
};

}  // namespace pelmora
