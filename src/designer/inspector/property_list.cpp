/*
 * Draws an object's properties as rows of name and value, and moves one text box, one list and one
 * button onto the current row for editing. SetCurObj leads through Rebuild and AddRows to
 * Synchronize, which loads the current value into those controls; Commit takes the typed text back
 * to the property. Rows and their editors are thrown away at each Rebuild, so the current row and
 * the opened ones are remembered as paths such as "Font.Name".
 */
#include "designer/inspector/property_list.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kRowHeight = 24;
constexpr int kIndent = 12;
constexpr int kButtonWidth = 22;
constexpr int kNarrowestColumn = 40;

}  // namespace

PELMORA_PUBLISH(TZPropList) {
  PROPERTY(Filter);
  PROPERTY(Middle);
  EVENT(OnChange);
}

TZPropList::TZPropList() : TCustomControl(std::make_unique<QAbstractScrollArea>()) {
  Widget()->setFocusPolicy(Qt::ClickFocus);
  SetTabStop(false);
}

void TZPropList::AfterConstruction() {
  Inherited::AfterConstruction();
  edit_ = Create<TEdit>(this);
  list_ = Create<TComboBox>(this);
  button_ = Create<TSpeedButton>(this);
  for (TControl* part : std::initializer_list<TControl*>{edit_, list_, button_}) {
    part->Hide();
    part->SetParent(this);
  }
  edit_->OnKeyDown = list_->OnKeyDown = [this](TObject*, int& key, TShiftState shift) {
    if (shift.IsEmpty()) EditorKeyDown(key);
  };
  list_->OnClick = [this](TObject*) { Commit(); };
  button_->SetCaption("…");
  button_->OnClick = [this](TObject*) { EditInDialog(); };
  Connect(&Scroller(), &QScrollBar::valueChanged, [this] { PlaceEditor(); });
}

QScrollBar& TZPropList::Scroller() const { return *static_cast<QAbstractScrollArea*>(Widget())->verticalScrollBar(); }
// The scroll bar counts rows, not pixels. Scrolled by 5, y = 50 gives 50 / 24 + 5 = 7, and
// RowTop(7) is 48.
int TZPropList::RowAt(int y) const { return y / kRowHeight + Scroller().value(); }
int TZPropList::RowTop(int row) const { return (row - Scroller().value()) * kRowHeight; }

int TZPropList::IndexOf(const QString& path) const {
  for (int row = 0; row < RowCount(); ++row)
    if (rows_[row].path == path) return row;
  return -1;
}

TPropertyEditor* TZPropList::CurrentEditor() const {
  const int row = IndexOf(current_path_);
  return row < 0 ? nullptr : rows_[row].editor.get();
}

void TZPropList::SetCurObj(TObject* object) {
  // Must come first, while the rows still edit the old object; later the text could go to the new
  // one.
  Commit();
  object_ = object;
  Rebuild();
}

void TZPropList::Rebuild() {
  rows_.clear();
  if (object_) AddRows(EditorsOf(*object_, OnGetRoot ? OnGetRoot() : nullptr), {}, 0);
  Resize();
  Synchronize();
}

void TZPropList::AddRows(PropertyEditors editors, const QString& prefix, int level) {
  for (auto& editor : editors) {
    const bool is_event = editor->Property().info.kind == PropertyKind::kEvent;
    if (is_event != (Filter() == pfEvents)) continue;
    const QString path = prefix + editor->GetName();
    // Taken before the editor is moved into its row. A closed row yields no inner editors, which
    // ends the recursion.
    PropertyEditors inner = open_paths_.contains(path) ? editor->GetProperties() : PropertyEditors();
    rows_.push_back({std::move(editor), path, level});
    AddRows(std::move(inner), path + '.', level + 1);
  }
}

void TZPropList::Resize() {
  // At least one, so that a very low control still has a page. At 250 pixels 10 rows fit, and 30
  // rows then scroll from 0 to 20.
  const int fitting = std::max(ClientHeight() / kRowHeight, 1);
  Scroller().setPageStep(fitting);
  Scroller().setRange(0, std::max(RowCount() - fitting, 0));
  PlaceEditor();
  Inherited::Resize();
}

QString TZPropList::TypedText() const { return list_->Visible() ? list_->Text() : edit_->Text(); }

// Also discards what was typed, which is how Escape cancels. edit_ is null until AfterConstruction
// has run.
void TZPropList::Synchronize() {
  if (!edit_) return;
  const TPropertyEditor* editor = CurrentEditor();
  const TPropertyAttributes attributes = editor ? editor->GetAttributes() : TPropertyAttributes();
  const QString value = editor ? editor->GetValue() : QString();
  // Before the editors change places: hiding one may end the focus, which commits.
  const QString path = std::exchange(current_path_, {});
  list_->Items().Assign(editor ? editor->GetValues() : QStringList());
  list_->SetText(value);
  edit_->SetText(value);
  edit_->SetReadOnly(attributes.Has(paReadOnly));
  list_->SetVisible(attributes.Has(paValueList));
  edit_->SetVisible(editor && !attributes.Has(paValueList));
  button_->SetVisible(attributes.Has(paDialog));
  // Read back from the control, so that a value the control alters for display does not count as
  // typed.
  shown_text_ = TypedText();
  current_path_ = path;
  PlaceEditor();
}

void TZPropList::PlaceEditor() {
  Invalidate();
  if (!edit_) return;
  const int top = RowTop(IndexOf(current_path_));
  // A colour has both a list and a dialog.
  const int width = ClientWidth() - Middle() - (button_->Visible() ? kButtonWidth : 0);
  list_->SetBounds(Middle(), top, width, kRowHeight);
  edit_->SetBounds(Middle(), top, width, kRowHeight);
  button_->SetBounds(ClientWidth() - kButtonWidth, top, kButtonWidth, kRowHeight);
}

void TZPropList::Commit() {
  TPropertyEditor* editor = CurrentEditor();
  if (!editor || TypedText() == shown_text_) return;
  shown_text_ = TypedText();  // A message box takes the focus, which must not commit again.
  Guarded([&] {
    if (OnChanging) OnChanging(editor->Property(), shown_text_);
    editor->SetValue(shown_text_);
    OnChange(this);
  });
  Synchronize();
}

void TZPropList::EditInDialog() {
  // Typed text goes in first, so the dialog starts from it. OnChange below runs even after a
  // cancelled dialog, as Edit returns no result.
  Commit();
  if (!CurrentEditor()) return;
  CurrentEditor()->Edit();
  OnChange(this);
  Synchronize();
}

bool TZPropList::FocusProperty(const QString& path) {
  // "Font.Name" gives "Font", which is opened if the wanted row is missing. For a path without a
  // dot the section is empty and nothing is opened. One level is opened, no more.
  if (const int outer = IndexOf(path.section('.', 0, -2)); outer >= 0 && IndexOf(path) < 0) ToggleRow(outer);
  GoToRow(IndexOf(path));
  return IndexOf(path) >= 0;
}

void TZPropList::GoToRow(int row) {
  // Makes Up on the first row and Down on the last do nothing.
  if (row < 0 || row >= RowCount()) return;
  Commit();
  current_path_ = rows_[row].path;
  // Scrolls just far enough: with a page of 10, row 25 needs a position from 16 to 25, so 0
  // becomes 16 and 30 becomes 25.
  Scroller().setValue(std::clamp(Scroller().value(), row + 1 - Scroller().pageStep(), row));
  Synchronize();
  list_->Visible() ? list_->SetFocus() : edit_->SetFocus();
  edit_->SelectAll();
}

void TZPropList::ToggleRow(int row) {
  Commit();
  // removeOne tells whether the row was open. Inner paths stay in the list, so they are open again
  // when the outer row is.
  if (!open_paths_.removeOne(rows_[row].path)) open_paths_ << rows_[row].path;
  Rebuild();
}

void TZPropList::EditorKeyDown(int& key) {
  switch (key) {
    case Qt::Key_Return: Commit(); break;
    case Qt::Key_Escape: Synchronize(); break;
    case Qt::Key_Up: GoToRow(IndexOf(current_path_) - 1); break;
    case Qt::Key_Down: GoToRow(IndexOf(current_path_) + 1); break;
    default: return;
  }
  key = 0;
}

bool TZPropList::WantsKey(int key, TShiftState) const { return key == Qt::Key_Return || key == Qt::Key_Escape; }

void TZPropList::DoExit() {
  Commit();
  Inherited::DoExit();
}

void TZPropList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Inherited::MouseDown(button, shift, x, y);
  const int row = RowAt(y);
  // A press within two pixels of the divider starts a resize instead of choosing a row.
  sizing_ = std::abs(x - Middle()) <= 2;
  if (button != mbLeft || sizing_ || row >= RowCount()) return;
  GoToRow(row);
  if (x < Middle() && rows_[row].editor->GetAttributes().Has(paSubProperties)) ToggleRow(row);
}

void TZPropList::MouseMove(TShiftState shift, int x, int y) {
  // Leaves 40 pixels on each side: 40 to 160 at a width of 200. Below a width of 80 the left limit
  // wins.
  if (sizing_ && shift.Has(ssLeft))
    SetMiddle(std::max(kNarrowestColumn, std::min(x, ClientWidth() - kNarrowestColumn)));
  Inherited::MouseMove(shift, x, y);
}

QString TZPropList::HintAt(QPoint position) const {
  const int row = RowAt(position.y());
  return row >= 0 && row < RowCount() ? rows_[row].path + " = " + rows_[row].editor->GetValue() : QString();
}

void TZPropList::Paint(QPainter& painter) {
  painter.fillRect(ClientRect(), ToQColor(clWindow));
  // The + 1 takes in the row that the bottom edge cuts.
  for (int row = RowAt(0); row < std::min(RowAt(ClientHeight()) + 1, RowCount()); ++row) PaintRow(painter, row);
}

void TZPropList::PaintRow(QPainter& painter, int row) const {
  const auto& [editor, path, level] = rows_[row];
  const int top = RowTop(row);
  const auto write = [&](const QString& text, int left, int right, TColor color) {
    painter.setPen(ToQColor(color));
    painter.drawText(QRect(left, top, right - left, kRowHeight), Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, right - left));
  };
  if (path == current_path_) painter.fillRect(0, top, Middle(), kRowHeight, ToQColor(clSoftHighlight));
  painter.fillRect(0, top + kRowHeight - 1, ClientWidth(), 1, ToQColor(clSoftLine));
  painter.fillRect(Middle() - 1, top, 1, kRowHeight, ToQColor(clSoftLine));
  if (editor->GetAttributes().Has(paSubProperties)) {
    // Centred in the indent before the name: at level 1 the sign is at 18 and the name starts at
    // 24.
    DrawChevron(painter, QPointF(kIndent * (level + 0.5), top + kRowHeight / 2),
                open_paths_.contains(path) ? Qt::DownArrow : Qt::RightArrow, ToQColor(clGrayText));
  }
  write(editor->GetName(), kIndent * (level + 1), Middle() - 2, clWindowText);
  write(editor->GetValue(), Middle() + 4, ClientWidth(), clNavy);
}

}  // namespace pelmora
