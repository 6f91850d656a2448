// The program's window: the module's group bar on the left, its main panel as the first tab, and a tab for
// each open document and report.
#pragma once

#include "host/host.h"
#include "host/loaded_module.h"
#include "platform/ui/form.h"

namespace pelmora {

class TMenuItem;
class TPanel;
class TTabSheet;

class THostWindow : public TForm {
  PELMORA_CLASS(THostWindow, TForm);

 public:
  THostWindow(Host& host, const LoadedModule& module, QString database_name)
      : host_(host), module_(module), database_name_(std::move(database_name)) {}

  /// Opens the forms that the module has queued, and shows the notices that wait for the user.
  void Greet();
  /// Lets each open form ask about its unsaved work.
  bool CloseQuery() override;

 protected:
  void Construct() override;

 private:
  void EmbedModule();
  void OpenStartupForm(const tdStartupForm& entry);
  void ShowNotices();

  void tabHomeResize();
  void mnuRightsClick();
  void mnuExitClick() { Close(); }

  COMPONENT(TMainMenu, MainMenu);
  COMPONENT(TMenuItem, mnuRights);
  COMPONENT(TPanel, palSide);
  COMPONENT(TTabSheet, tabHome);
  COMPONENT(TPanel, palCard);
  COMPONENT(TControl, paneUser);
  COMPONENT(TControl, paneDate);
  COMPONENT(TControl, paneDatabase);
  COMPONENT(TControl, paneNews);

  Host& host_;
  const LoadedModule& module_;
  QString database_name_;
};

}  // namespace pelmora
