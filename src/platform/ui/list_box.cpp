/*
 * Keeps a QListWidget in step with a list of strings and tells the user's actions from those of
 * the code. shown_ mirrors the texts of the widget's rows; ItemsChanged() compares it with items_
 * and updates mirror and rows together. While setting_ or ticking_ is raised, the signal handlers
 * stay silent, so changes of selection or ticks made by code raise no events. RowDelegate sizes
 * the rows and hands their text to OnDrawItem when that has a handler.
 */
#include "platform/ui/list_box.h"

#include <QListWidget>
#include <QStyledItemDelegate>

#include "platform/core/scope_guards.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Gives the rows their height, and lets the form draw them.
class RowDelegate : public QStyledItemDelegate {
 public:
  // The widget owns the delegate, so the box is held weakly and tested before use.
  explicit RowDelegate(TCustomListBox& box) : QStyledItemDelegate(box.Widget()), box_(&box) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (box_ && box_->ItemHeight() > 0) size.setHeight(box_->ItemHeight());
    if (box_ && box_->Columns() > 1) {
      const int frame_and_bar = box_->Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
      // With a scroll bar of 16 pixels, a box 224 wide with two columns gives each row (224 - 24)
      // / 2 = 100, so the columns fit beside the bar.
      size.setWidth((box_->Width() - frame_and_bar) / box_->Columns());
    }
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!box_ || !box_->OnDrawItem) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // The text's place is taken before the text is cleared. The style then draws the background,
    // selection and tick, and leaves the text to the handler.
    const QRect text_box = row.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget);
    row.text.clear();
    row.widget->style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);

    const bool selected = row.state & QStyle::State_Selected;
    // Keeps a pen or font that the handler sets from reaching the rows painted after this one.
    painter->save();
    painter->setPen(row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    GuardedPainting([&] { box_->OnDrawItem(box_, *painter, index.row(), text_box, selected); });
    painter->restore();
  }

 private:
  Weak<TCustomListBox> box_;
};

}  // namespace

PELMORA_PUBLISH(TCustomListBox) {
  PROPERTY(BorderStyle);
  PROPERTY(Columns);
  PROPERTY(ItemHeight);
  PART(Items);
  PROPERTY(ItemIndex).NotStored();
  PROPERTY(MultiSelect);
  PROPERTY(Sorted);
  EVENT(OnDrawItem);
}

PELMORA_PUBLISH(TListBox) {}

TCustomListBox::TCustomListBox() : TWinControl(std::make_unique<QListWidget>()) {
  SetSize(120, 100);
  SetClicksByMouse(false);
  List()->setUniformItemSizes(true);
  List()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List()->setItemDelegate(new RowDelegate(*this));
  items_.SetOnChange([this] { ItemsChanged(); });
  // Click() follows the selection, so choosing a row by keyboard raises it as well.
  Connect(List(), &QListWidget::itemSelectionChanged, [this] {
    if (!setting_) Click();
  });
}

QListWidget* TCustomListBox::List() const { return static_cast<QListWidget*>(Widget()); }
QListWidgetItem* TCustomListBox::Row(int index) const { return List()->item(CheckedIndex(index, List()->count())); }

void TCustomListBox::Resize() {
  Inherited::Resize();
  // With columns, the width of a row derives from that of the box, so a new width calls for a new
  // layout.
  if (Columns() > 1) List()->doItemsLayout();
}

void TCustomListBox::ApplyOptions() {
  List()->setFlow(Columns() > 1 ? QListView::LeftToRight : QListView::TopToBottom);
  List()->setWrapping(Columns() > 1);
  List()->setSelectionMode(MultiSelect() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  ShowFrame(*List(), BorderStyle() != bsNone);
  List()->doItemsLayout();
}

/// The list says only that it has changed, so the rows to change are found by comparing from both ends.
void TCustomListBox::ItemsChanged() {
  if (Sorted() && SortIfNeeded(items_)) return;
  const ScopedValue setting(setting_, true);
  const QStringList& lines = items_.Lines();
  // For a b c d changed to a c d, first is 1 and the ends stop at 2 and 1, so only b is removed.
  // Stopping the ends at first keeps repeated lines from being matched twice.
  const int first = int(std::ranges::mismatch(shown_, lines).in1 - shown_.begin());
  int old_end = int(shown_.size());
  int new_end = int(lines.size());
  while (old_end > first && new_end > first && shown_[old_end - 1] == lines[new_end - 1]) --old_end, --new_end;

  // A single changed line is rewritten in place, which keeps its row, selection and tick.
  if (old_end == first + 1 && new_end == old_end) return Row(first)->setText(shown_[first] = lines[first]);
  // Clears a selection that is about to be taken out, or else Qt would move it on to a
  // neighbouring row.
  if (ItemIndex() >= first && ItemIndex() < old_end) SetItemIndex(-1);
  // A multimap, as the same text may occur more than once. Rows are taken from the end so that the
  // lower indexes stay valid, and those not reused are deleted with the map.
  std::multimap<QString, std::unique_ptr<QListWidgetItem>> taken;
  for (int i = old_end - 1; i >= first; --i) taken.emplace(shown_.takeAt(i), List()->takeItem(i));
  for (int i = first; i < new_end; ++i) {
    // A line that has only moved keeps its row, and so its tick.
    const auto kept = taken.find(lines[i]);
    const bool is_new = kept == taken.end();
    auto row = is_new ? std::make_unique<QListWidgetItem>(lines[i]) : std::move(taken.extract(kept).mapped());
    // Runs before the row joins the list, so setting its first tick raises no dataChanged signal.
    if (is_new) RowAdded(*row);
    List()->insertItem(i, row.release());
    shown_.insert(i, lines[i]);
  }
}

int TCustomListBox::ItemIndex() const {
  const QModelIndexList selected = List()->selectionModel()->selectedIndexes();
  // With MultiSelect the current row counts only while something is selected; otherwise the answer
  // is -1.
  return selected.isEmpty() ? -1 : MultiSelect() ? List()->currentRow() : selected.front().row();
}

void TCustomListBox::SetItemIndex(int index) {
  const ScopedValue setting(setting_, true);
  // An index past the end clears the selection.
  List()->setCurrentRow(index < Count() ? index : -1, QItemSelectionModel::ClearAndSelect);
}

bool TCustomListBox::Selected(int index) const { return Row(index)->isSelected(); }

void TCustomListBox::SetSelected(int index, bool selected) {
  const ScopedValue setting(setting_, true);
  if (selected && !MultiSelect()) SetItemIndex(index);
  Row(index)->setSelected(selected);
}

int TCustomListBox::SelCount() const { return int(List()->selectedItems().size()); }
// Answers -1 where there is no row, as an invalid model index does.
int TCustomListBox::ItemAtPos(QPoint position) const { return List()->indexAt(position).row(); }
QRect TCustomListBox::ItemRect(int index) const { return List()->visualItemRect(Row(index)); }

PELMORA_PUBLISH(TCheckListBox) { EVENT(OnClickCheck); }

TCheckListBox::TCheckListBox() {
  const auto ticked = [self = Weak(this)](const QModelIndex& index, const QModelIndex&, const QList<int>& roles) {
    // dataChanged also reports new texts, so only changes of the tick count, and not those made by
    // SetChecked().
    if (!self || self->ticking_ || !roles.contains(Qt::CheckStateRole)) return;
    // Selects the ticked row first, so that the handler finds it in ItemIndex. This goes through
    // setting_ and raises no Click().
    self->SetItemIndex(index.row());
    Guarded([&] { self->OnClickCheck(self); });
  };
  QObject::connect(List()->model(), &QAbstractItemModel::dataChanged, List(), ticked);
}

// A list item shows a check box only once it has a check state, so each new row is given one.
void TCheckListBox::RowAdded(QListWidgetItem& row) { row.setCheckState(Qt::Unchecked); }

bool TCheckListBox::Checked(int index) const { return Row(index)->checkState() == Qt::Checked; }

void TCheckListBox::SetChecked(int index, bool checked) {
  const ScopedValue ticking(ticking_, true);
  Row(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace pelmora
