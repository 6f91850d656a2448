/*
 * Works the buttons of the record editor on the fixture's orders and then reads the tables to see
 * what was really stored. Edit queues the work, opens the editor, closes it with Esc and answers
 * whether a change was reported. One test also starts itself in child processes that end in the
 * middle of a save.
 */
#include "reportbase/orders_fixture.h"
#include "support/children.h"

namespace pelmora {
namespace {

class RecordEditor : public OrdersTest {
 protected:
  /// Answers whether the editor reported a change.
  static bool Edit(const QString& key, const std::function<void(TTrialEditor&)>& work, TkvGrid* list = nullptr) {
    ExpectForm<TTrialEditor>([&](TTrialEditor& editor) {
      work(editor);
      Press(editor, "Esc");
    });
    // Returns only after the queued work has closed the window. The preset fills the customer of a
    // new record, which is why B1 is stored with 预设.
    return ShowDataEditForm(TTrialEditor::Class(), key, "客户=预设", list);
  }
  static void ClickAndRead(TForm& editor, const QString& button, const QString& message) {
    ExpectMessage(message);
    Click(editor, button);
  }
  // Leaves out A3 and A4, which these tests do not change.
  QString Orders() { return Rows("SELECT 单号,客户 FROM ORDERS WHERE 单号 NOT IN ('A3','A4') ORDER BY 单号"); }
};
ON_BOTH_ENGINES(RecordEditor);

TEST_P(RecordEditor, SavesAndStaysOrSavesACopy) {
  EXPECT_TRUE(Edit({}, [](TTrialEditor& editor) {
    ExpectSoundLayout(editor);
    KeepPicture(editor, "record_editor");
    ClickAndRead(editor, "btnSaveNoExit", "数据不完整,单号 没有录入");
    // The second save changes the record of the first, so b1 becomes B1 and no second row appears.
    for (const char* number : {"b1", "B1"}) {
      Type(editor, "edtNumber", number);
      ClickAndRead(editor, "btnSaveNoExit", "保存数据成功");
    }
    // A copy under its own number is refused. Once saved as B2 the editor stays on the copy, so 华北
    // goes there and B1 keeps its customer.
    ClickAndRead(editor, "btnSaveAs", "在系统中已存在 单号为 B1的记录");
    Type(editor, "edtNumber", "B2");
    ClickAndRead(editor, "btnSaveAs", "另存数据成功");
    Type(editor, "edtCustomer", "华北");
    ClickAndRead(editor, "btnSaveNoExit", "保存数据成功");
  }));
  EXPECT_EQ(Orders(), "A1|华东; A2|华南; B1|预设; B2|华北");
}

TEST_P(RecordEditor, AFailedSaveStoresNothingAndKeepsTheRecord) {
  EXPECT_FALSE(Edit("A1", [](TTrialEditor& editor) {
    Type(editor, "edtNumber", "B1");
    // Refusing by false and failing by an exception must both undo the save; the exception's text
    // ends up in the message.
    editor.after_save = [] { return false; };
    Click(editor, "aSave");
    editor.after_save = []() -> bool { throw Exception("不行"); };
    ClickAndRead(editor, "btnSaveAs", "保存数据失败,提示:不行");
    EXPECT_FALSE(editor.IsNewRecord());
    Type(editor, "edtQuantity", "很多");
    ClickAndRead(editor, "aSave", "保存数据失败");
  }));
  // A failed save must not leave its transaction open, or later statements would run inside it.
  EXPECT_FALSE(HostDB->GetConnection().InTransaction());
  EXPECT_EQ(Orders(), "A1|华东; A2|华南");
}

// A desk whose process ends at a statement of a save, as at a power cut, leaves the record with its log or neither.
TEST_P(RecordEditor, DyingAtAnyStatementOfASaveLeavesTheRecordWithItsLogOrNothing) {
  // The child process runs this same test and takes this branch, while the loop below belongs to
  // the parent.
  if (InChild()) {
    EXPECT_TRUE(Edit({}, [](TTrialEditor& editor) {
      Type(editor, "edtNumber", "B1");
      // Set only after the typing, so that the count begins with the click on aSave, and lifted
      // right after it so that closing the editor is not counted.
      DyingDesk::DieFromNow(HostDB->GetConnection());
      Click(editor, "aSave");
      HostDB->GetConnection().SetStatementHook({});
    }));
    return;
  }
  // Lets the child die one statement later each time. As long as nothing is stored it must have
  // died; afterwards record and log have to be there together, so 1|0 or 0|1 fails. The loop ends
  // with the first child that outlives its save.
  for (int statement = 1;; ++statement) {
    ASSERT_LT(statement, 100) << "a save of many statements";
    const bool lived = DyingDesk::Lived(Location(), statement);
    const QString stored = Rows("SELECT (SELECT COUNT(*) FROM ORDERS WHERE 单号='B1'), (SELECT COUNT(*) FROM LOG)");
    if (stored == "0|0") {
      ASSERT_FALSE(lived);
      continue;
    }
    ASSERT_EQ(stored, "1|1") << "died at statement " << statement;
    EXPECT_EQ(Rows("SELECT 操作员, 类型, 动作, 描述 FROM LOG"), CurrentUser() + "|基础资料|新增单号|新增:B1");
    if (lived) break;
    // The next child saves B1 again and must find neither the record nor its log.
    Run("DELETE FROM ORDERS WHERE 单号='B1'");
    Run("DELETE FROM LOG");
  }
}

// The log is written within the save, but the user hears of its failure only once no desk waits for the save.
TEST_P(RecordEditor, ALogThatFailsIsToldAfterTheRecordIsSaved) {
  Run("DROP TABLE LOG");
  const AnyMessages shown;
  const TurnWatch watch;
  EXPECT_TRUE(Edit({}, [](TTrialEditor& editor) {
    Type(editor, "edtNumber", "B1");
    Click(editor, "aSave");
  }));
  EXPECT_TRUE(std::ranges::any_of(
      MessagesShown(), [](const MessageRequest& message) { return message.text.startsWith("保存日志失败.信息:"); }));
  // Empty means that no message came up while the save held its turn.
  EXPECT_EQ(watch.ShownInTurn(), "");
  EXPECT_EQ(Orders(), "A1|华东; A2|华南; B1|预设");
}

TEST_P(RecordEditor, DeletesTheRecordThatWasLoaded) {
  EXPECT_TRUE(Edit("A1", [](TTrialEditor& editor) {
    // Typed over but not saved: the delete must go by the loaded key, so A1 goes and the real A2
    // stays.
    Type(editor, "edtNumber", "A2");
    ExpectMessage("确认删除数据吗?", mrYes);
    ClickAndRead(editor, "aDelete", "已经删除数据");
    EXPECT_TRUE(editor.IsNewRecord());
  }));
  EXPECT_EQ(Orders(), "A2|华南");
}

TEST_P(RecordEditor, EveryWayToSaveNeedsItsRight) {
  const auto offered = [](TForm& editor) {
    QStringList names;
    for (const char* name : {"BitBtn1", "btnSaveNoExit", "btnSaveAs", "btnDelete"})
      if (Find<TControl>(editor, name).Enabled()) names += name;
    return names.join(u',');
  };
  SignInAs("张三", {{9, int(ListRight::kEntry)}});
  // Once saved, the record is no longer new, and the right to enter does not cover changing it;
  // only saving a copy remains.
  Edit({}, [&](TTrialEditor& editor) {
    Type(editor, "edtNumber", "B1");
    ClickAndRead(editor, "btnSaveNoExit", "保存数据成功");
    EXPECT_EQ(offered(editor), "btnSaveAs");
  });
  SignInAs("李四", {{9, int(ListRight::kModify)}});
  // No order has this key, so the editor holds a new record. The right to modify enables the save
  // buttons, but saving is still refused for want of the right to enter.
  Edit("没有的", [&](TTrialEditor& editor) {
    EXPECT_EQ(offered(editor), "BitBtn1,btnSaveNoExit");
    ClickAndRead(editor, "aSave", "不具有录入权限");
  });
  EXPECT_EQ(Orders(), "A1|华东; A2|华南; B1|预设");
}

TEST_P(RecordEditor, BrowsesItsListAndEndsOnANewRecord) {
  TkvGrid& list = *OpenReport<TTrialList>("单号<='A2'").Grid1;
  const auto browse = [](TTrialEditor& editor) {
    // The list holds A1 and A2. aLast steps back by one and stays put on the first record. Going
    // on past A2 gives a new record with an empty number that keeps the customer 华南.
    const std::pair<const char*, const char*> steps[] = {
        {"aNext", "A2 华南"}, {"aLast", "A1 华东"}, {"aLast", "A1 华东"}, {"aNext", "A2 华南"}, {"aNext", " 华南"}};
    for (const auto& [action, shown] : steps) {
      Click(editor, action);
      EXPECT_EQ(
          BoundTextOf(Find<TControl>(editor, "edtNumber")) + u' ' + BoundTextOf(Find<TControl>(editor, "edtCustomer")),
          shown);
    }
    EXPECT_TRUE(editor.IsNewRecord());
  };
  Edit("A1", browse, &list);
}

}  // namespace
}  // namespace pelmora
