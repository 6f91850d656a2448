#include "reportbase/pickers.h"

#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "reportbase/record_picker.h"

namespace pelmora {
namespace {

const TClass* FindAddForm(const QString& class_name) {
  const TClass* add_form = FindFormClass(class_name);
  if (!add_form) ShowInfoMessage("无法加载此功能模块" + class_name);
  return add_form;
}

/// The view repeats a material for each of its makers.
void SelectMaterials(TControl& target, const QString& title, const Sql& condition, const QString& initial_value) {
  ShowAddDataPicker(target, "TfAddSP",
                    {title, "SPKHBH_VIEW", "物料编号", "DISTINCT 物料编号,品名规格", condition, {}, initial_value});
}

Sql OfPartyOrNone(const QString& column, const QString& party) {
  return party.isEmpty() ? Sql() : Sql("ISNULL(" + column + ",'') IN (?,'')", {party});
}

}  // namespace

QString PickDataValue(const PickerSettings& settings, const TClass* add_form) {
  const Owned<TfrmSelectDataForm> picker = TfrmSelectDataForm::CreateForSelect(add_form, settings);
  return picker->ShowModal() == mrOk ? picker->GetSelectedValue() : QString();
}

QString PickDataValueWithAddForm(const QString& add_form, const PickerSettings& settings) {
  const TClass* editor = FindAddForm(add_form);
  return editor ? PickDataValue(settings, editor) : QString();
}

void ShowAddDataPicker(TControl& target, const QString& add_form, const PickerSettings& settings) {
  if (const TClass* editor = FindAddForm(add_form))
    TfrmSelectDataForm::CreateForAdd(target, editor, settings)->ShowModal();
}

void SelectMaterialOrGoods(TControl& target, const MaterialQuery& query) {
  const bool purchased = query.kind == MaterialChoice::kPurchased;
  QList<Sql> terms = {query.condition.Enclosed("(", ")")};
  if (purchased) terms += {OfPartyOrNone("主供应商", query.party), "类型<>'成品'"};
  if (query.kind == MaterialChoice::kSold) terms += {OfPartyOrNone("主客户", query.party), "类型<>'原材料'"};
  if (!query.include_virtual) terms += Sql("类型<>'虚拟件'");
  SelectMaterials(target, purchased ? "选取货品" : "选取物料", Sql::Join(terms, " AND "), query.initial_value);
}

void SelectCodeAndName(TControl& target, const Sql& condition, const QString& initial_value) {
  SelectMaterials(target, "选取编号品名", condition, initial_value);
}

void SelectSupplier(TControl& target, const Sql& condition, const QString& initial_value) {
  ShowAddDataPicker(target, "TfAddGYS",
                    {"选取供应商", "CGGYSB", "供应商名", "供应商名,供应商代码", condition, {}, initial_value});
}

}  // namespace pelmora
