// The base form of every editor of one master-data record; frame/windows/record_editors.h opens it.
//
// In the form file: FILEINFO (table and key fields), ActiveControl, and bound controls directly on the form, with
// `OnKeyDown = ReturnKeyDown`. The buttons take the lowest 52 pixels and follow the form's size. The Caption of
// lblUnionText lists the column headers from which a double click in a report opens this editor.
#pragma once

#include <span>

#include "controls/data/table_info.h"
#include "frame/binding/bound_controls.h"
#include "frame/printing/print_run.h"
#include "frame/scripts/row_data.h"
#include "frame/windows/record_editors.h"
#include "hostapi/rights.h"

namespace pelmora {

/// A column of another table that names a record by its key, and what users call that table.
struct KeyUse {
  const char* meaning;
  const char* table;
  const char* column;
};

class TkvFormAttr;

class TbasedataForm : public TForm, public RecordEditorRole {
  PELMORA_CLASS(TbasedataForm, TForm);

 public:
  // Bits of FILEINFO's Tag.
  static constexpr int kKeyMayBeEmpty = 1;
  static constexpr int kSavesCopyQuietly = 4;

  void SetRecord(const QString& key, const QString& presets, TkvGrid* list) override;
  bool IsNewRecord() const { return KeyValues.isEmpty(); }
  /// The text of the control bound to that field.
  virtual bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr);

  /// With the format in cfg/ that is named after the form; without it, a message.
  void PrintRecord(PrintMode mode);
  /// The card of the record's visible fields, with which it prints until someone lays another file.
  QByteArray StandardFormat() const;

  void WndProc(TMessage& message) override;

  COMPONENT(TCDBInfo, FILEINFO);

 protected:
  enum class SaveKind { kRecord = 0, kCopy = 1 };

  void Construct() override;
  /// However the editor is left after a change, it answers mrYes and tells the other forms.
  void DoClose(TCloseAction& action) override;

  virtual void InitForm() {}
  virtual void AfterFormShow() {}
  /// Master data of that change code has changed.
  virtual void DataChangeNotice(int /*code*/) {}
  virtual QString GetTableName() { return FILEINFO->TableName(); }
  virtual void LoadData();
  virtual void ClearData();
  /// The record keeps its key while any of these names it: they would name a record that is gone.
  virtual std::span<const KeyUse> KeyUses() const { return {}; }
  /// Shows why it refuses.
  virtual bool CheckData(SaveKind kind);
  // These two run inside the transaction. False (the reason has been shown), or an error, rolls it back.
  virtual bool SaveData();
  virtual bool AfterSaveData() { return true; }
  /// After a new record or a copy was saved, and after a delete.
  virtual void AfterDataChanged() {}

  QString GetControlKeyValues(const QString& separator);
  Sql GetControlKeyCondition();
  Sql GetKeyValuesCondition(const QString& key_values) const;
  void ApplyPresetValues();
  void LoadKey(const QString& key_values);
  /// 制单 and 建档时间 for a new record, 修改时间 and 修改人 for one that was stored before.
  void Stamp(DataSet& record, bool is_new);
  bool HasRight(ListRight right) const;

  /// Enter moves on.
  void ReturnKeyDown(TObject* sender, int& key, TShiftState shift);
  /// Emptying a row's key cell deletes the row.
  void Grid1SetEditText(TObject* sender, int col, int row, const QString& text);

  /// The key of the stored record, one value a line; empty for a new one.
  QString KeyValues;
  /// Comma text of "field=value", for a new record.
  QString PresetValues;
  Weak<TkvGrid> ListGrid;
  /// Their direct children are loaded and saved. The form itself is the first.
  ControlList Containers;
  /// What the other forms are told after a change; 0 for nothing.
  int ChangeCode = 0;

 private:
  void ShowRights();
  /// Without the price right, the editor has no place for a price, and keeps the stored one.
  void WithholdPrices();
  QStringList ControlKeyValues(QStringList* fields = nullptr);
  /// `log` writes the record's log row within the save, so that the record is stored with it or not at all.
  bool CheckAndSave(SaveKind kind, const std::function<void()>& log = {});
  /// False, with a message that says where, while the loaded key is in use.
  bool CheckKeyUnused(const QString& new_key);
  void BrowseTo(int row);

  void FormShow();
  void aSaveExecute();
  void aSaveNoExitExecute();
  void btnSaveAsClick();
  void aDeleteExecute();
  void aExitExecute() { Close(); }
  void Action10999Execute();
  void aLastExecute();
  void aNextExecute();
  /// A site that gives the action Tag 1 prints at once.
  void aPrintExecute(TObject* sender) { PrintRecord(PrintMode(dynamic_cast<TComponent&>(*sender).Tag())); }
  void frReportGetValue(const QString& name, Variant& value);
  void grlSqlExecute();
  void FormAttrSetAttrEvent(TObject* sender, TComponent* component, const QString& attribute, const QString& value,
                            bool& handled);

  COMPONENT(TkvFormAttr, FormAttr);
  COMPONENT(TfrReport, frReport);
  COMPONENT(TControl, lblUnionText);
  COMPONENT(TControl, btnSaveAs);
  COMPONENT(TAction, aSave);
  COMPONENT(TAction, aSaveNoExit);
  COMPONENT(TAction, aDelete);

  QStringList key_fields_;
  Weak<TWinControl> FirstControl;
  TGridRowData row_data_;
  bool has_changed_data_ = false;
};

}  // namespace pelmora
