/*
 * Puts a QTabBar on a control and builds two kinds of tabs on it: plain captions, and pages that
 * are child controls. A click goes to ChooseTab, which asks OnChanging, calls TabChosen and then
 * raises OnChange. ShowTabs brings the bar in line with the control; shown_index_ is the tab that
 * counts, and showing_tabs_ keeps the bar's own signals from being taken for clicks. A page
 * control derives its tabs from its pages in UpdateTabs.
 */
#include "platform/ui/pages.h"

#include <QTabBar>

#include "platform/core/scope_guards.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCustomTabControl) {
  PROPERTY(TabPosition);
  EVENT(OnChange);
  EVENT(OnChanging);
}

TCustomTabControl::TCustomTabControl() : bar_(new QTabBar(Widget())) {
  bar_->setExpanding(false);
  bar_->setDrawBase(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  SetSize(289, 193);
  // Qt has already moved the bar when this runs. It is put back first, so that a refusal in
  // OnChanging leaves the old tab showing: with tab 0 shown and 2 clicked, the bar returns to 0
  // and ChooseTab(2) decides.
  Connect(bar_, &QTabBar::currentChanged, [this] {
    if (showing_tabs_) return;
    const int chosen = bar_->currentIndex();
    {
      const ScopedValue showing(showing_tabs_, true);
      bar_->setCurrentIndex(shown_index_);
    }
    ChooseTab(chosen);
  });
}

int TCustomTabControl::TabIndex() const { return shown_index_; }

QRect TCustomTabControl::TabRect(int index) const { return bar_->tabRect(index).translated(bar_->pos()); }

void TCustomTabControl::ChooseTab(int index) {
  if (index == shown_index_ || index < 0 || index >= bar_->count()) return;
  bool allow_change = true;
  OnChanging(this, allow_change);
  if (!allow_change) return;
  TabChosen(index);
  OnChange(this);
}

void TCustomTabControl::ShowTabs(const QStringList& captions, int current) {
  // Adding, removing and selecting tabs can make the bar signal a change, which must not count as
  // a click.
  const ScopedValue showing(showing_tabs_, true);
  while (bar_->count() > captions.size()) bar_->removeTab(bar_->count() - 1);
  for (int i = 0; i < captions.size(); ++i) {
    if (i == bar_->count()) bar_->addTab({});
    bar_->setTabText(i, captions[i]);
  }
  shown_index_ = current < captions.size() ? current : -1;
  bar_->setCurrentIndex(shown_index_);
  Realign();
  Invalidate();
}

QRect TCustomTabControl::AlignArea() const {
  const int tabs = bar_->count() > 0 ? kTabHeight : 0;
  return TabPosition() == tpTop ? ClientRect().adjusted(0, tabs, 0, 0) : ClientRect().adjusted(0, 0, 0, -tabs);
}

void TCustomTabControl::AlignControls() {
  bar_->setShape(TabPosition() == tpTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
  bar_->setGeometry(0, TabPosition() == tpTop ? 0 : Height() - kTabHeight, Width(), bar_->count() > 0 ? kTabHeight : 0);
  Inherited::AlignControls();
}

void TCustomTabControl::Paint(QPainter& painter) {
  if (bar_->count() == 0) return;
  // The line lies in the strip's own edge row, next to AlignArea but outside it, so aligned
  // children do not cover it.
  painter.fillRect(0, TabPosition() == tpTop ? kTabHeight - 1 : Height() - kTabHeight, Width(), 1,
                   ToQColor(clSoftLine));
}

PELMORA_PUBLISH(TTabControl) {
  PART(Tabs);
  PROPERTY(TabIndex);
}

TTabControl::TTabControl() {
  // Keeps the index within the list: 4 with two tabs left becomes 1, and -1 becomes 0.
  tabs_.SetOnChange([this] { SetTabIndex(std::max(0, std::min(TabIndex(), tabs_.Count() - 1))); });
}

PELMORA_PUBLISH(TTabSheet) {
  PROPERTY(Visible).NotStored();
  PROPERTY(Caption);
  PROPERTY(IconName);
  PROPERTY(PageIndex).NotStored();
  PROPERTY(TabVisible);
  EVENT(OnHide);
  EVENT(OnShow);
}

TTabSheet::TTabSheet() {
  SetAlign(alClient);
  SetVisible(false);
}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }
void TTabSheet::SetPageControl(TPageControl* pages) { SetParent(pages); }
// Counts pages without a tab too, whereas the tab bar leaves them out: with pages A, B and C where
// B's TabVisible is false, C has page index 2 but is tab 1.
int TTabSheet::PageIndex() const { return PageControl() ? IndexIn(PageControl()->Pages(), this) : -1; }
void TTabSheet::SetPageIndex(int index) { SetNestedIndex(index); }

void TTabSheet::CaptionChanged() {
  if (PageControl()) PageControl()->PageChanged(*this);
}

void TTabSheet::VisibleChanged() {
  if (!IsLoading()) (Visible() ? OnShow : OnHide)(this);
}

PELMORA_PUBLISH(TPageControl) {
  PROPERTY(ActivePage);
  PROPERTY(ActivePageIndex).NotStored();
}

std::vector<TTabSheet*> TPageControl::Pages() const { return ChildrenOf<TTabSheet>(*this); }

std::vector<TTabSheet*> TPageControl::TabbedPages() const {
  std::vector<TTabSheet*> pages = Pages();
  std::erase_if(pages, [](const TTabSheet* page) { return !page->TabVisible(); });
  return pages;
}

TTabSheet* TPageControl::Page(int index) const { return Pages()[CheckedIndex(index, PageCount())]; }

TTabSheet* TPageControl::AddPage(const QString& caption) {
  auto* page = Create<TTabSheet>(this);
  page->SetCaption(caption);
  page->SetParent(this);
  return page;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == active_page_ || (page && page->Parent() != this)) return;
  // The new page is recorded first, so code called back from Show or Hide already sees it. The old
  // one is held weakly because an event handler may free it.
  const Weak<TTabSheet> before = std::exchange(active_page_, page);
  const bool had_focus = before && before->Parent() == this && before->ContainsFocus();
  UpdateTabs();
  if (page) page->Show();
  // The focus follows to the new page.
  if (had_focus && page && !IsLoading()) page->SelectNext(nullptr);
  if (before && before->Parent() == this) before->Hide();
  ActivePageChanged();
}

int TPageControl::ActivePageIndex() const { return active_page_ ? active_page_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? Page(index) : nullptr);
}

void TPageControl::SelectNextPage(bool forward) {
  const int count = int(TabbedPages().size());
  // Wraps round: with three tabs, going back from 0 is (0 + 2) % 3 = 2. ChooseTab lets OnChanging
  // refuse.
  if (count > 0) ChooseTab((TabIndex() + (forward ? 1 : count - 1)) % count);
}

void TPageControl::ControlsChanged() {
  const std::vector<TTabSheet*> tabbed = TabbedPages();
  // An active page that was freed or moved elsewhere, or none at all, is replaced by the first
  // page with a tab.
  if (!active_page_ || active_page_->Parent() != this) SetActivePage(tabbed.empty() ? nullptr : tabbed.front());
  for (TTabSheet* page : Pages())
    if (page != active_page_) page->Hide();
  UpdateTabs();
}

void TPageControl::PageChanged(const TTabSheet& page) {
  const std::vector<TTabSheet*> tabbed = TabbedPages();
  // ControlsChanged would keep this page, since it is still a child, so the loss of its tab has to
  // be handled here.
  if (&page == active_page_ && !page.TabVisible()) SetActivePage(tabbed.empty() ? nullptr : tabbed.front());
  ControlsChanged();
}

void TPageControl::UpdateTabs() {
  const std::vector<TTabSheet*> pages = TabbedPages();
  QStringList captions;
  for (const TTabSheet* page : pages) captions << page->Caption();
  ShowTabs(captions, IndexIn(pages, active_page_.get()));
  // ShowTabs has to come first, as it makes the tabs that take the icons.
  for (int i = 0; i < int(pages.size()); ++i) Bar()->setTabIcon(i, ThemeIcon(pages[i]->IconName()));
}

}  // namespace pelmora
