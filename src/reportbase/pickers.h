// Lets the user pick records of one table: a single key as the answer, or any number sent into a control.
//
//     const QString bom = PickDataValue({.title = "选取产品BOM", .table = "BOMDB", .key_field = "编号",
//                                        .fields = "编号,版本号", .condition = Sql("产品编号=?", {product})});
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

class TClass;
class TControl;

struct PickerSettings {
  QString title;
  QString table;
  /// The column whose value is handed back.
  QString key_field;
  /// The select list. The search box looks in its first column.
  QString fields;
  /// Without WHERE.
  Sql condition = {};
  /// The key field when empty.
  QString order = {};
  /// The key that the cursor starts on.
  QString initial_value = {};
};

/// The chosen key; empty when the user chose none. `add_form` is the editor behind 新增 and 修改.
QString PickDataValue(const PickerSettings& settings, const TClass* add_form = nullptr);

// These find the editor in the host's class list, and show a message instead of the picker when it is not there.
QString PickDataValueWithAddForm(const QString& add_form, const PickerSettings& settings);
/// Sends each chosen key to `target` with CDBSetText, which a grid takes as a new line.
void ShowAddDataPicker(TControl& target, const QString& add_form, const PickerSettings& settings);

enum class MaterialChoice {
  kAny = 0,
  kPurchased = 1,  ///< no finished goods; the party is a supplier
  kSold = 2,       ///< no raw materials; the party is a customer
};

struct MaterialQuery {
  MaterialChoice kind = MaterialChoice::kAny;
  /// Leaves out the materials whose main supplier or customer is someone else.
  QString party = {};
  Sql condition = {};
  bool include_virtual = false;
  QString initial_value = {};
};

void SelectMaterialOrGoods(TControl& target, const MaterialQuery& query);
void SelectCodeAndName(TControl& target, const Sql& condition = {}, const QString& initial_value = {});
void SelectSupplier(TControl& target, const Sql& condition = {}, const QString& initial_value = {});

}  // namespace pelmora
