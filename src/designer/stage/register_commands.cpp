// The clipboard, deletion and the context menu.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include "designer/stage/design_register.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

constexpr int kLengthSize = sizeof(quint32);

void PutOnClipboard(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QByteArray block(kLengthSize, '\0');
  qToLittleEndian(quint32(bytes.size()), block.data());
  auto data = std::make_unique<QMimeData>();
  data->setData(kControlsFormat, block + bytes);
  QGuiApplication::clipboard()->setMimeData(data.release());
}

bool ClipboardHoldsControls() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasFormat(kControlsFormat);
}

/// Any program may have put them there.
std::vector<FormObject> ClipboardControls() {
  const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(kControlsFormat);
  const qsizetype length = block.size() < kLengthSize ? 0 : qFromLittleEndian<quint32>(block.data());
  if (length > block.size() - kLengthSize) throw Exception("剪贴板中的控件数据不完整");
  return ParseFormObjects(QString::fromUtf8(block.mid(kLengthSize, length)));
}

int PulledInside(int start, int length, int room) { return std::max(start > room ? room - length : start, 0); }

}  // namespace

bool TDesignRegister::CanCopy() const {
  return targets_ && targets_->GetCount() > 0 && SameParent() && targets_->IndexOf(stage_) < 0;
}

void TDesignRegister::Copy() {
  if (!CanCopy()) return;
  QString text;
  for (const TControl* control : targets_->Items()) text += WriteComponent(*control, {.skip = {"TabOrder"}});
  PutOnClipboard(text);
}

void TDesignRegister::Cut() {
  if (!CanCopy()) return;
  Copy();
  Delete();
}

bool TDesignRegister::CanPaste() const {
  if (!targets_ || !stage_ || targets_->GetCount() > 1) return false;
  const auto* selected = dynamic_cast<TWinControl*>(targets_->GetItems(0));
  return (targets_->GetCount() == 0 || (selected && selected->AcceptsControls())) && ClipboardHoldsControls();
}

void TDesignRegister::Paste() {
  if (!CanPaste()) return;
  const std::vector<FormObject> objects = ClipboardControls();
  TWinControl& parent = targets_->GetCount() == 0 ? *PasteZero() : static_cast<TWinControl&>(*targets_->GetItems(0));
  targets_->Clear();
  ReadControls(objects, parent, std::bind_front(&TDesignRegister::ComponentsProcClipbrd, this));
  targets_->SetPosition();
}

void TDesignRegister::ReadControls(const std::vector<FormObject>& objects, TWinControl& parent,
                                   const std::function<void(TControl&)>& made) {
  TComponent& owner = *stage_->GetDesignedControl();
  const auto check_name = [&](TComponent& component, QString& name) {
    DesignCheckName(owner, component, name);
    stage_->Post(kDesignControlCreated, &component);
  };
  QStringList errors;
  const ReadOptions options{
      .root = &RootOf(owner), .owner = &owner, .on_name = check_name, .on_error = [&](const QString& error) {
        errors << error;
      }};
  for (TComponent* component : ReadNewComponents(parent, objects, options))
    if (auto* control = dynamic_cast<TControl*>(component); control && control->Parent() == &parent) made(*control);
  if (!errors.isEmpty()) throw EReadError(errors.first());
}

void TDesignRegister::ComponentsProcClipbrd(TControl& control) {
  SetSubClass(control);
  control.SetLeft(PulledInside(control.Left(), control.Width(), control.Parent()->Width()));
  control.SetTop(PulledInside(control.Top(), control.Height(), control.Parent()->Height()));
  targets_->Add(&control);
}

void TDesignRegister::Delete() {
  if (!targets_ || !stage_) return;
  // Weak, since a container takes what is in it along.
  std::vector<Weak<TControl>> doomed(targets_->Items().rbegin(), targets_->Items().rend());
  targets_->Clear();
  std::erase_if(doomed,
                [this](TControl* control) { return !control || control == stage_ || !stage_->DeleteQuery(*control); });
  for (const Weak<TControl>& control : doomed)
    if (control) control->Free();
  targets_->SetPosition();
}

void TDesignRegister::CreateContextMenu() {
  TPopupMenu* cover = stage_->CoverMenu();
  if (!cover && stage_->SelfProps().IsEmpty()) return;
  context_menu_ = CreateOwned<TPopupMenu>();
  cover_item_count_ = cover ? cover->Items()->Count() : 0;
  if (!cover) return;
  context_menu_->OnPopup.CopyFrom(cover->OnPopup);
  while (cover->Items()->Count() > 0) context_menu_->Items()->Add(cover->Items()->Item(0));
}

void TDesignRegister::DestroyContextMenu() {
  if (!context_menu_) return;
  TMenuItem& items = *context_menu_->Items();
  TPopupMenu* cover = stage_ ? stage_->CoverMenu() : nullptr;
  for (int left = std::min(cover_item_count_, items.Count()); left > 0; --left)
    cover ? cover->Items()->Add(items.Item(0)) : items.Remove(items.Item(0));
  context_menu_.reset();
}

void TDesignRegister::CallPopupMenu(TWinControl& sender, TControl& target, QPoint point) {
  RButtonDown(target);
  if (!context_menu_ || !targets_) return;
  TMenuItem& items = *context_menu_->Items();
  while (items.Count() > cover_item_count_) items.Item(cover_item_count_)->Free();
  if (items.Count() > 0) items.Add("-");

  const PropertyChoice choice(stage_->SelfProps().Lines(), stage_->OutProps().Lines());
  for (const PropertyRow& row : GetPropTable(targets_->Items(), choice))
    items.Add(row.caption, [this, row](TObject*) { MenuMethod(row.name, row.value); });
  stage_->OnPopup(context_menu_.get());
  context_menu_->Popup(SenderArea(sender).mapToGlobal(point));
}

void TDesignRegister::MenuMethod(const QString& property, QString value) {
  if (!stage_ || !stage_->OnMenuClick) return;
  stage_->OnMenuClick(stage_, TSelectedComponents(Targets().Items()), property, value);
  SetProp(Targets().Items(), property, value);
  Targets().SetPosition();
}

}  // namespace pelmora
