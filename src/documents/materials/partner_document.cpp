/*
 * Answers script names from the partner's record and from the list conditions, and checks what the
 * user enters against the database. Side, PartnerBox and PartnerScope supply what differs between
 * selling and buying, so this code names neither table nor box itself. A new currency brings its
 * rate, and that rate goes into the price check.
 */
#include "documents/materials/partner_document.h"

#include "documents/materials/material_classes.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"
#include "reportbase/pickers.h"

namespace pelmora {

PELMORA_PUBLISH(TfdPartnerBaseClass) {
  HANDLER(cBBSetNewText);
  HANDLER(Grid1LoadData);
  HANDLER(Grid1EndEdit);
}

bool TfdPartnerBaseClass::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  if (Inherited::GetVarValue(name, value, extra) || PartnerVariable(name, value)) return true;
  // While printing, the base's names and the partner's fields are answered, but the list
  // conditions are not.
  if (IsPrinting()) return false;
  return AnswerConditionMarker(name, kMaterialConditionMarker, value, [this] { return GetMaterialCondition(); }) ||
         AnswerConditionMarker(name, "可见厂商", value, [this] { return PartnerScope(); });
}

// With the partner 客户, the name 客户电话 reads the field 电话 of the record. If there is no such field,
// `value` stays untouched and false is returned.
bool TfdPartnerBaseClass::PartnerVariable(const QString& name, Variant& value) const {
  if (!name.startsWith(Side().partner)) return false;
  const PooledQuery record = HostDB->OpenSQL(Sql("SELECT * FROM " + Side().table + " WHERE ") + PartnerCondition());
  const Field* field = record->FindField(name.sliced(Side().partner.size()));
  if (field) value = field->AsString();
  return field;
}

Sql TfdPartnerBaseClass::PartnerCondition() const { return {Side().name_column + "=?", {PartnerBox().Text()}}; }

Sql TfdPartnerBaseClass::GetMaterialCondition() {
  // ISNULL lets materials without a 厂商 pass as well as the partner's own. While the box is empty,
  // only those without one pass.
  return Sql("ISNULL(厂商,'') IN ('', ?)", {PartnerBox().Text()}) + BuildCheckedCategoryFilter(*chklstWLLB, {}, " AND");
}

SaveResult TfdPartnerBaseClass::CheckBillData() {
  return PartnerBox().Text().isEmpty() ? Refuse("数据不完整,请选择" + Side().partner + "!") : SaveResult::kDone;
}

long double TfdPartnerBaseClass::Rate() const { return TextToFloatOrOne(eHL->Text()); }

void TfdPartnerBaseClass::cBBSetNewText() {
  if (IsIdle()) eHL->SetText(GetSQLValue({"SELECT 汇率 FROM STBZB WHERE 货币符号=?", {cBB->Text()}}));
}

void TfdPartnerBaseClass::Grid1LoadData() { SelectCodeAndName(*Grid1, GetMaterialCondition()); }

void TfdPartnerBaseClass::Grid1EndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text) {
  Inherited::Grid1EndEdit(sender, editor, col, row, text);
  const bool is_price = QStringList{"单价", "加工单价", "加工价"}.contains(Grid1->GetCells(col, 0));
  // Text that is no number counts as 0 here, and is not checked either.
  if (!IsIdle() || !is_price || TextToFloatDef(text) == 0) return;
  const QString refusal = PriceRefusal(Grid1->GetCells(Grid1->GetKeyCol(), row), text);
  if (refusal.isEmpty()) return;
  ShowInfoMessage(refusal);
  Grid1->SetNewCells(col, row, {});
}

QString TfdPartnerBaseClass::PriceRefusal(const QString& material, const QString& price) const {
  const QString rate = FormatNumber(8, false, true, Rate(), false);
  // The values stand in the order of the parameter names. The answer comes back in the last one,
  // @re: 1 is too high, 2 too low, and anything else accepts the price.
  QStringList values{material, cBB->Text(), rate, price, Side().sells ? "1" : "0", "0"};
  HostDB->CallProc("CheckJG", {"@bh", "@bb", "@hl", "@jg", "@jc", "@re"}, values, true);
  return values.last() == "1" ? Side().price_too_high : values.last() == "2" ? Side().price_too_low : QString();
}

}  // namespace pelmora
