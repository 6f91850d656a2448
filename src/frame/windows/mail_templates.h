// The manager of a document form's mail templates, which are the rows of MAILMODELB.
#pragma once

#include "platform/core/sql.h"
#include "platform/ui/form.h"

namespace pelmora {

class TCDBEdit;
class TListItem;
class TListView;
class TPanel;

class TfrmSetMail : public TForm {
  PELMORA_CLASS(TfrmSetMail, TForm);

 public:
  /// `owner` is the document form's name.
  explicit TfrmSetMail(QString owner = {}) : MailOwner(std::move(owner)) {}

 protected:
  void Construct() override;

 private:
  void LoadMailList();
  Sql IsTemplate(const QString& name) const;
  bool IsNameTaken(const QString& name, const QString& own_name) const;
  /// An empty name makes a new one. True when it was stored.
  bool EditMailTemplate(const QString& name);

  void amailAddExecute();
  void btnmailEditClick();
  void btnedtMailOkClick();
  void amailClearExecute();
  void amailRenameExecute();
  void amailExitExecute() { Close(); }
  void edtNameKeyDown(TObject* sender, int& key, TShiftState shift);

  COMPONENT(TListView, listMail);
  COMPONENT(TPanel, palMail);
  COMPONENT(TCDBEdit, edtName);
  QString MailOwner;
  QString edited_name_;
};

}  // namespace pelmora
