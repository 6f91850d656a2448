// The rights page: a check box for each action, its menu of sub-rights, and the two limits kept in CFGOQXB.

#include "frame/binding/lists.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/main/plugin_form.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/action.h"
#include "platform/ui/button.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/pages.h"

namespace pelmora {
namespace {

constexpr int kFirstBoxLeft = 20;
constexpr int kFirstBoxTop = 15;
constexpr int kBottomMargin = 12;
constexpr int kColumnPitch = 200;
constexpr int kRowPitch = 28;
constexpr int kBoxWidth = 190;

/// In a box's HelpContext: its menu has been open.
constexpr int kPopupMarker = 0x100;
/// Menu items with a higher Tag are commands, not sub-rights.
constexpr int kHighestSubRightTag = 10;

int RightsTagOf(const TCheckBox& box) { return RightsBoxTag::From(box.Tag()).rights_tag; }
quint16 UnitOf(const TCheckBox& box) { return RightsBoxTag::From(box.Tag()).unit; }
// A box's Tag packs the rights tag together with the 16-bit unit of sub-rights. Only the unit is
// replaced here, so the box keeps its link to the action and to its twins.
void SetUnit(TCheckBox& box, quint16 unit) { box.SetTag(RightsBoxTag{RightsTagOf(box), unit}.Packed()); }

/// 0 for an action that gets no box.
int BoxTagOf(const TAction& action) {
  const int list_tag = action.ActionList()->Tag();
  if (!action.Visible() || !action.OnExecute || list_tag < 0 || action.Tag() < 0) return 0;
  // An untagged action gets the number that NumberTags would give it: list tag 200 and index 4
  // make 204. If both tags are 0 the result is 0, and there is no box.
  return action.Tag() == 0 && list_tag > 0 ? list_tag + action.Index() : action.Tag();
}

TCheckBoxState StateOf(const TMenuItem& sub_rights) {
  int ticked = 0;
  int offered = 0;
  for (const TMenuItem* item : sub_rights.Items()) {
    if (!item->Visible() || item->IsLine()) continue;
    ticked += item->Checked();
    // Commands are not counted as offered, so an unticked command does not keep the box gray. With
    // three sub-rights offered, two ticks give gray and three give checked.
    offered += item->Tag() <= kHighestSubRightTag;
  }
  return ticked == 0 ? cbUnchecked : ticked < offered ? cbGrayed : cbChecked;
}

/// One row of CFGOQXB: a limit of the edited user under the tag of the box whose menu is open.
class UserLimit {
 public:
  // The user and the tag are fixed here, from the box that jKeHuContextPopup stored last, so a
  // box's menu must have been opened before a limit is made.
  explicit UserLimit(QString kind)
      : user_(HostSettings->Value("XQUSER")),
        tag_(IntToStr(RightsTagOf(*HostSettings->Slots().open_rights_box))),
        kind_(std::move(kind)) {}

  QString Read() const { return GetSQLValue("SELECT DESSTR" + ThisRow()); }
  void Write(const QString& value) const {
    WriteRow("CFGOQXB", {{"OWNER", user_}, {"Tag", tag_}, {"OFFSET", kind_}}, {{"DESSTR", value}});
  }
  void Remove() const { HostDB->ExecSQL("DELETE" + ThisRow()); }

 private:
  Sql ThisRow() const { return {" FROM CFGOQXB WHERE OWNER=? AND Tag=? AND OFFSET=?", {user_, tag_, kind_}}; }

  QString user_;
  QString tag_;
  QString kind_;
};

}  // namespace

void TfdBasePluninForm::BuildRightsPage() {
  // More than one control on the first page means that it was laid out by design, and nothing is
  // added to it.
  if (palQX->Pages().empty() || palQX->Pages().front()->ControlCount() > 1) return;
  TWinControl& page = *palQX->Pages().front();
  QPoint place(kFirstBoxLeft, kFirstBoxTop);
  for (const TAction* action : ActionList1->Actions()) {
    if (BoxTagOf(*action) == 0) continue;
    // Starts a new column once the next top edge lies below the margin. On a page 400 high the
    // limit is 388: fourteen boxes stand at 15 to 379, and the next, due at 407, goes to the top
    // at x = 220.
    if (page.Height() - kBottomMargin < place.y()) place = {place.x() + kColumnPitch, kFirstBoxTop};
    auto* box = Create<TCheckBox>(this);
    box->SetParent(&page);
    box->SetBounds(place.x(), place.y(), kBoxWidth, box->Height());
    box->SetTag(BoxTagOf(*action));
    box->SetCaption(action->Caption());
    // The low bits carry the action's kind over to the box; jKeHuContextPopup later adds its own
    // marker to the same number.
    box->SetHelpContext(action->HelpContext());
    box->SetPopupMenu(RightsMenuFor(*action));
    box->OnContextPopup.Bind(*this, "jKeHuContextPopup");
    box->OnClick.Bind(*this, "GroupBox1Click");
    place.ry() += kRowPitch;
  }
}

TPopupMenu* TfdBasePluninForm::RightsMenuFor(const TAction& action) {
  // The two spare menus count only when they have items; otherwise the box gets no menu at all.
  const auto if_filled = [](TPopupMenu* menu) { return menu->Items()->Count() > 0 ? menu : nullptr; };
  switch (KindOf(action)) {
    case ActionKind::kDocument: return popmenuBillDan;
    case ActionKind::kMasterData: return popupBaseData;
    case ActionKind::kDocumentList: return popmenuBillBiao;
    case ActionKind::kReport: return popmenuBiao;
    case ActionKind::kSpare1: return if_filled(popmenuBK1);
    case ActionKind::kSpare2: return if_filled(popmenuBK2);
    default: return nullptr;
  }
}

std::vector<TCheckBox*> TfdBasePluninForm::TwinsOf(const TCheckBox& box) const {
  // The host may have moved the page into a page control that holds other modules' pages too.
  const auto& pages = dynamic_cast<const TPageControl&>(*box.Parent()->Parent());
  std::vector<TCheckBox*> twins;
  for (const TWinControl* page : pages.Pages()) {
    // Only boxes placed directly on a page are compared. The unit plays no part in the match, so
    // twins are found even while their sub-rights differ.
    for (TControl* control : page->Controls()) {
      auto* other = dynamic_cast<TCheckBox*>(control);
      if (other && other != &box && RightsTagOf(*other) == RightsTagOf(box)) twins.push_back(other);
    }
  }
  return twins;
}

void TfdBasePluninForm::SyncTwinBoxes(const TCheckBox& box) {
  for (TCheckBox* twin : TwinsOf(box)) {
    // The tags are equal in their rights part already, so copying the whole Tag brings over just
    // the unit; the state follows to match it.
    twin->SetTag(box.Tag());
    twin->SetState(box.State());
  }
}

TPopupMenu* TfdBasePluninForm::FindTwinMenu(const TCheckBox& box) const {
  for (const TCheckBox* twin : TwinsOf(box)) {
    // A twin whose menu has been open is preferred, so that twins share one menu; without such a
    // twin the box keeps its own.
    if (twin->HelpContext() & kPopupMarker && twin->PopupMenu()) return twin->PopupMenu();
  }
  return box.PopupMenu();
}

void TfdBasePluninForm::GroupBox1Click(TObject* sender) {
  auto& box = dynamic_cast<TCheckBox&>(*sender);
  // Gray stands for a partial choice made in the menu, so its unit is left alone. A full tick
  // grants every sub-right, and an empty box has none.
  if (box.State() != cbGrayed) SetUnit(box, box.Checked() ? RightsString::kEverySubRight : 0);
  SyncTwinBoxes(box);
}

void TfdBasePluninForm::jKeHuContextPopup(TObject* sender) {
  auto& box = dynamic_cast<TCheckBox&>(*sender);
  // The search for a twin's menu happens only at the first opening; the marker set next keeps the
  // menu chosen then.
  if (!(box.HelpContext() & kPopupMarker)) box.SetPopupMenu(FindTwinMenu(box));
  box.SetHelpContext(box.HelpContext() | kPopupMarker);
  // Stored before the test for a menu, because MenuItemN3Click and UserLimit find their box
  // through this slot.
  HostSettings->Slots().open_rights_box = &box;
  if (!box.PopupMenu()) return;
  for (TMenuItem* item : box.PopupMenu()->Items()->Items()) {
    // The menu can serve many boxes, so its ticks are set anew from this box's unit: unit 5 is
    // binary 101 and ticks items 0 and 2. Items with another Tag than 0 keep the ticks they have.
    if (item->Visible() && item->Tag() == 0) item->SetChecked(UnitOf(box) >> item->MenuIndex() & 1);
  }
}

void TfdBasePluninForm::MenuItemN3Click(TObject* sender) {
  auto& item = dynamic_cast<TMenuItem&>(*sender);
  TCheckBox& box = *HostSettings->Slots().open_rights_box;
  item.SetChecked(!item.Checked());
  const int bit = 1 << item.MenuIndex();
  // Ticking the item at index 2 turns unit 1 into 1 | 4 = 5, and clearing it gives 1 again. The
  // item's own tick has to change before this, as StateOf below counts the ticks in the menu.
  SetUnit(box, item.Checked() ? UnitOf(box) | bit : UnitOf(box) & ~bit);
  box.SetState(StateOf(*item.Parent()));
  SyncTwinBoxes(box);
}

void TfdBasePluninForm::Nbdate9000Click() {
  const UserLimit day_range("D");
  QString days = day_range.Read();
  if (!InputQuery("提示", "输入报表天数范围", days)) return;
  // Blank input lifts the limit by deleting its row, whereas Cancel above leaves the row as it
  // was.
  if (Trim(days).isEmpty()) return day_range.Remove();
  // The default -1 makes text that is no number fail the same test as a negative number; 0 passes
  // and is stored.
  if (StrToIntDef(days, -1) < 0) return ShowMessage("请输入数字");
  day_range.Write(IntToStr(StrToInt(days)));
}

void TfdBasePluninForm::NDJListClick() {
  const UserLimit visible_users("UR");
  LoadSQLToStrings(chklstSL->Items(), "SELECT 用户名 FROM STDLB WHERE ISNULL(属性,'')=''");
  // The names must be in the list before the stored ones can be ticked. Nothing is written until
  // the popup is confirmed, so Cancel keeps the old choice.
  SetCheckListFromText(*chklstSL, visible_users.Read(), ",");
  if (ShowPanelInPopup(*panelSL, this, "指定可查看谁的数据", chklstSL) != mrOk) return;
  visible_users.Write(GetCheckedItemsText(*chklstSL, ","));
}

}  // namespace pelmora
