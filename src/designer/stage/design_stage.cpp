/*
 * Runs the panel side of the designer. Commands go on to the linked register and do nothing
 * without one, while the queries let event handlers limit what the designer may do. The controls
 * can be written as UTF-8 form text and read back; reading suspends design mode while the old
 * controls are replaced. Notices about new and loaded components arrive as messages, which WndProc
 * turns into events. Names of components that are read are checked against both their owner and
 * the form around it.
 */
#include "designer/stage/design_stage.h"

#include <QKeyEvent>

#include "designer/stage/design_register.h"
#include "platform/core/files.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

template <class Answer>
Answer Ask(const ComponentQuery<Answer>& query, TDesignStage* stage, TControl& control, Answer answer) {
  // The handler changes the answer in place, so one that leaves it alone keeps the caller's
  // starting value, such as {saCreate, saMove} in SelectQuery.
  query(stage, &control, answer);
  return answer;
}

}  // namespace

PELMORA_PUBLISH(TRubberband) {
  PROPERTY(Color);
  PROPERTY(PenWidth);
  PROPERTY(MoveWidth);
  PROPERTY(MoveHeight);
}

PELMORA_PUBLISH(TDesignStage) {
  PART(SelfProps);
  PART(OutProps);
  PART(Rubberband);
  PROPERTY(CoverMenu);
  EVENT(OnDeleteQuery);
  EVENT(OnCoverQuery);
  EVENT(OnSelectQuery);
  EVENT(OnMoveQuery);
  EVENT(OnControlCreate);
  EVENT(OnControlLoading);
  EVENT(OnControlLoaded);
  EVENT(OnCoverDblClick);
  EVENT(OnMenuClick);
  EVENT(OnPopup);
}

TDesignStage::TDesignStage() { Widget()->setFocusPolicy(Qt::ClickFocus); }
TDesignStage::~TDesignStage() = default;

TTargetList* TDesignStage::Targets() const { return register_ ? register_->GetTargetList() : nullptr; }
TControl* TDesignStage::GetControls(int index) const { return Targets() ? Targets()->GetItems(index) : nullptr; }
// -1 tells a missing list from an empty selection, which gives 0.
int TDesignStage::TargetsCount() const { return Targets() ? Targets()->GetCount() : -1; }

void TDesignStage::UpdateControl() {
  if (Targets()) Targets()->SetPosition();
}

bool TDesignStage::GetCanCopy() const { return register_ && register_->CanCopy(); }
bool TDesignStage::GetCanPaste() const { return register_ && register_->CanPaste(); }

void TDesignStage::Copy() {
  if (register_) register_->Copy();
}

void TDesignStage::Cut() {
  if (register_) register_->Cut();
}

void TDesignStage::Paste() {
  if (register_) register_->Paste();
}

void TDesignStage::Delete() {
  if (register_) register_->Delete();
}

TCoverAccept TDesignStage::CoverQuery(TControl& control) { return Ask(OnCoverQuery, this, control, caAllAccept); }
TSelectAccept TDesignStage::SelectQuery(TControl& control) {
  return Ask(OnSelectQuery, this, control, TSelectAccept{saCreate, saMove});
}
bool TDesignStage::MoveQuery(TControl& control) { return Ask(OnMoveQuery, this, control, true); }
bool TDesignStage::DeleteQuery(TControl& control) { return Ask(OnDeleteQuery, this, control, true); }

void TDesignStage::WndProc(TMessage& message) {
  TComponent* component = message.WParam.As<TComponent>();
  // Tested before the component, because this message needs none. The other two fall through to
  // the inherited handling when WParam holds no component.
  if (message.Msg == kDesignPropertyChanged) return UpdateControl();
  if (message.Msg == kDesignControlCreated && component) return OnControlCreate(this, component);
  if (message.Msg == kDesignControlLoaded && component) return OnControlLoaded(this, component);
  Inherited::WndProc(message);
}

// Not in KeyDown: what is being designed gets none.
bool TDesignStage::WidgetEvent(QWidget& receiver, QEvent& event) {
  const auto* key = dynamic_cast<QKeyEvent*>(&event);
  const bool pressed = key && event.type() == QEvent::KeyPress;
  // Delete acts on the release of the key and the clipboard keys on the press. The press of Delete
  // itself goes on to the inherited handling.
  if (key && event.type() == QEvent::KeyRelease && key->key() == Qt::Key_Delete) {
    Delete();
  } else if (pressed && key->matches(QKeySequence::Copy)) {
    Copy();
  } else if (pressed && key->matches(QKeySequence::Cut)) {
    Cut();
  } else if (pressed && key->matches(QKeySequence::Paste)) {
    Paste();
  } else {
    return Inherited::WidgetEvent(receiver, event);
  }
  return true;
}

void TDesignStage::SaveToStream(QIODevice& stream) {
  if (stream.write(WriteComponents()) < 0) throw EFileError(stream.errorString());
}

void TDesignStage::SaveToFile(const QString& file) { WriteFile(file, WriteComponents()); }
void TDesignStage::LoadFromStream(QIODevice& stream) { ReadComponents(stream.readAll()); }
void TDesignStage::LoadFromFile(const QString& file) { ReadComponents(ReadFile(file)); }

QByteArray TDesignStage::WriteComponents() {
  // Saving therefore costs the user the current selection.
  if (register_) register_->ClearSelect();
  QString text;
  for (const TControl* control : Controls()) text += WriteComponent(*control);
  return text.toUtf8();
}

void TDesignStage::ReadComponents(const QByteArray& text) {
  // First, so that a text that is no stage at all costs no controls.
  const std::vector<FormObject> objects = ParseFormObjects(QString::fromUtf8(text));
  const bool designing = register_ && register_->Designing();
  // Must come before the controls are freed: it takes the agents off them and releases the
  // selection, the handles and the property tables.
  if (designing) register_->SetDesigning(false);
  // Runs on an exception as well, so a failed read does not leave design mode off. Switching on
  // again walks the stage anew and so gives the loaded controls their agents. Guarded keeps an
  // error from escaping while the scope is being left.
  const ScopeExit resume([&] {
    if (designing) Guarded([this] { register_->SetDesigning(true); });
  });

  while (ControlCount() > 0) Controls().back()->Free();
  const auto check_name = [this](TComponent& component, QString& name) {
    // The name is settled first, so an OnControlLoading handler already finds the free one in
    // `name`'s place. The loaded message is only posted, and waits for the event loop to run again
    // after the read.
    DesignCheckName(*Owner(), component, name);
    OnControlLoading(this, &component);
    Post(kDesignControlLoaded, &component);
  };
  ReadNewComponents(*this, objects, {.owner = Owner(), .on_name = check_name, .on_error = [](const QString&) {}});
}

namespace {

/// A control made in a container of a form must not share a name with one of the form's own: the one would be
/// taken for the other, in the designer and in the layout file alike.
bool NameTaken(const TComponent& root, const QString& name) {
  return root.FindComponent(name) || RootOf(root).FindComponent(name);
}

}  // namespace

QString FirstFreeName(const TComponent& root, const TComponent& component) {
  // Counts from 1 on each call, so gaps are filled: with Label1 and Label3 taken, a TLabel becomes
  // Label2.
  for (int number = 1;; ++number) {
    const QString name = component.ClassName().mid(1) + QString::number(number);
    if (!NameTaken(root, name)) return name;
  }
}

void DesignCheckName(const TComponent& root, const TComponent& component, QString& name) {
  // A name that is still free is kept as it was read.
  if (NameTaken(root, name)) name = FirstFreeName(root, component);
}

}  // namespace pelmora
