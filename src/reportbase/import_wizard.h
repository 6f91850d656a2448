// Brings the first sheet of a workbook into a master-data table or into documents. Row 1 names the columns.
#pragma once

#include "docbase/document_import.h"
#include "platform/ui/form.h"

namespace pelmora {

class DataSet;
class Sheet;
class TAction;
class TCheckBox;
class TEdit;
class TMemo;
class TOpenDialog;
class TPageControl;
class TPanel;
class TProgressBar;
class TRadioButton;
class TTabSheet;

class TfrmImportData : public TForm, public DocumentImportRole {
  PELMORA_CLASS(TfrmImportData, TForm);

 public:
  /// `key_fields` is a comma text.
  static Owned<TfrmImportData> CreateForTable(const QString& table, const QString& key_fields);
  /// The wizard for a document form, which has no page of options.
  void ImportInto(TfdCustomBaseClass& document) override;

  COMPONENT(TCheckBox, chkClearOld);
  COMPONENT(TRadioButton, radioReplaceOld);

 private:
  /// The sheet column of each field that has one.
  using ColumnMap = QList<std::pair<QString, int>>;

  void ImportToTable(const Sheet& sheet);
  void ImportToGrid(const Sheet& sheet);
  /// Empty when nothing is to be imported.
  ColumnMap MapColumns(const Sheet& sheet, DataSet& table);
  ColumnMap MapKeys(const ColumnMap& columns);
  /// False for a row that is passed over.
  bool ImportRecord(const Sheet& sheet, int row, DataSet& table, const ColumnMap& columns, const ColumnMap& keys);
  void LogFailure(int row, const Exception& error);
  bool UserStopsAfterFailure() const;
  void ShowProgress(int row);

  void FormCreate();
  void btnOpenClick();
  void aLastExecute();
  void aNextExecute();
  void PageControl1Change();
  void BitBtn1Click();
  void Action1Execute() { Close(); }

  COMPONENT(TPageControl, PageControl1);
  COMPONENT(TTabSheet, TabSheet2);
  COMPONENT(TEdit, edtFileName);
  COMPONENT(TOpenDialog, OpenDialog1);
  COMPONENT(TRadioButton, radioIgnore);
  COMPONENT(TAction, aLast);
  COMPONENT(TAction, aNext);
  COMPONENT(TPanel, lblHints);
  COMPONENT(TProgressBar, prsBar);
  COMPONENT(TMemo, meoHints);

  QString table_;
  QStringList key_fields_;
  Weak<TForm> document_;
  /// The run's lines, which reach meoHints at its end.
  QStringList log_;
};

}  // namespace pelmora
