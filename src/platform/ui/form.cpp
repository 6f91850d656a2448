#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"
#include "platform/ui/window_tabs.h"

namespace pelmora {
namespace {

Qt::WindowFlags WindowFlagsOf(const TForm& form) {
  const TBorderStyle border = form.BorderStyle();
  const bool tool = border == bsToolWindow || border == bsSizeToolWin;
  Qt::WindowFlags flags = form.IsModal() || border == bsDialog ? Qt::Dialog : tool ? Qt::Tool : Qt::Window;
  if (form.FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (border == bsNone) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (form.BorderIcons().Has(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (border == bsSizeable && form.BorderIcons().Has(biMinimize) && !form.IsModal())
    flags |= Qt::WindowMinimizeButtonHint;
  if (border == bsSizeable && form.BorderIcons().Has(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

bool IsSizeable(TBorderStyle border) { return border == bsSizeable || border == bsSizeToolWin || border == bsNone; }

/// Centred on `centre` as far as the screen allows, with the top left corner always on it.
QRect Centred(QSize size, QPoint centre, const QRect& screen) {
  QRect bounds({}, size);
  bounds.moveCenter(centre);
  bounds.moveTo(std::max(screen.left(), std::min(bounds.left(), screen.right() + 1 - size.width())),
                std::max(screen.top(), std::min(bounds.top(), screen.bottom() + 1 - size.height())));
  return bounds;
}

}  // namespace

PELMORA_PUBLISH(TForm) {
  publisher
      .Property(
          "ClientWidth", +[](Self& o) { return o.Width(); }, [](Self& o, const int& v) { o.SetWidth(v); })
      .NotStored();
  publisher
      .Property(
          "ClientHeight", +[](Self& o) { return o.Height(); }, [](Self& o, const int& v) { o.SetHeight(v); })
      .NotStored();
  PROPERTY(ActiveControl);
  PROPERTY(BorderIcons);
  PROPERTY(BorderStyle);
  PROPERTY(Caption);
  PROPERTY(FormStyle);
  PROPERTY(KeyPreview);
  PROPERTY(Menu);
  PROPERTY(Position);
  PROPERTY(WindowState);
  EVENT(OnActivate);
  EVENT(OnClose);
  EVENT(OnCloseQuery);
  EVENT(OnCreate);
  EVENT(OnDeactivate);
  EVENT(OnDestroy);
  EVENT(OnHide);
  EVENT(OnShow);
}

TForm::TForm() {
  MakeWindow(Qt::Window);
  Widget()->setAutoFillBackground(true);
  SetSize(640, 480);
  Application().forms_.push_back(this);
}

TForm::~TForm() {
  std::erase(Application().forms_, this);
  if (modal_loop_) modal_loop_->quit();
}

void TForm::AfterConstruction() {
  ReadDefinitions(*this);
  if (const QStringList missing = MissingComponents(); !missing.isEmpty())
    throw EReadError(QString("The form files of %1 lack %2").arg(ClassName(), missing.join(", ")));
  Construct();
  constructed_ = true;
  OnCreate(this);
}

void TForm::BeforeDestruction() {
  released_ = true;
  if (constructed_) {
    Guarded([this] { OnDestroy(this); });
    Guarded([this] { Destruct(); });
  }
  HideWindow();
  Inherited::BeforeDestruction();
}

std::vector<TComponent*> TForm::NestedComponents() const {
  std::vector<TComponent*> nested = Inherited::NestedComponents();
  QSet<const TComponent*> nested_elsewhere;
  for (const TComponent* component : Components())
    for (const TComponent* inner : component->NestedComponents()) nested_elsewhere << inner;
  for (TComponent* component : Components())
    if (!dynamic_cast<TControl*>(component) && !nested_elsewhere.contains(component)) nested.push_back(component);
  return nested;
}

void TForm::EnsureShown() {
  if (std::exchange(shown_, true)) return;
  const Weak self(this);
  DoShow();
  if (self) FocusFirstControl();
}

void TForm::DoShow() { OnShow(this); }
void TForm::DoClose(TCloseAction& action) { OnClose(this, action); }
void TForm::Activate() { OnActivate(this); }
void TForm::Deactivate() { OnDeactivate(this); }

void TForm::Show() {
  const Weak self(this);
  SetVisible(true);
  if (self && Visible()) BringToFront();
}

void TForm::SetVisible(bool visible) {
  // Whoever opens a form shows it, whatever its file says.
  if (IsLoading() || visible == Visible()) return;
  const Weak self(this);
  if (!visible) {
    HideWindow();
    return OnHide(this);
  }
  EnsureShown();
  if (self && !released_) ShowWindow();
}

void TForm::ShowWindow() {
  TWindowTabs* tabs = Application().WindowTabs();
  if (tabs && FormStyle() == fsMDIChild && !modal_) {
    tabs->Attach(*this);
  } else if (!Parent()) {
    PrepareWindow();
  }
  Inherited::SetVisible(true);
  GiveKeyboardToActiveControl();
}

void TForm::HideWindow() {
  Inherited::SetVisible(false);
  if (TWindowTabs* tabs = Application().WindowTabs()) tabs->Detach(*this);
}

void TForm::PrepareWindow() {
  QWidget* window = Widget();
  window->setWindowFlags(WindowFlagsOf(*this));
  window->setWindowModality(modal_ ? Qt::ApplicationModal : Qt::NonModal);
  if (!IsSizeable(BorderStyle())) window->setFixedSize(BoundsRect().size());

  const TForm* main_form = Application().MainForm();
  const QWidget* frame = main_form && main_form != this && main_form->Showing() ? main_form->Widget() : nullptr;
  const QRect screen = (frame ? frame : window)->screen()->availableGeometry();
  if (!std::exchange(placed_, true) && Position() != poDesigned) {
    const QSize size = IsSizeable(BorderStyle()) ? BoundsRect().size().boundedTo(screen.size()) : BoundsRect().size();
    SetBoundsRect(
        Centred(size, (frame && Position() == poMainFormCenter ? frame->geometry() : screen).center(), screen));
  }
  // A dialog stays above the window it was opened from.
  if (const QWidget* opener = QApplication::activeWindow();
      opener && opener != window && window->windowType() != Qt::Window) {
    window->winId();
    window->windowHandle()->setTransientParent(opener->windowHandle());
  }
  WindowStateChanged();
}

void TForm::WindowStyleChanged() {
  if (!Visible()) return;
  HideWindow();
  ShowWindow();
}

void TForm::WindowStateChanged() {
  static constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  if (!Parent() && placed_) Widget()->setWindowState(kStates[WindowState()]);
}

void TForm::BringToFront() {
  TWindowTabs* tabs = Application().WindowTabs();
  if (tabs && tabs->Select(*this)) return;
  if (Parent()) return Inherited::BringToFront();
  if (!Visible()) return;
  Widget()->setWindowState(Widget()->windowState() & ~Qt::WindowMinimized);
  Widget()->raise();
  Widget()->activateWindow();
  Application().FormActivated(this);
}

int TForm::ShowModal() {
  if (modal_) throw Exception(QString("%1 is already shown modally").arg(ClassName()));
  if (Visible()) HideWindow();
  const Weak self(this);
  const HandlerScope running;
  const Weak<TForm> opener = Application().active_form_;
  modal_ = true;
  modal_done_ = false;
  modal_result_ = mrNone;
  Application().modal_forms_.push_back(self);
  const ScopeExit end_modal([&] {
    Application().modal_forms_.pop_back();
    if (self) modal_ = false;
    if (self) Guarded([this] { Hide(); });
    Application().active_form_ = opener;
    if (opener && opener->Showing()) opener->Widget()->activateWindow();
  });

  Show();
  if (self && !FinishModal()) Modals().RunForm(*this);
  return self && modal_result_ != mrNone ? modal_result_ : mrCancel;
}

void TForm::SetModalResult(int result) {
  modal_result_ = result;
  if (modal_loop_ && result != mrNone) modal_loop_->quit();
}

bool TForm::FinishModal() {
  if (modal_done_ || released_) return true;
  if (modal_result_ == mrNone) return false;
  const Weak self(this);
  TCloseAction action = caHide;
  const bool asked = Guarded([&] { CloseQuery() ? DoClose(action) : void(action = caNone); });
  if (!self) return true;
  modal_done_ = asked && action != caNone;
  if (!modal_done_) modal_result_ = mrNone;
  return modal_done_;
}

bool TForm::CloseQuery() {
  if (FormStyle() == fsMDIForm) {
    const std::vector<TForm*> children = Application().ChildForms();
    for (const Weak<TForm>& child : std::vector<Weak<TForm>>(children.begin(), children.end()))
      if (child && child->Visible() && !child->CloseQuery()) return false;
  }
  bool can_close = true;
  OnCloseQuery(this, can_close);
  return can_close;
}

void TForm::Close() {
  if (modal_) return SetModalResult(mrCancel);
  const Weak self(this);
  if (released_ || !CloseQuery() || !self) return;
  TCloseAction action = FormStyle() == fsMDIChild ? caFree : caHide;
  DoClose(action);
  if (!self || action == caNone) return;
  if (action == caMinimize) return SetWindowState(wsMinimized);
  if (Application().MainForm() == this) Application().Terminate();
  action == caFree ? Release() : Hide();
}

void TForm::PostClose() {
  RunLater([self = Weak(this)] {
    if (self) self->Close();
  });
}

void TForm::Release() {
  if (std::exchange(released_, true)) return;
  if (modal_) SetModalResult(mrCancel);
  RunWhenIdle([self = Weak(this)] {
    if (self && self->Owner()) self->Free();
  });
  Hide();
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_) menu_->ShowIn(nullptr);
  menu_ = menu;
  if (menu) menu->ShowIn(Widget());
  Realign();
}

QRect TForm::AlignArea() const {
  QMenuBar* bar = menu_ ? menu_->Bar() : nullptr;
  if (!bar) return Inherited::AlignArea();
  bar->setGeometry(0, 0, Width(), kMenuBarHeight);
  return Inherited::AlignArea().adjusted(0, kMenuBarHeight, 0, 0);
}

void TForm::CaptionChanged() {
  Widget()->setWindowTitle(Caption());
  if (TWindowTabs* tabs = Application().WindowTabs()) tabs->UpdateCaption(*this);
}

bool TForm::WidgetEvent(QWidget& receiver, QEvent& event) {
  if (&receiver != Widget() || !receiver.isWindow()) return false;
  if (event.type() == QEvent::WindowActivate && Visible()) Application().FormActivated(this);
  if (event.type() != QEvent::Close) return false;
  event.ignore();
  Close();
  return true;
}

}  // namespace pelmora
