// The dialog in which a user chooses the columns of a grid and, for a report, its totals, groups and order.
#pragma once

#include "platform/core/string_list.h"
#include "platform/db/field_type.h"
#include "platform/ui/form.h"

namespace pelmora {

class TCheckBox;
class TCheckListBox;
class TListBox;

/// All lists of names are comma texts.
class TfSetColum : public TForm {
  PELMORA_CLASS(TfSetColum, TForm);

 public:
  static Owned<TfSetColum> CreateForColumns(const QString& table, const QString& shown, const QString& excluded);
  static Owned<TfSetColum> CreateForReport(const QString& table, const QString& shown, const QString& grouped,
                                           const QString& totalled, const QString& sorted, const QString& excluded);
  /// For columns that come from no table: `fields` carry their FieldType, and their order is not the user's to choose.
  static Owned<TfSetColum> CreateForFields(const TStringList& fields, const QString& shown, const QString& grouped,
                                           const QString& totalled);

  /// False when the table could not be read.
  bool HasFields() const;
  FieldType TypeOf(const QString& field) const;
  /// Ticks these as well.
  void CheckFields(const QString& names);

  QString GetCheckedFields() const;
  QString GetTotalFields() const;
  QString GetGroupFields() const;
  QString GetOrderFields() const;

  COMPONENT(TCheckBox, chkSumAll);

 private:
  void LoadFields(const QString& table, const QString& shown, const QString& excluded);
  void SetUpReport(const QString& grouped, const QString& totalled);
  void OfferTotal(int field);
  /// Inserts the current field at `index`, or appends it, unless the list has it.
  void TakeCurrentField(TListBox& list, int index = -1);

  void lstFieldClickCheck();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void lstOrderDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void lstGroupDragDrop(TObject* sender, TObject* source, int x, int y);
  void lstOrderDragDrop(TObject* sender, TObject* source, int x, int y);

  COMPONENT(TCheckListBox, lstField);
  COMPONENT(TCheckListBox, lstTotal);
  COMPONENT(TListBox, lstGroup);
  COMPONENT(TListBox, lstOrder);
  COMPONENT(TControl, grpField);
  COMPONENT(TControl, palReport);
  bool sets_up_report_ = false;
};

}  // namespace pelmora
