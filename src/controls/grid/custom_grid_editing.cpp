// When the in-place editor opens, where it lies, and how it closes.
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/edits/inplace_edit.h"
#include "controls/grid/cell_painting.h"
#include "controls/grid/custom_grid.h"
#include "controls/popups/painting.h"
#include "platform/core/scope_guards.h"

namespace pelmora {

Owned<TkvInplaceEdit> TkvCustomGrid::CreateEditor() { return nullptr; }

bool TkvCustomGrid::InEdit() const { return edited_.X >= 0; }

bool TkvCustomGrid::CanEditShow() const {
  return (editor_mode_ || OpensEditorAtOnce()) && IsEditing() && !Options().Has(goRowSelect) && Row() > 0 &&
         !IsDesigning() && Showing() && (Options().Has(goAlwaysShowEditor) || ContainsFocus());
}

void TkvCustomGrid::ShowEditor() {
  if (IsEditing()) ClampInView({Col(), Row()});
  editor_mode_ = true;
  UpdateEdit();
}

void TkvCustomGrid::HideEditor() {
  editor_mode_ = false;
  HideEdit();
}

void TkvCustomGrid::UpdateEdit() {
  if (IsLoading() || handing_over_ || edited_ == TGridCoord{Col(), Row()}) return;
  HideEdit();
  if (!CanEditShow() || CellRect(Col(), Row()).isEmpty()) return;
  if (!editor_) editor_ = CreateEditor();
  if (!editor_) return;
  editor_->SetParent(this);
  edited_ = {Col(), Row()};
  InvalidateGrid();
  ScopeExit on_failure([this] { CloseEditor(); });
  BeginEdit();
  editor_->UpdateContents();
  on_failure.Dismiss();
  if (InEdit()) editor_->Move(EditorRect());  // the form, asked for the list, may have moved on
}

QRect TkvCustomGrid::EditorRect() const {
  return CellRect(edited_.X, edited_.Y).adjusted(TreeBandWidth(edited_.X, edited_.Y), 0, 0, 0);
}

void TkvCustomGrid::LayoutUpdated() {
  if (!InEdit() || handing_over_) return;
  const QRect place = EditorRect();
  if (place.isEmpty()) return HideEdit();
  if (!editor_->PosEqual(place)) editor_->SetBoundsRect(place);
}

void TkvCustomGrid::UpdateText() {
  if (InEdit()) SetEditText(edited_.X, edited_.Y, editor_->GetText());
}

void TkvCustomGrid::ShowInEditor(const QString& text) {
  if (editor_->GetText() != text) editor_->SetText(text);
}

void TkvCustomGrid::HideEdit() {
  // Handlers open dialogs and move the cursor, and each of these asks for the hand-over again.
  if (!InEdit() || handing_over_) return;
  const ScopedValue handing_over(handing_over_, true);
  const ScopeExit close([this] { CloseEditor(); });
  editor_->CommitInput();
  if (InEdit()) EndEdit();
}

void TkvCustomGrid::DiscardEdit() {
  if (!InEdit()) return;
  const ScopedValue handing_over(handing_over_, true);
  CloseEditor();
}

// An open editor's Esc is the grid's, so that it never reaches the form's 退出.
bool TkvCustomGrid::WantsKey(int key, TShiftState shift) const {
  return (key == Qt::Key_Escape && shift.IsEmpty() && InEdit()) || GridCore::WantsKey(key, shift);
}

void TkvCustomGrid::CloseEditor() {
  edited_ = {};
  Guarded([this] { editor_->Hide(); });
  MayHideRows() ? InvalidateLayout() : InvalidateGrid();
  OnEditorChange(this);
}

void TkvCustomGrid::PrepareRowShift(int first, int count) {
  if (edited_.Y < first) return;
  if (edited_.Y < first - count) return DiscardEdit();
  if (!handing_over_) return HideEdit();
  edited_.Y += count;
}

void TkvCustomGrid::KeyPress(QChar& key) {
  const bool is_text = key == u'\b' || key >= u' ';
  if (is_text && IsEditing() && !InEdit()) return ShowEditorChar(std::exchange(key, QChar()));
  GridCore::KeyPress(key);
  if (key == u'\r' && !Options().Has(goAlwaysShowEditor)) key = QChar();
}

void TkvCustomGrid::ShowEditorChar(QChar character) {
  ShowEditor();
  if (InEdit()) editor_->TypeIntoEditor(character);
}

void TkvCustomGrid::PressEditableCell(TGridCoord cell) {
  if (cell == TGridCoord{Col(), Row()}) return ShowEditor();
  MoveCurrent(cell.X, cell.Y, true, true);
  UpdateEdit();
}

void TkvCustomGrid::DoExit() {
  HideEdit();
  GridCore::DoExit();
  if (!Options().Has(goAlwaysShowEditor)) HideEditor();
}

void TkvCustomGrid::OptionsChanged() {
  if (Options().Has(goAlwaysShowEditor)) {
    ShowEditor();
  } else if (!editor_mode_ || Options().Has(goRowSelect)) {
    HideEditor();
  }
  if (Options().Has(goRowSelect) && !IsLoading()) MoveCurrent(Col(), Row(), false, true);
}

void TkvCustomGrid::TopLeftChanged() {
  HideEdit();
  OnTopLeftChanged(this);
}

void TkvCustomGrid::ColumnMoved(int from, int to) {
  edited_.X = IndexAfterMove(edited_.X, from, to);
  if (editor_) editor_->MoveEditor(from, to);
  GridCore::ColumnMoved(from, to);
}

void TkvCustomGrid::RowMoved(int from, int to) {
  edited_.Y = IndexAfterMove(edited_.Y, from, to);
  GridCore::RowMoved(from, to);
}

bool TkvCustomGrid::WidgetEvent(QWidget& receiver, QEvent& event) {
  // The editor opens with the committed text: moving the focus earlier would break off the composition.
  if (&receiver == Widget() && event.type() == QEvent::InputMethod) {
    composing_ = static_cast<QInputMethodEvent&>(event).preeditString();
    InvalidateGrid();
  } else if (&receiver == Widget() && event.type() == QEvent::FocusOut) {
    composing_.clear();
  } else if (&receiver == Widget() && event.type() == QEvent::InputMethodQuery) {
    auto& query = static_cast<QInputMethodQueryEvent&>(event);
    query.setValue(Qt::ImEnabled, IsEditing());
    query.setValue(Qt::ImCursorRectangle, CellRect(Col(), Row()).translated(Surface()->pos()));
    query.accept();
    return true;
  } else if (&receiver == Surface() && event.type() == QEvent::MouseButtonDblClick && InEdit()) {
    // The first click's release has opened the editor again, and the double click would count as the editor's.
    if (!editor_->BoundsRect().contains(static_cast<QMouseEvent&>(event).position().toPoint())) HideEdit();
  }
  return GridCore::WidgetEvent(receiver, event);
}

void TkvCustomGrid::Paint(QPainter& painter) {
  GridCore::Paint(painter);
  if (InEdit()) FrameRect2(painter, editor_->BoundsRect().adjusted(-1, -1, 1, 1), grid_colors::kAccent);
  if (composing_.isEmpty()) return;
  const QRect cell = CellRect(Col(), Row());
  QFont underlined = painter.font();
  underlined.setUnderline(true);
  painter.setFont(underlined);
  painter.setPen(Font().TextColor());
  painter.fillRect(cell, BackgroundColor());
  FrameRect2(painter, cell, grid_colors::kAccent);
  painter.drawText(cell.adjusted(kCellPadding, 0, 0, 0), Qt::AlignVCenter, composing_);
}

void TkvCustomGrid::BeforeDestruction() {
  OnEditorChange.Clear();  // its handler may belong to a form that is going too
  DiscardEdit();
  editor_.reset();
  GridCore::BeforeDestruction();
}

}  // namespace pelmora
