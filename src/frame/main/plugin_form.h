// The base of a module's main window. It is never shown: the host embeds its group bar, its menu, its main
// panel and its rights page, on which the administrator ticks what the user named by "XQUSER" may do.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TActionList;
class TCheckBox;
class TCheckListBox;
class TGroupBar;
class TkvFormAttr;
class TLabel;
class TPageControl;
class TPanel;

/// What an action opens: the low four bits of its HelpContext.
enum class ActionKind {
  kNone = 0,
  kDocument = 1,
  kMasterData = 5,
  kDocumentList = 8,
  kReport = 9,
  kSpare1 = 10,
  kSpare2 = 11
};

ActionKind KindOf(const TAction& action);

class TfdBasePluninForm : public TForm {
  PELMORA_CLASS(TfdBasePluninForm, TForm);

 public:
  COMPONENT(TGroupBar, GroupBar);
  COMPONENT(TMainMenu, MainMenu);
  COMPONENT(TPanel, palMain);
  COMPONENT(TLabel, Label1);
  COMPONENT(TPageControl, palQX);
  COMPONENT(TActionList, ActionList1);

 protected:
  void Construct() override;

  /// Puts a check box for each action on the first page, unless that is laid out already.
  virtual void BuildRightsPage();
  /// The menu of sub-rights; item i stands for bit i of the unit.
  virtual TPopupMenu* RightsMenuFor(const TAction& action);

  /// Opens the form class that the action's Category names.
  void CommonActionExecute(TObject* sender);

 private:
  void NumberParts();
  void NumberTags();
  void ApplyAttributeFile();

  /// The other boxes, on any page, with the same rights tag.
  std::vector<TCheckBox*> TwinsOf(const TCheckBox& box) const;
  void SyncTwinBoxes(const TCheckBox& box);
  TPopupMenu* FindTwinMenu(const TCheckBox& box) const;

  void GroupBox1Click(TObject* sender);
  void jKeHuContextPopup(TObject* sender);
  void MenuItemN3Click(TObject* sender);
  void Nbdate9000Click();
  void NDJListClick();

  COMPONENT(TPanel, panelSL);
  COMPONENT(TCheckListBox, chklstSL);
  COMPONENT(TPopupMenu, popmenuBillDan);
  COMPONENT(TPopupMenu, popupBaseData);
  COMPONENT(TPopupMenu, popmenuBillBiao);
  COMPONENT(TPopupMenu, popmenuBiao);
  COMPONENT(TPopupMenu, popmenuBK1);
  COMPONENT(TPopupMenu, popmenuBK2);
  COMPONENT(TkvFormAttr, FormAttr);
};

}  // namespace pelmora
