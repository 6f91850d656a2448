/*
 * Opens the record picker over the fixture's orders and checks which keys it answers or sends into
 * a grid. The tests drive it by keyboard and mouse from work queued before the call, which comes
 * back once the window is closed.
 */
#include "controls/data/data_combo_boxes.h"
#include "reportbase/orders_fixture.h"
#include "reportbase/record_picker.h"

namespace pelmora {
namespace {

class Picker : public OrdersTest {
 protected:
  /// As a host would that has an editor of its own.
  static void OfferEditorAs(const QString& name) {
    // Enters the trial editor under the given name in the shared HostClassList. The first test
    // leaves TfAddKH out and gets a message instead of a picker.
    HostClassList->Add(name, tdClassData{.form_class = &TTrialEditor::Class()});
  }

  static TkvGrid& Lines() {
    return Find<TkvGrid>(ShowFormFrom("object f: TForm object lines: TkvGrid ValidMaxPos = True SaveStyle = False "
                                      "Columns = <item DispText = '编号' end> end end"),
                         "lines");
  }

  // The condition leaves out A4, made by 王五, and the descending order lists A3, A2, A1. The picker
  // starts on A2 although the key is given as a2.
  const PickerSettings orders_ = {"选取订单",  "ORDERS", "单号", "单号,客户", Sql("制单<>?", {"王五"}),
                                  "单号 DESC", "a2"};
};
ON_BOTH_ENGINES(Picker);

TEST_P(Picker, AnswersTheChosenKeyOrNothing) {
  using Work = void (*)(TfrmSelectDataForm&);
  // From A2, Up leads to A3, and grid row 3 holds A1. Typing A4 finds nothing, as the condition
  // excludes it, so the picker stays open and Esc answers an empty key.
  const std::pair<Work, const char*> ways[] = {
      {[](auto& picker) { Press(picker, "F5"); }, "A2"},
      {[](auto& picker) { Type(picker, "a1\n"); }, "A1"},
      {[](auto& picker) { Press(picker, "Tab, Up, Return"); }, "A3"},
      {[](auto& picker) { DoubleClickCell(*picker.Grid1, "客户", 3); }, "A1"},
      {[](auto& picker) { Type(picker, "A4\n"), Press(picker, "Esc"); }, ""},
      {[](auto& picker) { ExpectSoundLayout(picker), KeepPicture(picker, "picker"), picker.Close(); }, ""}};
  for (const auto& [work, key] : ways) {
    ExpectForm<TfrmSelectDataForm>(work);
    EXPECT_EQ(PickDataValue(orders_), key);
  }
  ExpectForm<TfrmSelectDataForm>([](auto& picker) { Press(*picker.Grid1, "Return"); });
  // No order fits 1=0, so Return in the empty grid has no row to answer.
  EXPECT_EQ(PickDataValue({"空", "ORDERS", "单号", "单号", "1=0"}), "");
  ExpectMessage("无法加载此功能模块TfAddKH");
  EXPECT_EQ(PickDataValueWithAddForm("TfAddKH", orders_), "");
}

TEST_P(Picker, SendsTheSelectedKeysIntoAGridInTheirOrder) {
  OfferEditorAs("TfAddDD");
  TkvGrid& lines = Lines();
  ExpectForm<TfrmSelectDataForm>([](TfrmSelectDataForm& picker) {
    // The window stays open after sending A2. Down then goes to A1, and two steps with Shift
    // extend the choice up to A3; the keys arrive in the order of the list, not in that of
    // choosing.
    Press(picker, "Return");
    Press(picker, "Tab, Down, Shift+Up, Shift+Up, Return");
  });
  ShowAddDataPicker(lines, "TfAddDD", orders_);
  EXPECT_EQ(GridText(lines), "A2; A3; A2; A1");
}

TEST_P(Picker, ListsEachFittingMaterialOnce) {
  Run("INSERT INTO SPMCB(物料编号,类型,主供应商,主客户) VALUES('F','成品',NULL,'甲'),('H','半成品','',NULL),"
      "('R1','原材料','甲',NULL),('R2','原材料','乙',NULL),('V','虚拟件',NULL,NULL)");
  Run("INSERT INTO SPKHBHB(物料编号,厂商) VALUES('R1','甲'),('R1','乙')");
  OfferEditorAs("TfAddSP");
  using enum MaterialChoice;
  // R1 has two rows in SPKHBHB but is listed once. Asking for 甲 drops R2, which belongs to 乙, but
  // keeps H, which names no supplier. Among sold goods for 乙, F drops out because its customer is
  // 甲, and V comes in through include_virtual.
  const std::pair<MaterialQuery, const char*> cases[] = {
      {{kPurchased}, "H; R1; R2"},
      {{kPurchased, "甲"}, "H; R1"},
      {{.kind = kSold, .party = "乙", .include_virtual = true}, "H; V"},
      {{.condition = "物料编号='V' OR 物料编号='F'"}, "F"}};
  for (const auto& [query, listed] : cases) {
    ExpectForm<TfrmSelectDataForm>([listed = listed](TfrmSelectDataForm& picker) {
      EXPECT_EQ(GridText(*picker.Grid1, "物料编号"), listed);
      picker.Close();
    });
    SelectMaterialOrGoods(Lines(), query);
  }
}

}  // namespace
}  // namespace pelmora
