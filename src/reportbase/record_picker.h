// The window behind the functions of pickers.h.
#pragma once

#include "platform/ui/form.h"
#include "reportbase/pickers.h"

namespace pelmora {

class TCDBComboBox;
class TkvGrid;

class TfrmSelectDataForm : public TForm {
  PELMORA_CLASS(TfrmSelectDataForm, TForm);

 public:
  /// Stays open while the user sends keys to `target`.
  static Owned<TfrmSelectDataForm> CreateForAdd(TControl& target, const TClass* add_form,
                                                const PickerSettings& settings);
  /// Closes with mrOk on the first choice.
  static Owned<TfrmSelectDataForm> CreateForSelect(const TClass* add_form, const PickerSettings& settings);

  void QueryData();
  /// The key of the current row; empty without one.
  QString GetSelectedValue() const;

  void WndProc(TMessage& message) override;

  COMPONENT(TCDBComboBox, cbxSelect);
  COMPONENT(TkvGrid, Grid1);

 private:
  static Owned<TfrmSelectDataForm> CreateFor(const TClass* add_form, const PickerSettings& settings);

  QString KeyOf(int row) const;
  int SearchedCol() const;
  /// False when no row has that text.
  bool GoToRowWith(int col, const QString& text);
  void SendKeyOf(int row);
  void EditRecord(const QString& key);

  void aNewExecute();
  void aEditExecute();
  void aAddToExecute();
  void aEscExecute() { Close(); }
  void Grid1KeyDown(TObject* sender, int& key, TShiftState shift);
  void Grid1CellDblClick(TObject* sender, int col, int row, bool valid);
  void cbxSelectChange();
  void cbxSelectKeyDown(TObject* sender, int& key, TShiftState shift);

  COMPONENT(TAction, aNew);
  COMPONENT(TAction, aEdit);
  COMPONENT(TControl, btnAddTo);

  PickerSettings settings_;
  const TClass* add_form_ = nullptr;
  Weak<TControl> target_;
};

}  // namespace pelmora
