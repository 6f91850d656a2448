// Tabs: over one area whose content the form changes, or over a page each.
#pragma once

#include "platform/core/string_list.h"
#include "platform/ui/control.h"

class QTabBar;

namespace pelmora {

class TPageControl;

PELMORA_ENUM(TTabPosition, tpTop, tpBottom);

/// OnChanging and OnChange are raised for the user's choice only, not for one made from code.
class TCustomTabControl : public TCustomControl {
  PELMORA_CLASS(TCustomTabControl, TCustomControl);

 public:
  static constexpr int kTabHeight = 32;

  TCustomTabControl();

  NOTIFYING_PROPERTY(TTabPosition, TabPosition, Realign, tpTop);
  /// Among the visible tabs; -1 for none.
  int TabIndex() const;
  /// Does what the user's click on that tab does.
  void ChooseTab(int index);
  QRect TabRect(int index) const;

  Event<void(TObject* sender, bool& allow_change)> OnChanging;
  TNotifyEvent OnChange;

 protected:
  QTabBar* Bar() const { return bar_; }
  void ShowTabs(const QStringList& captions, int current);
  virtual void TabChosen(int index) = 0;

  void Paint(QPainter& painter) override;
  QRect AlignArea() const override;
  void AlignControls() override;

 private:
  QTabBar* bar_;
  int shown_index_ = -1;
  bool showing_tabs_ = false;
};

class TTabControl : public TCustomTabControl {
  PELMORA_CLASS(TTabControl, TCustomTabControl);

 public:
  TTabControl();

  TStringList& Tabs() { return tabs_; }
  void SetTabIndex(int index) { ShowTabs(tabs_.Lines(), index); }

  bool AcceptsControls() const override { return true; }

 protected:
  void TabChosen(int index) override { SetTabIndex(index); }

 private:
  TStringList tabs_;
};

/// A page. It belongs to the page control that is its parent, which decides whether it is visible.
class TTabSheet : public TCustomControl {
  PELMORA_CLASS(TTabSheet, TCustomControl);

 public:
  TTabSheet();

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* pages);
  int PageIndex() const;
  void SetPageIndex(int index);
  /// A page without a tab can still be made active from code.
  NOTIFYING_PROPERTY(bool, TabVisible, CaptionChanged, true);
  NOTIFYING_PROPERTY(QString, IconName, CaptionChanged);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  bool AcceptsControls() const override { return true; }

 protected:
  void CaptionChanged() override;
  void VisibleChanged() override;
};

class TPageControl : public TCustomTabControl {
  PELMORA_CLASS(TPageControl, TCustomTabControl);

 public:
  std::vector<TTabSheet*> Pages() const;
  int PageCount() const { return static_cast<int>(Pages().size()); }
  /// Raises for an index out of range.
  TTabSheet* Page(int index) const;
  TTabSheet* AddPage(const QString& caption);

  TTabSheet* ActivePage() const { return active_page_; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  void SelectNextPage(bool forward);

 protected:
  std::vector<TTabSheet*> TabbedPages() const;
  virtual void UpdateTabs();
  virtual void ActivePageChanged() {}

  void TabChosen(int index) override { SetActivePage(TabbedPages().at(index)); }
  void ControlsChanged() override;

 private:
  friend class TTabSheet;

  void PageChanged(const TTabSheet& page);

  Weak<TTabSheet> active_page_;
};

}  // namespace pelmora
