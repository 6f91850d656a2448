// The list of one master-data table, whose rows are added and changed in a record editor.
// A list names that editor by overriding DataFormClass; all else is in its form file.
#pragma once

#include "reportbase/condition_report.h"

namespace pelmora {

class TbasebiaoForm : public TfbiaoBaseClass2 {
  PELMORA_CLASS(TbasebiaoForm, TfbiaoBaseClass2);

 protected:
  void Construct() override;
  Sql GetRightsFilter() override;
  void Grid1DblClick() override { aEdit->Execute(); }

  // True when the table has changed.
  virtual bool AddRecord() { return EditRecord({}); }
  virtual bool EditRecord(const QString& key_values);
  virtual bool DeleteRecord(const Sql& condition);
  virtual void ChooseColumns();
  virtual QString GetTableName();

  virtual bool HasKeyColumns();
  // Of the current row; empty when that is no record.
  /// One value a line.
  virtual QString GetKeyValues();
  virtual Sql GetKeyCondition();

  COMPONENT(TAction, aAdd);
  COMPONENT(TAction, aEdit);
  COMPONENT(TAction, aDelete);
  COMPONENT(TAction, aImport);

 private:
  QStringList CurrentKeyCells();

  void aAddExecute();
  void aEditExecute();
  void aDeleteExecute();
  void aImportExecute();
};

}  // namespace pelmora
