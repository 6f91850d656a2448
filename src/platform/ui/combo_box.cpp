#include "platform/ui/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Qt has no signal for the moment before the list opens.
class AnnouncingComboBox : public QComboBox {
 public:
  void showPopup() override {
    const QPointer self(this);
    if (auto* control = dynamic_cast<TComboBox*>(TControl::FromWidget(this)))
      Guarded([&] { control->OnDropDown(control); });
    if (self) QComboBox::showPopup();
  }
};

}  // namespace

PELMORA_PUBLISH(TComboBox) {
  PROPERTY(Style);
  PROPERTY(DropDownCount);
  PROPERTY(Sorted);
  PART(Items);
  PROPERTY(ItemIndex).NotStored();
  PROPERTY(Text);
  EVENT(OnChange);
  EVENT(OnDropDown);
}

TComboBox::TComboBox() : TWinControl(std::make_unique<AnnouncingComboBox>()) {
  SetSize(145, kEditorHeight);
  SetClicksByMouse(false);
  Box()->setView(new QListView(Box()));
  Box()->setInsertPolicy(QComboBox::NoInsert);
  ApplyOptions();
  Box()->setFocusPolicy(Qt::StrongFocus);
  items_.SetOnChange([this] { ItemsChanged(); });
  Connect(Box(), &QComboBox::activated, [this] { Choose(Box()->currentIndex()); });
}

QComboBox* TComboBox::Box() const { return static_cast<QComboBox*>(Widget()); }

void TComboBox::ApplyOptions() {
  Box()->setMaxVisibleItems(DropDownCount());
  if (Box()->isEditable() == (Style() == csDropDown)) return;
  const QString text = Text();
  Box()->setEditable(Style() == csDropDown);
  SetText(text);
  if (!Box()->isEditable()) return;
  Box()->setCompleter(nullptr);
  Connect(Box()->lineEdit(), &QLineEdit::textEdited, [this] { OnChange(this); });
}

void TComboBox::ItemsChanged() {
  if (Sorted() && SortIfNeeded(items_)) return;
  const QString text = Text();
  int same = 0;
  while (same < std::min(Box()->count(), items_.Count()) && Box()->itemText(same) == items_[same]) ++same;
  Box()->model()->removeRows(same, Box()->count() - same);
  Box()->addItems(items_.Lines().mid(same));
  SetText(text);
}

int TComboBox::ItemIndex() const {
  const int current = Box()->currentIndex();
  return current >= 0 && Box()->itemText(current) == Text() ? current
         : Text().isEmpty()                                 ? -1
                                                            : int(items_.Lines().indexOf(Text()));
}

void TComboBox::SetItemIndex(int index) {
  Box()->setCurrentIndex(index);
  Box()->setEditText(Box()->itemText(index));
}

QString TComboBox::Text() const { return Box()->currentText(); }

void TComboBox::SetText(const QString& text) {
  Box()->setCurrentIndex(Box()->findText(text));
  Box()->setEditText(text);
}

void TComboBox::Clear() {
  items_.Clear();
  SetText({});
}

void TComboBox::Choose(int index) {
  const Weak self(this);
  SetItemIndex(index);
  Click();
  if (self) OnChange(this);
}

void TComboBox::DoEnter() {
  if (Box()->lineEdit()) Box()->lineEdit()->selectAll();
  Inherited::DoEnter();
}

// Scrolling a form past a combo box must not change its value.
bool TComboBox::DoMouseWheel(TShiftState shift, int delta, QPoint position) {
  return Inherited::DoMouseWheel(shift, delta, position) || !Focused();
}

bool TComboBox::InsertTyped(QChar character) {
  if (Box()->lineEdit()) Box()->lineEdit()->insert(character);
  return Box()->lineEdit() != nullptr;
}

// Qt would take Enter for a choice of the item that is already there.
void TComboBox::DefaultKeyDown(int& key, TShiftState) {
  if (key == Qt::Key_Return) key = 0;
}

}  // namespace pelmora
