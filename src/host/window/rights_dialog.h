// Where the administrator chooses a user and ticks, on the module's rights page, what that user may do.
#pragma once

#include "host/host.h"
#include "platform/ui/form.h"

namespace pelmora {

class TCheckBox;
class TLabel;
class TListBox;
class TPanel;

class TRightsDialog : public TForm {
  PELMORA_CLASS(TRightsDialog, TForm);

 public:
  /// Borrows the module's pages until it is freed.
  TRightsDialog(Host& host, TPageControl& rights_pages);

  bool CloseQuery() override { return SettleChanges(); }

 protected:
  void Construct() override;
  void Destruct() override;

 private:
  std::vector<TCheckBox*> Boxes() const;
  void ShowRightsOf(const QString& user);
  RightsString TickedRights() const;
  /// Asks about unsaved ticks. False when the administrator wants to stay.
  bool SettleChanges();

  void lstUsersClick();
  void btnSaveClick();
  void chkOtherClick(TObject* sender);

  COMPONENT(TListBox, lstUsers);
  COMPONENT(TPanel, palPages);
  COMPONENT(TWinControl, grpOther);
  COMPONENT(TLabel, lblHint);
  COMPONENT(TControl, btnSave);

  Host& host_;
  TPageControl& pages_;
  TWinControl* pages_home_;
  /// The module's menus store their limits for the user that this setting names.
  ScopedSetting edited_user_setting_;
  QString user_;
  RightsString stored_;
};

}  // namespace pelmora
