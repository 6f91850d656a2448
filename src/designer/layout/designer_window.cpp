/*
 * Lends a container's live controls to a design stage and gives them back: FormShow moves them
 * over and starts the record of changes, FormClose ends the record and returns them. In between,
 * selecting on the stage or in the name list decides what the property grid edits. Edits from the
 * grid and the nudge buttons pass through PropListChange, while a control that changed itself
 * reports by kDesignModified. FormClose also runs on destruction, where on_stage_ makes a second
 * call do nothing.
 */
#include "designer/layout/designer_window.h"

#include "designer/design_messages.h"
#include "designer/layout/layout_changes.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_support.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

/// A form loads and saves only the controls of Tag 0, so a new one touches no data until it is set up.
constexpr int kNewControlTag = 167;
constexpr QSize kNewControlSize(20, 30);

// Each button moves or resizes the current control by one pixel: SpeedButton5 turns 20 by 30 into
// 20 by 29. The names must exist in the window's definition, since Construct uses what it finds
// without a test.
constexpr struct {
  const char* button;
  QPoint shift;
  QSize growth;
} kNudges[] = {{"SpeedButton4", {-1, 0}, {0, 0}}, {"SpeedButton3", {1, 0}, {0, 0}}, {"SpeedButton1", {0, -1}, {0, 0}},
               {"SpeedButton2", {0, 1}, {0, 0}},  {"SpeedButton7", {0, 0}, {0, 1}}, {"SpeedButton6", {0, 0}, {1, 0}},
               {"SpeedButton5", {0, 0}, {0, -1}}, {"SpeedButton8", {0, 0}, {-1, 0}}};

}  // namespace

PELMORA_PUBLISH(TfrmDesigner) {
  DEFINITION("designer_window");
  HANDLER(FormShow);
  HANDLER(FormClose);
  HANDLER(DesignSelect1ChangeSelected);
  HANDLER(DesignSelect1Positioned);
  HANDLER(DesignStage1ControlCreate);
  HANDLER(DesignStage1DeleteQuery);
  HANDLER(DesignStage1MoveQuery);
  HANDLER(cbxDJChange);
  HANDLER(TabControl1900Change);
  HANDLER(PropListChange);
}

TfrmDesigner::TfrmDesigner(TWinControl& container)
    : container_(container), root_(RootOf(container)), changes_(LayoutChanges::Of(container)) {}

void TfrmDesigner::Construct() {
  Inherited::Construct();
  QStringList names;
  for (const TComponent* component : root_.Components())
    if (!component->Name().isEmpty()) names << component->Name();
  names.sort(Qt::CaseInsensitive);
  cbxDJ->Items().Assign(names);
  PropList->OnGetRoot = [this] { return &root_; };
  PropList->OnChanging = std::bind_front(&TfrmDesigner::CheckRenaming, this);
  for (const auto& nudge : kNudges)
    FindComponent<TControl>(nudge.button)->OnClick = [this, nudge](TObject*) { Nudge(nudge.shift, nudge.growth); };
}

void TfrmDesigner::FitStage() { DesignStage1->SetBounds(1, 1, container_.Width(), container_.ClientHeight()); }

void TfrmDesigner::FormShow() {
  if (const TForm* form = container_.ParentForm()) focused_before_ = form->ActiveControl();
  FitStage();
  DesignStage1->SetDesignedControl(&container_);
  // Set before the move, so that FormClose gives the controls back even if the move stops halfway.
  on_stage_ = true;
  MoveControls(container_, *DesignStage1);
  DesignRegister1->SetDesigning(true);
  // Noted only after the move, so that what the change of parent alters, such as the tab order, is
  // not taken for the user's doing.
  changes_.BeginDesign();
  // A container that is a form is not among the names, and its size may be wanted.
  if (&container_ == &root_) PropList->SetCurObj(&root_);
}

void TfrmDesigner::FormClose() {
  if (!std::exchange(on_stage_, false)) return;
  PropList->SetCurObj(nullptr);
  DesignRegister1->SetDesigning(false);
  // Must come before the move back: EndDesign asks the stage which controls it holds, and measures
  // anchored ones against the parent they have there.
  Guarded([this] { changes_.EndDesign(*DesignStage1); });
  MoveControls(*DesignStage1, container_);
  if (focused_before_) focused_before_->SetFocus();
}

void TfrmDesigner::DesignSelect1ChangeSelected(TObject*, const TSelectedComponents& targets,
                                               TSelectOperation operation) {
  if (operation != opAdd || targets.Count() == 0) return;
  PropList->SetCurObj(targets.GetComponents(0));
  cbxDJ->SetItemIndex(cbxDJ->Items().IndexOf(targets.GetComponents(0)->Name()));
}

void TfrmDesigner::DesignSelect1Positioned() { PropList->Synchronize(); }

void TfrmDesigner::DesignStage1ControlCreate(TObject*, TComponent* component) {
  // Set before NoteCreated, which copies the state into the recorded changes and so carries the
  // Tag into the layout file.
  component->SetTag(kNewControlTag);
  if (auto* control = dynamic_cast<TControl*>(component))
    control->SetSize(kNewControlSize.width(), kNewControlSize.height());
  changes_.NoteCreated(*component);
  DesignStage1->UpdateControl();
}

/// The form's code uses the controls of its own definition, so those are only hidden.
void TfrmDesigner::DesignStage1DeleteQuery(TObject*, TComponent* component, bool& can_delete) {
  can_delete = changes_.IsAdded(*component);
  if (!can_delete) static_cast<TControl*>(component)->Hide();
}

void TfrmDesigner::DesignStage1MoveQuery(TObject*, TComponent* component, bool& can_move) {
  // An aligned control gets its place from its parent, so a drag would not last.
  can_move = static_cast<TControl*>(component)->Align() == alNone;
}

void TfrmDesigner::CheckRenaming(const EditedProperty& property, const QString& name) {
  // The edited object may be a part such as a font, whose "Name" is not a component's name; the
  // cast lets that pass.
  auto* component = dynamic_cast<TComponent*>(&property.object);
  if (!component || property.info.name != "Name") return;
  if (!changes_.IsAdded(*component)) throw Exception("窗体自带的组件不能改名");
  // The form's code and the layout file know each control by its name alone.
  for (const TComponent* owner : {static_cast<TComponent*>(&container_), &root_})
    if (const TComponent* twin = owner->FindComponent(name); twin && twin != component)
      throw Exception("已有名为" + name + "的组件");
}

void TfrmDesigner::cbxDJChange() { PropList->SetCurObj(root_.FindComponent(cbxDJ->Text())); }

void TfrmDesigner::TabControl1900Change() {
  // Switching the filter rebuilds the rows, so typed text is set while its row still exists.
  PropList->Commit();
  PropList->SetFilter(TabControl1900->TabIndex() == 0 ? pfProperties : pfEvents);
}

void TfrmDesigner::PropListChange() {
  if (auto* component = dynamic_cast<TComponent*>(PropList->CurObj())) {
    // The layout file finds components by name, so an edited one cannot stay nameless.
    if (component->Name().isEmpty()) component->SetName(FirstFreeName(container_, *component));
    changes_.NoteEdited(*component);
  }
  FitStage();
  DesignStage1->UpdateControl();
}

void TfrmDesigner::WndProc(TMessage& message) {
  if (message.Msg != kDesignModified) return Inherited::WndProc(message);
  if (auto* component = message.WParam.As<TComponent>(); component && !component->Name().isEmpty())
    changes_.NoteEdited(*component);
  PropList->Synchronize();
  DesignStage1->UpdateControl();
}

void TfrmDesigner::Nudge(QPoint shift, QSize growth) {
  PropList->Commit();
  auto* control = dynamic_cast<TControl*>(PropList->CurObj());
  if (!control) return;
  control->SetBoundsRect({control->BoundsRect().topLeft() + shift, control->BoundsRect().size() + growth});
  // Bounds set from here bypass the grid, so its change handler is called directly.
  PropListChange();
  PropList->Synchronize();
}

void MoveControls(TWinControl& from, TWinControl& to) {
  // The order is taken down before the move, since a control gets a new TabOrder with its new
  // parent. It is dealt out again below, from 0 upwards.
  std::vector<TWinControl*> tab_order = ChildrenOf<TWinControl>(from);
  std::ranges::sort(tab_order, {}, &TWinControl::TabOrder);
  // Keeps both sides from laying out their children again for each control that moves.
  from.DisableAlign();
  to.DisableAlign();
  while (from.ControlCount() > 0) from.Controls().front()->SetParent(&to);
  for (int turn = 0; TWinControl * control : tab_order) control->SetTabOrder(turn++);
  to.EnableAlign();
  from.EnableAlign();
}

}  // namespace pelmora
