// The base of the warehouse slips: a department, the two people who hand over, and the material classes in use.
#pragma once

#include "controls/edits/combo_box.h"
#include "documents/materials/material_document.h"

namespace pelmora {

class TfdCKBaseClass : public TfdMaterialBaseClass {
  PELMORA_CLASS(TfdCKBaseClass, TfdMaterialBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TkvComboBox, cBM);
  /// The warehouse's person.
  COMPONENT(TkvComboBox, cCG);
  /// The department's person.
  COMPONENT(TkvComboBox, cRY);

 protected:
  void Construct() override;
  void BillNotify(int code) override;
  /// Without a query of its own, the pick window lists what the key column does.
  void PrepareAttDataSQL(QString& text) override;

  /// WHERE and the condition of the ticked classes, or nothing.
  Sql MaterialClassClause();
  /// Whether the lines together hold more than is allowed, which is then shown in a message that begins with `refusal`.
  static bool RefusesQuantity(long double total, long double allowed, const QString& refusal, int allowed_decimals = 8);

 private:
  void cCKItemClick();
  void Grid1LoadData();

  /// Its Hint names the classes that are used when none is ticked.
  COMPONENT(TLabel, Label2);
  /// Hidden on every slip, since each line has a warehouse of its own.
  COMPONENT(TkvComboBox, cCK);
};

}  // namespace pelmora
