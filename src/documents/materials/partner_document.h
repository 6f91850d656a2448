// What the documents for a customer and those for a supplier share: the partner's record in scripts and prints,
// currency and rate, the limits on prices, and material lists that leave out what belongs to other partners.
//
// In the form file the partner's box comes before the controls that it fills, so that a stored document's own values
// are loaded over those of the partner's record.
#pragma once

#include "controls/edits/combo_box.h"
#include "documents/materials/material_document.h"

namespace pelmora {

/// How the sales side and the purchase side differ.
struct TradeSide {
  /// 客户 or 供应商: the head's field, and the start of the names that read the partner's record.
  QString partner;
  QString table;
  QString name_column;
  bool sells;
  QString price_too_high;
  QString price_too_low;
};

class TfdPartnerBaseClass : public TfdMaterialBaseClass {
  PELMORA_CLASS(TfdPartnerBaseClass, TfdMaterialBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TkvComboBox, cBB);
  COMPONENT(TCDBEdit, eHL);

 protected:
  virtual const TradeSide& Side() const = 0;
  virtual TkvComboBox& PartnerBox() const = 0;
  /// The partners that this user may see, which lists ask for as [可见厂商WHERE]; empty for all.
  virtual Sql PartnerScope() const = 0;
  /// The rows of SPKHBH_VIEW that this document may use. Never empty.
  virtual Sql GetMaterialCondition();

  SaveResult CheckBillData() override;
  /// 1 while the box is empty.
  long double Rate() const;
  /// Finds the partner in its table.
  Sql PartnerCondition() const;

 private:
  bool PartnerVariable(const QString& name, Variant& value) const;
  QString PriceRefusal(const QString& material, const QString& price) const;

  void cBBSetNewText();
  void Grid1LoadData();
  void Grid1EndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text);
};

}  // namespace pelmora
