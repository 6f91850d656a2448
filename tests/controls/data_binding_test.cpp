// Loading, saving and clearing bound controls through the data messages.
#include <gtest/gtest.h>

#include "controls/control_classes.h"
#include "controls/data/data_combo_boxes.h"
#include "controls/data/data_controls.h"
#include "controls/data/data_image.h"
#include "platform/ui/streaming.h"
#include "support/database.h"
#include "support/windows.h"

namespace pelmora {
namespace {

/// Notes what its controls ask of it.
class RecordForm : public TForm {
 public:
  // Swallows other messages and does not call the base class. A request is noted as message
  // number, control name and script, as in "1067 customer set".
  void WndProc(TMessage& message) override {
    if (message.Msg != CDBInitScript && message.Msg != CDBAfterSetText && message.Msg != CDBAfterSave) return;
    requests
        << QString("%1 %2 %3").arg(message.Msg).arg(message.WParam.As<TComponent>()->Name(), message.LParam.Text());
  }

  QStringList requests;
};

class DataBinding : public DatabaseTest<Contents::kEmpty> {
 protected:
  DataBinding() {
    RegisterControlClasses();
    // Only customer has Tag 1. A message for group 0 passes it by, and one for group 1 reaches it.
    ReadComponent(*form, R"(object form: TForm
      object id: TCDBEdit FieldName = 'ID' end
      object code: TCDBInplaceGridComboBox FieldName = '编号' end
      object amount: TCDBEdit FieldName = '数量' end
      object due: TkvPopupCalendar FieldName = '交期' end
      object urgent: TCDBCheckBox FieldName = '加急' DefaultChecked = True end
      object sent: TCDBCheckBox FieldName = 'sent' end
      object note: TCDBMemo FieldName = '备注' end
      object photo: TCDBLimitImage FieldName = '图片' end
      object title: TCDBLabel Caption = '标题' end
      object customer: TkvComboBox FieldName = '客户' Tag = 1 end
    end)");
    Run("CREATE TABLE t(ID int IDENTITY, 编号 varchar, 数量 float, 交期 datetime, 加急 varchar, sent int, "
        "备注 varchar, 图片 image, 客户 varchar)");
    Run("INSERT INTO t(编号,数量,交期,加急,sent,备注,客户) VALUES('A1',2.5,'2024-03-05 08:30:00','V',0,'  a','宏达')");
    record.Open("SELECT * FROM t");
  }

  // The group travels in LParam, and the result tells whether the controls managed their data.
  int Send(int number, int group = 0) {
    TMessage message{number, &record, group};
    form->Broadcast(message);
    return message.Result.Number();
  }
  // One text for each control in the order of the form, so a cleared control still shows as an
  // empty place between bars.
  QString Texts() const {
    QStringList texts;
    for (TControl* control : form->Controls()) texts << control->Perform(CDBGetText).Text();
    return texts.join('|');
  }
  void Set(const QString& name, const QString& text) { Find(*form, name).Perform(CDBSetText, text); }
  // Saves group 0 and reads the row back from the table, which shows what was really stored and
  // not what the controls hold.
  QString Saved() {
    record.Edit();
    EXPECT_EQ(Send(CDBSaveData), kDataDone);
    record.Post();
    return Rows("SELECT ID,编号,数量,交期,加急,sent,备注,客户 FROM t");
  }

  Owned<RecordForm> form = CreateOwned<RecordForm>();
  DataSet record{Db()};
};
ON_BOTH_ENGINES(DataBinding);

TEST_P(DataBinding, LoadsSavesAndClearsItsGroup) {
  EXPECT_EQ(Send(CDBGetData), kDataDone);
  // The stored 'V' shows as √, the 0 of sent as empty, and customer stays empty because it is in
  // the other group.
  EXPECT_EQ(Texts(), "1|A1|2.5|2024-03-05|√||  a||标题|");

  Set("id", "99");
  Set("code", " B2 ");
  Set("amount", "");
  Set("due", "2024-4-1");
  Set("urgent", "");
  Set("sent", "√");
  Set("customer", "other group");
  // The 99 is not written, as ID is an identity column. The code is trimmed while the memo keeps
  // its leading blanks, an empty number becomes NULL, and the new date keeps the old time of
  // 08:30:00. A check is stored as 1 in the int column.
  EXPECT_EQ(Saved(), "1|B2|NULL|2024-04-01 08:30:00||1|  a|宏达");

  // SetContainData lets id keep its 99 through the clearing. SetFieldRdOnly does not stop the memo
  // from being cleared, but keeps the emptied text out of the record. The urgent box returns to
  // its DefaultChecked state.
  Find<TCDBEdit>(*form, "id").SetContainData(true);
  Find<TCDBMemo>(*form, "note").SetFieldRdOnly(true);
  Send(CDBClearData);
  EXPECT_EQ(Texts(), "99||||√||||标题|");
  EXPECT_EQ(Saved(), "1||NULL|NULL|√|0|  a|宏达");
}

TEST_P(DataBinding, ShowsAFailureAndStopsTheBroadcast) {
  record.Edit();
  // There is no such day, so due fails. As note comes later on the form, its old text in the
  // record shows that the broadcast stopped there.
  Set("due", "2024-2-31");
  Set("note", "not reached");
  ExpectMessage("保存数据失败,错误: ");
  EXPECT_EQ(Send(CDBSaveData), kDataFailed);
  EXPECT_EQ(record["备注"].AsString(), "  a");

  // The table has no such column, so this time loading fails.
  Find<TCDBEdit>(*form, "amount").SetFieldName("没有");
  ExpectMessage("读取数据失败,错误: ");
  EXPECT_EQ(Send(CDBGetData), kDataFailed);
}

TEST_P(DataBinding, KeepsAPictureByteForByte) {
  auto& photo = Find<TCDBLimitImage>(*form, "photo");
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  photo.SetPicture(red);
  const QByteArray bytes = photo.Bytes();
  Saved();
  Send(CDBClearData);
  EXPECT_TRUE(photo.Picture().isNull());
  // Opened again so that the picture comes from the database; equal bytes mean that it was not
  // encoded anew on the way.
  record.Open();
  Send(CDBGetData);
  EXPECT_EQ(photo.Bytes(), bytes);
  EXPECT_EQ(photo.Picture().size(), red.size());
}

TEST_P(DataBinding, AsksItsFormToRunItsScripts) {
  auto& customer = Find<TkvComboBox>(*form, "customer");
  customer.SetAutoNewText(true);
  customer.SetAfterSetTextScript("set");
  customer.SetAfterSaveScript("save");
  customer.OnSetNewText = [&](TObject*, const QString& text) { form->requests << "new " + text; };
  Find<TCDBInplaceGridComboBox>(*form, "code").SetAfterSetTextScript("not for a load");
  // Group 0 loads code, whose script must not be asked for by a load. Group 1 is loaded twice with
  // the same text, yet new text and script are noted just once.
  for (const int group : {0, 1, 1}) Send(CDBGetData, group);
  record.Edit();
  Send(CDBSaveData, 1);
  EXPECT_EQ(form->requests.join("; "), "new 宏达; 1067 customer set; 1068 customer save");

  form->requests.clear();
  // Blanks around a script do not make it another one, so the second entry asks for nothing. After
  // CDBScriptChanged the same script is asked for again: three entries, two requests.
  for (const char* script : {" list ", "list"}) {
    customer.SetInitScript(script);
    customer.DoEnter();
  }
  customer.Perform(CDBScriptChanged);
  customer.DoEnter();
  EXPECT_EQ(form->requests.join("; "), "1064 customer list; 1064 customer list");
}

TEST_P(DataBinding, ForgetsADefaultDataSetThatIsGone) {
  auto& amount = Find<TCDBEdit>(*form, "amount");
  {
    DataSet own(Db(), "SELECT 7 AS 数量");
    amount.SetDataSet(&own);
    // Null stands for the default data set, here the one set just above.
    amount.GetFieldData(nullptr);
  }
  // The data set has been destroyed by now. The call must still succeed and leave the 7 that was
  // loaded.
  EXPECT_EQ(amount.GetFieldData(nullptr), kDataDone);
  EXPECT_EQ(amount.Text(), "7");
}

}  // namespace
}  // namespace pelmora
