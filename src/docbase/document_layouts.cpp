// The administrator's column menu, and the column layouts that are handed out to users through BILL_FACE_B.

#include <QSet>

#include "docbase/document_form.h"
#include "frame/binding/trees.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "platform/ui/menu.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

// Lets an administrator change a grid's columns and store the result for one user, a group or
// everybody, and applies the stored layouts to the form's components. A right click remembers the
// grid in layout_grid_, on which the menu handlers and the settings panel then work. The panel
// writes a row per form, owner and component, with the owner's depth in the tree as TAG.
// LoadUserColumnLayouts sorts by that TAG to choose among the rows that fit the current user.
constexpr char kEveryUser[] = "全部用户";
// Counted in bytes of the stored data: a record of 20 bytes or fewer passes for one without a
// layout.
constexpr int kLongestEmptyLayout = 20;
// The menu's own items come first; BuildColumnMenu replaces whatever follows these three.
constexpr int kFixedMenuItems = 3;
/// The column menu's Tag.
enum MenuState { kMenuStale = 0, kMenuBuilt = 1 };

/// Empty when the record holds no layout.
QString LayoutIn(DataSet& record) {
  const QByteArray bytes = record["DATA"].AsBytes();
  return bytes.size() > kLongestEmptyLayout ? FromUtf8OrGbk(bytes) : QString();
}

void ApplyLayout(TComponent& component, const QString& layout) {
  auto* grid = dynamic_cast<TkvGrid*>(&component);
  grid ? grid->ReadLayout(layout) : ReadComponent(component, layout);
}

}  // namespace

void TfdCustomBaseClass::LoadUserColumnLayouts() {
  // Holding Shift while this runs leaves the components as they are, a way past a stored layout.
  if (CurrentShiftState().Has(ssShift)) return;
  const QString group = GetSQLValue({"SELECT 用户组 FROM STDLB WHERE 用户名=?", {CurrentUser()}});
  const PooledQuery layouts = HostDB->OpenSQL(
      "SELECT DATA, COMPONENT FROM BILL_FACE_B WHERE BILLNAME=? AND USERNAME IN (?, ?, ?) ORDER BY TAG DESC",
      {FILEINFO->BillName(), CurrentUser(), group, kEveryUser});
  // The most specific comes first and wins.
  for (QSet<TComponent*> done{nullptr}; !layouts->Eof(); layouts->Next()) {
    // A name that the form no longer has gives null, which is in done from the start and so is
    // skipped. The component is marked before its layout is looked at, so even an empty record of
    // the user's own keeps the group's layout from being applied.
    TComponent* component = FindComponent(layouts["COMPONENT"].AsString());
    if (done.contains(component)) continue;
    done += component;
    if (const QString layout = LayoutIn(layouts); !layout.isEmpty()) Guarded([&] { ApplyLayout(*component, layout); });
  }
}

void TfdCustomBaseClass::Grid1TopContextPopupEvent(TObject* sender, QPoint, bool& handled) {
  // The items belong to one grid's columns, so another grid makes them stale.
  if (sender != layout_grid_.get()) popmenuGridField->SetTag(kMenuStale);
  layout_grid_ = dynamic_cast<TkvGrid*>(sender);
  handled = !IsAdministrator();
  if (!handled && popmenuGridField->Tag() == kMenuStale) BuildColumnMenu();
}

// The items find their columns by index, and after a move the same index means another column.
void TfdCustomBaseClass::Grid1ColumnMoved() { popmenuGridField->SetTag(kMenuStale); }

// With five items in the menu, the one at index 3 is freed twice and the three fixed ones remain.
// Each block then gets one item per column, with the column's index as its Tag for the click
// handlers.
void TfdCustomBaseClass::BuildColumnMenu() {
  TMenuItem& menu = *popmenuGridField->Items();
  while (menu.Count() > kFixedMenuItems) menu.Item(kFixedMenuItems)->Free();
  const auto add_block = [&](const QString& title, const QString& handler, bool (TCDColumn::*is_checked)() const) {
    TMenuItem& block = *menu.Add(title);
    for (int col = 0; col < layout_grid_->Columns().Count(); ++col) {
      const TCDColumn& column = *layout_grid_->Columns()[col];
      TMenuItem& item = *block.Add(column.DispText());
      item.SetTag(col);
      item.SetChecked((column.*is_checked)());
      item.OnClick.Bind(*this, handler);
    }
  };
  add_block("隐藏", "gridfieldmenuClick", &TCDColumn::Visible);
  add_block("只读", "gridfieldmenuReadOnlyClick", &TCDColumn::GetRdOnly);
  popmenuGridField->SetTag(kMenuBuilt);
}

void TfdCustomBaseClass::gridfieldmenuClick(TObject* sender) {
  auto& item = dynamic_cast<TMenuItem&>(*sender);
  item.SetChecked(!item.Checked());
  layout_grid_->Columns()[item.Tag()]->SetVisible(item.Checked());
}

void TfdCustomBaseClass::gridfieldmenuReadOnlyClick(TObject* sender) {
  auto& item = dynamic_cast<TMenuItem&>(*sender);
  TCDColumn& column = *layout_grid_->Columns()[item.Tag()];
  column.SetTmpRdOnly(!item.Checked());
  // The mark is read back from the column, so it shows the state that the column reports and not
  // merely the one asked for.
  item.SetChecked(column.GetRdOnly());
}

void TfdCustomBaseClass::menuitemSKDClick() {
  if (layout_grid_) layout_grid_->SaveAllCudFile();
}

void TfdCustomBaseClass::menugridfieldSetClick() {
  if (!layout_grid_) return;
  // The tree is filled once and then kept, with its selection; a tree with no more than its root
  // is read again.
  if (treeSet->Items().Count() <= 1) {
    treeSet->Items().Clear();
    TTreeNode* root = treeSet->Items().AddChild(nullptr, kEveryUser);
    LoadParentKeyTree(*treeSet, root, "SELECT 用户名 FROM STDLB WHERE %s ORDER BY 用户名", "用户组", "用户名");
    treeSet->FullExpand();
    treeSet->SetSelected(root);
  }
  meogrdAttr->SetText(layout_grid_->LayoutText());
  ShowPanelInPopup(*panelgridfieldSet, this, "操作员栏位设置", treeSet);
}

// Begins at FROM, so that callers can put SELECT or DELETE before it and a condition on COMPONENT
// after it. The parameters keep that order.
Sql TfdCustomBaseClass::LayoutRows(const QString& owner) const {
  return {" FROM BILL_FACE_B WHERE BILLNAME=? AND USERNAME=?", {FILEINFO->BillName(), owner}};
}

void TfdCustomBaseClass::btngridfieldSetClick() {
  const TTreeNode* owner = treeSet->Selected();
  if (!owner) return;
  ParseFormObject(meogrdAttr->Text());  // a slip in the text shows here, and not at every user's desk
  const bool exists =
      SQLHasRecord("SELECT TAG" + LayoutRows(owner->Text()) + Sql(" AND COMPONENT=?", {layout_grid_->Name()}));
  if (exists && AskYesNoCancel("已经存在此栏位格式,更新吗?", "提示", QuestionButtons::kYesNoCancel, mbNo) != mrYes)
    return;
  // The level is what LoadUserColumnLayouts sorts by: the root, which stands for everybody, has
  // level 0 and gives way to the deeper nodes.
  WriteRow("BILL_FACE_B",
           {{"BILLNAME", FILEINFO->BillName()}, {"USERNAME", owner->Text()}, {"COMPONENT", layout_grid_->Name()}},
           {{"DATA", Variant::FromBytes(meogrdAttr->Text().toUtf8())}, {"TAG", owner->Level()}});
}

// Brings the stored text into the memo only; the grid keeps its columns.
void TfdCustomBaseClass::treeSetDblClick() {
  if (!treeSet->Selected()) return;
  const QString owner = treeSet->Selected()->Text();
  const PooledQuery stored =
      HostDB->OpenSQL("SELECT DATA" + LayoutRows(owner) + Sql(" AND COMPONENT=?", {layout_grid_->Name()}));
  if (stored->IsEmpty()) return ShowInfoMessage(owner + "没有栏位格式");
  if (const QString layout = LayoutIn(stored); !layout.isEmpty()) meogrdAttr->SetText(layout);
}

// Without a condition on COMPONENT, this removes the owner's layouts for all components of this
// form, not just for layout_grid_.
void TfdCustomBaseClass::btngridfieldClearClick() {
  if (!treeSet->Selected()) return;
  const QString owner = treeSet->Selected()->Text();
  if (!SQLHasRecord("SELECT TAG" + LayoutRows(owner)))
    return ShowInfoMessage("不存在 " + owner + " 的栏位格式,不用清除");
  if (HostDB->ExecSQL("DELETE" + LayoutRows(owner))) ShowInfoMessage(owner + " 的栏位格式已清除");
}

}  // namespace pelmora
