/*
 * Shows forms as pages of a tab control, each on a page that Attach makes and Detach frees. A page
 * counts as a form's page when its first control is a form, and this decides the active form and
 * the close buttons. A change of page arrives in ActivePageChanged, which keeps the history and
 * hands over from the old form to the new one.
 */
#include "platform/ui/window_tabs.h"

#include <QTabBar>
#include <QToolButton>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

TForm* FormOn(const TTabSheet* page) {
  return page && page->ControlCount() > 0 ? dynamic_cast<TForm*>(page->Controls().front()) : nullptr;
}

}  // namespace

PELMORA_PUBLISH(TWindowTabs) {}

TWindowTabs::TWindowTabs() { Bar()->setElideMode(Qt::ElideNone); }

void TWindowTabs::AfterConstruction() {
  if (Owner()) Application().SetWindowTabs(this);
}

TForm* TWindowTabs::ActiveForm() const { return FormOn(ActivePage()); }

TTabSheet* TWindowTabs::PageOf(const TForm& form) const {
  auto* page = dynamic_cast<TTabSheet*>(form.Parent());
  return page && page->Parent() == this ? page : nullptr;
}

void TWindowTabs::Attach(TForm& form) {
  if (PageOf(form)) return;
  TTabSheet* page = AddPage({});
  form.SetParent(page);
  form.SetAlign(alClient);
  // Must follow SetParent, because the page is found through the form's parent. It also refreshes
  // the tabs, and the page now holds a form and so gets its close button.
  UpdateCaption(form);
}

void TWindowTabs::Detach(TForm& form) {
  TTabSheet* page = PageOf(form);
  if (!page) return;
  form.SetParent(nullptr);
  form.SetAlign(alNone);
  // Forgotten first, so that the change of page below does not deactivate a form that has already
  // left.
  if (activated_ == &form) activated_ = nullptr;
  std::erase_if(history_, [page](const Weak<TTabSheet>& each) { return !each || each == page; });
  // Goes back to the page used last before this one; the leaving page is already out of the
  // history.
  if (page == ActivePage() && !history_.empty() && !IsDestroying()) SetActivePage(history_.back());
  page->Free();
}

bool TWindowTabs::Select(TForm& form) {
  TTabSheet* page = PageOf(form);
  if (!page) return false;
  // On the page already shown, the call gives its form the keyboard again.
  page == ActivePage() ? ActivePageChanged() : SetActivePage(page);
  return true;
}

void TWindowTabs::UpdateCaption(const TForm& form) {
  TTabSheet* page = PageOf(form);
  if (!page) return;
  // QTabBar reads a single "&" as a shortcut mark, so "A & B" is passed as "A && B".
  page->SetCaption(QString(form.Caption()).replace('&', "&&"));
  UpdateTabs();
}

void TWindowTabs::ActivePageChanged() {
  // Moves the page to the end, so each stands in the history once and the latest is at the back.
  std::erase_if(history_, [this](const Weak<TTabSheet>& each) { return !each || each == ActivePage(); });
  if (ActivePage()) history_.emplace_back(ActivePage());

  const Weak<TForm> form = ActiveForm();
  // Exchanged before any handler runs, since a handler may change the page again. The weak
  // pointers are tested anew before each call because the one before may have freed a form.
  const Weak<TForm> before = std::exchange(activated_, form);
  if (before && before != form.get()) before->Deactivate();
  if (form) form->GiveKeyboardToActiveControl();
  if (form && before != form.get()) form->Activate();
}

void TWindowTabs::UpdateTabs() {
  Inherited::UpdateTabs();
  const std::vector<TTabSheet*> pages = TabbedPages();
  for (int i = 0; i < int(pages.size()); ++i) {
    QWidget* button = Bar()->tabButton(i, QTabBar::RightSide);
    if ((button != nullptr) == (FormOn(pages[i]) != nullptr)) continue;
    if (button) {
      Bar()->setTabButton(i, QTabBar::RightSide, nullptr);
      // Deferred, so that a signal the button is just sending can finish.
      button->deleteLater();
      continue;
    }
    auto* close = new QToolButton(Bar());
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setText("×");
    close->setToolTip("关闭");
    close->setFixedSize(18, 18);
    Bar()->setTabButton(i, QTabBar::RightSide, close);
    // The index is looked up at the click, because tabs before this one may have come or gone
    // since the button was made.
    Connect(close, &QToolButton::clicked, [this, close] { CloseTab(Bar()->tabAt(close->geometry().center())); });
  }
}

void TWindowTabs::CloseTab(int index) {
  // tabAt gives -1 beside the tabs, which closes nothing.
  if (TForm* form = index >= 0 ? FormOn(TabbedPages().at(index)) : nullptr) form->PostClose();
}

bool TWindowTabs::WidgetEvent(QWidget& receiver, QEvent& event) {
  if (&receiver != Bar() || event.type() != QEvent::MouseButtonRelease) return false;
  const auto& mouse = static_cast<QMouseEvent&>(event);
  if (mouse.button() == Qt::MiddleButton) CloseTab(Bar()->tabAt(mouse.position().toPoint()));
  return false;
}

void TWindowTabs::Paint(QPainter& painter) {
  // With no page open the whole client area is filled, otherwise only the strip behind the tabs.
  painter.fillRect(ActivePage() ? Bar()->geometry() : ClientRect(), ToQColor(clAppWorkSpace));
  Inherited::Paint(painter);
}

}  // namespace pelmora
