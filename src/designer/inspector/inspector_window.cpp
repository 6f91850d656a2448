/*
 * Lays out and runs the inspector's tool window: a grid of captions and values, with an editor
 * placed over the value cell of the row being edited. SetPosition has ShowRows copy the table's
 * rows into the grid, and SetGrid then chooses a text box, a list or a button by the first
 * control's property. Edits go back through the inspector's SetProperty, directly or by way of
 * BtnClick. The name in edited_ tells the handlers which property they write, and it is empty
 * while no editor is in use.
 */
#include "designer/inspector/inspector_window.h"

#include "controls/grid/string_grid.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// kName has width 0 and keeps the property's own name, since the caption shown beside it may
// differ.
enum Column { kName, kCaption, kValue };
constexpr int kButtonWidth = 25;

}  // namespace

PELMORA_PUBLISH(TShowProps) {
  FIELD(aName);
  FIELD(aNameCp);
  FIELD(aCaption);
  FIELD(aCaptionCp);
  FIELD(aColor);
  FIELD(aColorCp);
  FIELD(aTop);
  FIELD(aTopCp);
  FIELD(aLeft);
  FIELD(aLeftCp);
  FIELD(aWidth);
  FIELD(aWidthCp);
  FIELD(aHeight);
  FIELD(aHeightCp);
  FIELD(aFont);
  FIELD(aFontCp);
}

PELMORA_PUBLISH(TInspctHlpBtn) {
  FIELD(Visible);
  FIELD(HelpContext);
  FIELD(Caption);
}

PELMORA_PUBLISH(TInspectorPos) {
  FIELD(Left);
  FIELD(Top);
  FIELD(Width);
  FIELD(Height);
}

PELMORA_PUBLISH(TGridCp) {
  FIELD(PropCp);
  FIELD(ValueCp);
  FIELD(PropWid);
  FIELD(ValueWid);
}

PELMORA_PUBLISH(TDesignInspector) {
  PART(ShowProps);
  PROPERTY(ShowCombo);
  PROPERTY(StayOnTop);
  PART(HelpButton);
  PART(Position);
  PROPERTY(BtnGlyph);
  PROPERTY(Caption);
  PART(Grid);
}

// Builds one line for each usual property that is switched on. With aTop true and aTopCp "Y" the
// line is "Top|Y"; with an empty aTopCp it is "Top". The fields are looked up as text, so their
// published names must go on matching this list.
PropertyChoice TDesignInspector::GetPropLists() {
  QStringList lines;
  for (const QString name : {"Caption", "Color", "Font", "Height", "Left", "Name", "Top", "Width"}) {
    if (GetPropertyText(show_props_, 'a' + name) != "True") continue;
    const QString caption = GetPropertyText(show_props_, 'a' + name + "Cp");
    lines << (caption.isEmpty() ? name : name + '|' + caption);
  }
  return {lines + SelfProps().Lines(), OutProps().Lines()};
}

void TDesignInspector::Show() {
  window_ = CreateOwned<TInspectorFm>(*this);
  window_->Show();
}

void TDesignInspector::SetPosition() {
  if (!window_ || !Table()) return;
  window_->ShowRows(Table()->Rows());
  window_->SetVisible(true);
}

void TDesignInspector::BtnClick(const QString& name, QString value) {
  if (!OnBtnClick || !Table()) return;
  OnBtnClick(this, TSelectedComponents(Table()->Items()), name, value);
  SetProperty(name, value);
}

PELMORA_PUBLISH(TInspectorFm) {
  DEFINITION("inspector_window");
  HANDLER(Commit);
  HANDLER(StringGrid1MouseDown);
  HANDLER(ComboBox2Click);
  HANDLER(SpeedButton1Click);
}

void TInspectorFm::Construct() {
  Inherited::Construct();
  const TInspectorPos& place = inspector_.Position();
  SetBounds(place.Left, place.Top, place.Width, place.Height);
  SetCaption(inspector_.Caption());
  SetFormStyle(inspector_.StayOnTop() ? fsStayOnTop : fsNormal);
  const TGridCp& columns = inspector_.Grid();
  StringGrid1->SetColWidths(kName, 0);
  StringGrid1->SetColWidths(kCaption, columns.PropWid);
  StringGrid1->SetColWidths(kValue, columns.ValueWid);
  StringGrid1->SetCells(kCaption, 0, columns.PropCp);
  StringGrid1->SetCells(kValue, 0, columns.ValueCp);
  SpeedButton1->SetIconName(inspector_.BtnGlyph());
  FindComponent<TControl>("Panel1")->SetVisible(inspector_.HelpButton().Visible);
  TControl& help = *FindComponent<TControl>("HelpBtn");
  help.SetCaption(inspector_.HelpButton().Caption);
  help.SetHelpContext(inspector_.HelpButton().HelpContext);
}

void TInspectorFm::ShowRows(const std::vector<PropertyRow>& rows) {
  // A grid has at least one row below its title.
  StringGrid1->SetRowCount(1 + std::max(int(rows.size()), 1));
  // The edited row is found again by name, as a new list may hold it elsewhere or not at all; -1
  // then hides the editors.
  int edited_row = -1;
  for (int row = 1; row < StringGrid1->RowCount(); ++row) {
    const PropertyRow shown = rows.empty() ? PropertyRow() : rows[row - 1];
    StringGrid1->SetCells(kName, row, shown.name);
    StringGrid1->SetCells(kCaption, row, shown.caption);
    StringGrid1->SetCells(kValue, row, shown.value);
    if (shown.name == edited_) edited_row = row;
  }
  SetGrid(edited_row, false);
}

void TInspectorFm::SetGrid(int row, bool focus) {
  const QString name = row > 0 ? StringGrid1->GetCells(kName, row) : QString();
  const TControl* first = inspector_.Table() ? inspector_.Table()->GetItems(0) : nullptr;
  const PropertyInfo* info = first ? first->ClassType().FindProperty(name) : nullptr;
  // A property listed in BtnProps gets the button even if it has member names. A set has member
  // names too, but its value is not just one of them, so it stays a text.
  const bool by_button = info && inspector_.BtnProps().IndexOf(name) >= 0;
  const bool by_list = info && !by_button && info->kind != PropertyKind::kSet && !info->member_names.isEmpty();
  // Empty while the editors are shown and hidden, so that a Commit running meanwhile returns at
  // once.
  edited_.clear();
  ComboBox2->SetVisible(by_list);
  SpeedButton1->SetVisible(by_button);
  Edit1->SetVisible(info && !by_list);
  Edit1->SetEnabled(!by_button);
  if (!info) return;

  edited_ = name;
  StringGrid1->SetRow(row);
  // CellRect counts from the grid's corner, the editors' bounds from the form's.
  const QRect cell = StringGrid1->CellRect(kValue, row).translated(ScreenToClient(StringGrid1->ClientToScreen({})));
  Edit1->SetBoundsRect(cell);
  Edit1->SetText(StringGrid1->GetCells(kValue, row));
  Edit1->SetModified(false);
  Edit1->SelectAll();
  ComboBox2->SetBoundsRect(cell);
  ComboBox2->Items().Assign(info->member_names);
  ComboBox2->SetText(Edit1->Text());
  // QRect::right() is the last pixel inside, hence the + 1: for a cell at 80 that is 100 wide,
  // right() is 179 and the button starts at 155.
  SpeedButton1->SetBounds(cell.right() + 1 - kButtonWidth, cell.top(), kButtonWidth, cell.height());
  if (focus) Edit1->SetFocus();
}

/// Only what was typed: the first control's text, merely shown, must not overwrite the others'.
void TInspectorFm::Commit() {
  if (edited_.isEmpty() || !Edit1->Modified()) return;
  // Cleared before the write, so that a second Commit during SetProperty finds nothing to do.
  Edit1->SetModified(false);
  inspector_.SetProperty(edited_, Edit1->Text());
}

void TInspectorFm::StringGrid1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // Found before Commit, so that nothing the commit does to the grid changes which row was meant.
  const int row = StringGrid1->MouseCoord(x, y).Y;
  Commit();
  if (row > 0) SetGrid(row, true);
}

void TInspectorFm::ComboBox2Click() { inspector_.SetProperty(edited_, ComboBox2->Text()); }
void TInspectorFm::SpeedButton1Click() { inspector_.BtnClick(edited_, Edit1->Text()); }

}  // namespace pelmora
