/*
 * Mirrors a collection of items and one of columns into a single Qt model, which an icon view and
 * a table view both show with one shared selection. Changes to the collections are written into
 * the model while showing_ is set, so that the signals this raises are not taken for the user's
 * doing. In the other direction the model's itemChanged leads to OnEdited, and a change of the
 * selection to OnSelectItem. Row numbers in the model must equal indexes in items_, since lookups
 * go from one to the other unchecked.
 */
#include "platform/ui/list_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/core/scope_guards.h"
#include "platform/ui/image_list.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

std::unique_ptr<QWidget> MakeHolder() {
  auto holder = std::make_unique<QWidget>();
  holder->setFocusPolicy(Qt::StrongFocus);
  return holder;
}

}  // namespace

PELMORA_PUBLISH(TListColumn) {
  PROPERTY(Alignment);
  PROPERTY(Caption);
  PROPERTY(Width);
}

PELMORA_PUBLISH(TListItem) {
  PROPERTY(Caption);
  PROPERTY(ImageIndex);
  PART(SubItems);
}

TListItem::TListItem() {
  sub_items_.SetOnChange([this] { Changed(); });
}

// The cast relies on the owner that the constructor of TListItems hands to its base, so an item
// must be in a view's collection before this is called.
TListView& TListItem::View() const { return static_cast<TListView&>(*Collection()->Owner()); }

bool TListItem::Selected() const {
  return View().icons_->selectionModel()->isSelected(View().model_->index(Index(), 0));
}

// Where only one item may be selected, selecting goes through the view's SetSelected, which clears
// the rest; the plain Select flag would add to them.
void TListItem::SetSelected(bool selected) {
  if (selected && !View().MultiSelect()) return View().SetSelected(this);
  View().Select(Index(), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TListItem::EditCaption() {
  View().SetFocus();
  View().SetSelected(this);
  View().CurrentView()->edit(View().model_->index(Index(), 0));
}

QRect TListItem::DisplayRect() const {
  const QAbstractItemView* view = View().CurrentView();
  // visualRect counts from the viewport, which lies inside the view's border, so the viewport's
  // offset is added.
  return view->visualRect(View().model_->index(Index(), 0)).translated(view->viewport()->pos());
}

TListItems::TListItems(TListView& view) : CollectionOf(&view), view_(view) {}

TListItem* TListItems::Add(const QString& caption, int image_index) {
  TListItem* item = Add();
  item->SetCaption(caption);
  item->SetImageIndex(image_index);
  return item;
}

// A null item stands for a change to the collection as a whole.
void TListItems::Update(TCollectionItem* item) {
  if (item) return view_.ShowItem(item == Item(Count() - 1) ? Count() - 1 : item->Index());
  // Adding or deleting one item has been shown already; anything else may have touched them all.
  if (!std::exchange(shown_, false)) view_.ShowItems();
}

void TListItems::ItemInserted(int index) {
  const ScopedValue showing(view_.showing_, true);
  view_.model_->insertRow(index);
  view_.ShowItem(index);
  // Outside a batch the row is complete by now, so the next Update without an item is skipped.
  // Inside a batch the flag stays false, and such an Update shows everything.
  shown_ = !IsUpdating();
}

void TListItems::ItemDeleted(int index) {
  // Keeps SelectionChanged quiet while a selected row disappears.
  const ScopedValue showing(view_.showing_, true);
  // Qt would move the selection to a neighbour.
  QItemSelectionModel* selection = view_.icons_->selectionModel();
  if (selection->currentIndex().row() == index) selection->clearCurrentIndex();
  view_.model_->removeRow(index);
  shown_ = !IsUpdating();
}

PELMORA_PUBLISH(TListView) {
  PROPERTY(BorderStyle);
  PART(Columns);
  PROPERTY(LargeImages);
  PROPERTY(MultiSelect);
  PROPERTY(ReadOnly);
  PROPERTY(SmallImages);
  PROPERTY(ViewStyle);
  EVENT(OnEdited);
  EVENT(OnSelectItem);
}

// Two views share one model and one selection; the view style says which of them shows.
TListView::TListView()
    : TWinControl(MakeHolder()),
      model_(new QStandardItemModel(0, 1, Widget())),
      icons_(new QListView(Widget())),
      table_(new QTreeView(Widget())) {
  icons_->setModel(model_);
  table_->setModel(model_);
  // Must follow setModel, which gives a view a selection model of its own.
  table_->setSelectionModel(icons_->selectionModel());
  table_->setRootIsDecorated(false);
  table_->setUniformRowHeights(true);
  table_->setAllColumnsShowFocus(true);
  table_->header()->setSectionsMovable(false);
  columns_.OnChange = [this] { ShowColumns(); };
  SetSize(250, 150);
  ApplyOptions();

  Connect(icons_->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { SelectionChanged(); });
  // The signal also comes for texts and icons that ShowItem sets; showing_ tells those from an
  // edit.
  QObject::connect(model_, &QStandardItemModel::itemChanged, Widget(), [self = Weak(this)](const QStandardItem* cell) {
    if (self && !self->showing_) self->CaptionEdited(cell->row(), cell->text());
  });
}

QAbstractItemView* TListView::CurrentView() const {
  return ViewStyle() == vsReport ? static_cast<QAbstractItemView*>(table_) : icons_;
}

void TListView::ApplyOptions() {
  const bool large = ViewStyle() == vsIcon;
  const TImageList* images = large ? LargeImages() : SmallImages();
  // The mode goes first because it brings its own defaults for flow, wrapping and movement, which
  // the next calls then settle.
  icons_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
  icons_->setFlow(ViewStyle() == vsList ? QListView::TopToBottom : QListView::LeftToRight);
  icons_->setWrapping(true);
  icons_->setWordWrap(large);
  icons_->setMovement(QListView::Static);
  icons_->setResizeMode(QListView::Adjust);
  // With images 32 pixels high a cell is 100 by 78, without images 100 by 46. The empty size turns
  // the grid off for the other styles.
  icons_->setGridSize(large ? QSize(100, (images ? images->Height() : 0) + 46) : QSize());
  icons_->setSpacing(large ? 0 : 2);
  for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{icons_, table_}) {
    view->setSelectionMode(MultiSelect() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(ReadOnly() ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    if (images) view->setIconSize(images->Size());
    ShowFrame(*view, BorderStyle() != bsNone);
    view->setVisible(view == CurrentView());
  }
  // Focus given to the holder must land in the view that is visible now, so the proxy changes with
  // the style.
  Widget()->setFocusProxy(CurrentView());
  // Icons and alignment depend on the style, so the cells are written again.
  ShowItems();
}

void TListView::AlignControls() {
  icons_->setGeometry(ClientRect());
  table_->setGeometry(ClientRect());
}

void TListView::ShowColumns() {
  const ScopedValue showing(showing_, true);
  // One column remains even when none is defined, because column 0 holds the caption that the icon
  // view shows.
  model_->setColumnCount(std::max(1, columns_.Count()));
  for (int i = 0; i < columns_.Count(); ++i) {
    model_->setHeaderData(i, Qt::Horizontal, columns_[i]->Caption());
    table_->setColumnWidth(i, columns_[i]->Width());
  }
  ShowItems();
}

void TListView::ShowItems() {
  for (int i = 0; i < items_.Count(); ++i) ShowItem(i);
}

void TListView::ShowItem(int index) {
  const ScopedValue showing(showing_, true);
  TListItem& item = *items_[index];
  const TImageList* images = ViewStyle() == vsIcon ? LargeImages() : SmallImages();
  for (int column = 0; column < model_->columnCount(); ++column) {
    QStandardItem* cell = model_->itemFromIndex(model_->index(index, column));
    // Column 1 takes sub-item 0, column 2 sub-item 1. Where an item has fewer sub-items the text
    // is empty, which also wipes what the cell held before.
    cell->setText(column == 0 ? item.Caption() : item.SubItems().Lines().value(column - 1));
    cell->setEditable(column == 0);
    if (column == 0 && images) cell->setIcon(images->Icon(item.ImageIndex()));
    if (ViewStyle() == vsReport && column < columns_.Count())
      cell->setTextAlignment(ToQtAlignment(columns_[column]->Alignment()) | Qt::AlignVCenter);
  }
}

void TListView::CaptionEdited(int index, QString text) {
  // Puts the old caption back into the cell, as the item itself has not changed yet. If "A" is
  // edited to "B" and the handler makes that "C", the cell goes back to "A" and then shows "C".
  ShowItem(index);
  // Later, so that a handler that asks something or refills the list finds the editor closed.
  RunLater([self = Weak(this), item = Weak(items_[index]), text]() mutable {
    if (item) self->OnEdited(self, item, text);
    // Asked again, since the handler may have deleted the item.
    if (item) item->SetCaption(text);
  });
}

std::vector<TListItem*> TListView::SelectedItems() const {
  // The selection lists cells, not rows: a selected row of three columns comes three times. The
  // map merges them and puts the rows in order.
  std::map<int, TListItem*> by_row;
  for (const QModelIndex& cell : icons_->selectionModel()->selectedIndexes()) by_row[cell.row()] = items_[cell.row()];
  const auto selected = by_row | std::views::values;
  return {selected.begin(), selected.end()};
}

TListItem* TListView::Selected() const {
  const std::vector<TListItem*> selected = SelectedItems();
  return selected.empty() ? nullptr : selected.front();
}

void TListView::SetSelected(TListItem* item) { SetItemIndex(item ? item->Index() : -1); }
int TListView::ItemIndex() const { return Selected() ? Selected()->Index() : -1; }
// An index of -1 gives an invalid model index, so ClearAndSelect only clears.
void TListView::SetItemIndex(int index) { Select(index, QItemSelectionModel::ClearAndSelect); }

void TListView::Select(int index, int command) {
  {
    // The inner block ends before SelectionChanged is called, which would otherwise return at
    // once. The signal is muted so that the change is announced from one place, after the current
    // index has moved too.
    const ScopedValue showing(showing_, true);
    icons_->selectionModel()->setCurrentIndex(model_->index(index, 0),
                                              QItemSelectionModel::SelectionFlags(command) | QItemSelectionModel::Rows);
  }
  SelectionChanged();
}

// Compares the selection with the one announced last. Going from A and B to B and C reports A as
// deselected, then C as selected.
void TListView::SelectionChanged() {
  if (showing_) return;
  const std::vector<TListItem*> selected = SelectedItems();
  const std::vector<Weak<TListItem>> now(selected.begin(), selected.end());
  // Stored before any handler runs, so that a handler which changes the selection is compared with
  // the present state. Items deleted since then are null here and get skipped.
  const std::vector<Weak<TListItem>> before = std::exchange(selection_, now);
  const auto announce = [this](const auto& items, const auto& others, bool state) {
    for (const Weak<TListItem>& item : items)
      if (item && std::ranges::find(others, item.get(), &Weak<TListItem>::get) == others.end())
        OnSelectItem(this, item, state);
  };
  announce(before, now, false);
  announce(now, before, true);
}

TListItem* TListView::GetItemAt(int x, int y) const {
  // The reverse of the shift in DisplayRect: from the view's coordinates to the viewport's.
  const QModelIndex cell = CurrentView()->indexAt(QPoint(x, y) - CurrentView()->viewport()->pos());
  return cell.isValid() ? items_[cell.row()] : nullptr;
}

QLineEdit* TListView::CaptionEditor() const {
  // Qt deletes a closed editor a little later, so a hidden one may still be among the children and
  // does not count as editing.
  for (QLineEdit* editor : CurrentView()->findChildren<QLineEdit*>())
    if (!editor->isHidden()) return editor;
  return nullptr;
}

bool TListView::IsEditing() const { return CaptionEditor() != nullptr; }

void TListView::KeyDown(int& key, TShiftState shift) {
  // While a caption is being edited, keys belong to the editor and the inherited handling is left
  // out.
  if (!IsEditing()) Inherited::KeyDown(key, shift);
}

bool TListView::InsertTyped(QChar character) {
  if (IsEditing()) CaptionEditor()->insert(character);
  return IsEditing();
}

}  // namespace pelmora
