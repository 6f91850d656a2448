/*
 * Drives the variable and library editors through their modal dialogs. The handlers for forms and
 * message boxes are set up first, then a single call such as EditVariables opens the outermost
 * dialog; clicks inside a handler open the nested ones. After the dialogs close, each test
 * evaluates a script or variable to show that the edits reached the model.
 */
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_view.h"
#include "script/user_library.h"
#include "script/variables.h"
#include "scripts.h"
#include "support/database.h"
#include "support/windows.h"

namespace pelmora {
namespace {

using Dialogs = ScriptTest;

void Inspect(TForm& dialog) {
  ExpectSoundLayout(dialog);
  KeepPicture(dialog, dialog.ClassName());
}

// The message must be expected before the click, because the click raises it. FinishModal
// returning false means the editor stays open, so the caller can correct the input and press OK
// again.
void ExpectRefusal(TForm& editor, const QString& message) {
  ExpectMessage(message);
  Click(editor, "OkButton");
  EXPECT_FALSE(editor.FinishModal());
}

void ClickOnRow(TForm& dialog, const QString& list, int row, const QString& button) {
  Find<TListView>(dialog, list).SetItemIndex(row);
  Click(dialog, button);
}

// "RATE" is refused because names ignore case. The result shows what else happened: "1x.5" was
// taken as 1.5, and row 0 was "old", which reads as 0 once deleted, so 1.5 * 2 + 0 = 3.0.
TEST_F(Dialogs, EditTheValuesOfAParsersVariables) {
  parser->SetVariable("old", 1);
  parser->SetVariable("rate", 2);
  ExpectForm("TVarsEditDlg", [](TForm& list) {
    ExpectForm("TEditVarDlg", [](TForm& editor) {
      Type(editor, "Edit1", "RATE");
      Type(editor, "Edit2", "1x.5");
      ExpectRefusal(editor, "Duplicated identifier");
      Type(editor, "Edit1", "税率");
      Inspect(editor);
      Click(editor, "OkButton");
    });
    Click(list, "AddButton");
    ExpectMessage("Delete selected variable", mrYes);
    ClickOnRow(list, "ListBox1", 0, "DeleteButton");
    EXPECT_EQ(MessagesShown().back().default_button, mbNo);
    Inspect(list);
    Click(list, "OkButton");
  });
  parser->EditVariables();
  EXPECT_EQ(Evaluate("税率 * rate + old"), 3.0);
}

// Deleting "used" is confirmed but then refused, since the parser's expression refers to it.
// Choosing a data source switches the value type to a field by itself. Entry 0 of the field box is
// "a", the second column of the query, so the sum is 1 + 8 = 9.
TEST_F(Dialogs, BindAVariableToAField) {
  TestDatabase database;
  auto* query = Named<TDataSet>("Query", database.Db());
  query->Data().Open("SELECT 7 AS b, 8 AS a");
  Named<TDataSource>("Lines")->SetDataSet(query);
  auto* holder = Named<TScriptVars>("Holder");
  holder->VarsList.SetVar("used", 1).Descr = "In the script";
  parser->SetUserVars(holder);
  parser->SetExpr("used + qty");

  ExpectForm("TExtVarsEditDlg1", [](TForm& list) {
    ExpectMessage("Delete selected variable", mrYes);
    ExpectMessage("Variable is referenced by another expression");
    ClickOnRow(list, "ListBox1", 0, "DeleteButton");
    ExpectForm("TNewVarDlg1", [](TForm& editor) {
      Type(editor, "NameEdit", "qty");
      Type(editor, "ExpressionEdit", "unknown");
      ExpectRefusal(editor, "Syntax error in expression");
      Type(editor, "ExpressionEdit", "used");
      Find<TComboBox>(editor, "DataSourceBox").Choose(0);
      EXPECT_EQ(Find<TRadioGroup>(editor, "ValueTypeGroup").ItemIndex(), int(TVarValueType::vvDBField));
      Find<TComboBox>(editor, "DataFieldBox").Choose(0);
      Inspect(editor);
      Click(editor, "OkButton");
    });
    Click(list, "AddButton");
    Inspect(list);
    Click(list, "OkButton");
  });
  parser->EditVariables();
  EXPECT_EQ(parser->F().ToInt(), 9);
  // The query goes before the local database it reads from.
  query->Free();
}

// Giving a the expression "b * 2" would make it depend on itself through b, and the message spells
// out that path. With a = 5, b becomes 6; the reference b has to stay valid across the dialog.
TEST_F(Dialogs, RefuseAnExpressionThatClosesACircle) {
  auto* holder = Named<TScriptVars>("Holder");
  holder->VarsList.SetVar("a", 1);
  TVariable& b = holder->VarsList.CreateVariable("b");
  b.SetExpression("a + 1");
  b.SetValueType(TVarValueType::vvExpression);
  ExpectForm("TExtVarsEditDlg1", [](TForm& list) {
    ExpectForm("TNewVarDlg1", [](TForm& editor) {
      Type(editor, "ExpressionEdit", "b * 2");
      ExpectRefusal(editor, "Circular reference: a -> b -> a");
      Type(editor, "ExpressionEdit", "5");
      Click(editor, "OkButton");
    });
    ClickOnRow(list, "ListBox1", 0, "EditButton");
    Click(list, "OkButton");
  });
  holder->EditVariables();
  EXPECT_EQ(b.GetValue(), 6);
}

// Edits take effect immediately, so Cancel does not undo the new function: Grams(2) is 2 * 1000.
// Functions and aliases share one set of names, which is why "k" collides with alias K.
TEST_F(Dialogs, ChangeALibraryAtOnce) {
  auto* library = Named<TScriptUserLib>("Library");
  library->Aliases.AddExpr("K", "1000");
  parser->SetUserLib(library);
  ExpectForm("TScriptUserLibDesign", [](TForm& lists) {
    ExpectForm("TExprEditDlg", [](TForm& editor) {
      EXPECT_EQ(editor.Caption(), "Add new function");
      Type(editor, "NameEdit", "k");
      Type(editor, "SourceMemo", "x := %0 * K;\nRESULT := x;");
      ExpectRefusal(editor, "Duplicated identifier");
      Type(editor, "NameEdit", "Grams");
      Inspect(editor);
      Click(editor, "OkButton");
    });
    Click(lists, "AddFunctionButton");
    ExpectMessage("Delete selected alias", mrYes);
    ExpectMessage("This item is referenced by another!");
    ClickOnRow(lists, "AliasList", 0, "DeleteAliasButton");
    Inspect(lists);
    Click(lists, "CancelButton");
  });
  library->Edit();
  EXPECT_EQ(Evaluate("Grams(2)"), 2000);
}

}  // namespace
}  // namespace pelmora
