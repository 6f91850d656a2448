/*
 * Turns components into form text and back, and checks that nothing is lost or wrongly accepted on
 * the way. The FormText tests work on single values and on the wording of errors, the Streaming
 * tests read and write whole components, and the Properties test sets single properties by name. A
 * small component and collection item are published here, giving the writer a collection, plain
 * fields, an event and two handlers to deal with. Errors are compared as complete messages, so
 * rewording one in the reader breaks a test.
 */
#include "platform/ui/streaming.h"

#include <gmock/gmock.h>

#include "platform/core/gbk.h"
#include "platform/ui/button.h"
#include "platform/ui/collection.h"
#include "platform/ui/edit.h"
#include "platform/ui/publish.h"
#include "support/windows.h"

namespace pelmora {
namespace {

class TTestColumn : public TCollectionItem {
  PELMORA_CLASS(TTestColumn, TCollectionItem);

 public:
  PLAIN_PROPERTY(QString, Title);
  PLAIN_PROPERTY(bool, Visible, true);
};

PELMORA_PUBLISH(TTestColumn) {
  PROPERTY(Title);
  PROPERTY(Visible);
}

class TTestTable : public TComponent {
  PELMORA_CLASS(TTestTable, TComponent);

 public:
  CollectionOf<TTestColumn>& Columns() { return columns_; }
  std::vector<int> Widths;
  // The start value matters: the writer leaves out what equals a new object, so the test below
  // sets 0 to see Rate written.
  double Rate = 1;
  Event<void(TObject*, int&)> OnCount;

 private:
  void Count(TObject*, int& count) { ++count; }
  // Takes the int by value while OnCount passes int&, so binding it has to be refused.
  void Misfit(TObject*, int) {}

  CollectionOf<TTestColumn> columns_{this};
};

PELMORA_PUBLISH(TTestTable) {
  PART(Columns);
  FIELD(Widths);
  FIELD(Rate);
  EVENT(OnCount);
  HANDLER(Count);
  HANDLER(Misfit);
}

// Turns an Exception into its message, so that an error and the lack of one can be compared in the
// same way. Other exception types pass through to the test.
QString ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "no error";
}

TEST(FormText, ReadsEveryWayOfWritingAText) {
  // Codes below 256 that form GBK pairs are read as bytes: 214 and 198 are D6 C6, which is 制. The
  // single 215 after '3' forms no pair and stays the character U+00D7. Larger codes are UTF-16
  // units, such as 21046 for 制.
  const std::pair<QString, QString> cases[] = {
      {"'it''s'", "it's"},
      {"'a'#13#10'b'", "a\r\nb"},
      {"'long ' +\n  'line // no comment'", "long line // no comment"},
      {"#21046#20196'单'", "制令单"},
      {"#214#198#193#238", "制令"},  // the codes of GBK bytes
      {"'3'#215", "3×"},
      {"''", ""},
  };
  for (const auto& [written, text] : cases) {
    const FormValue value = ParseFormValue(written);
    EXPECT_EQ(value.text, text) << written;
    // The second trip goes through GBK bytes, so the formatter's output has to survive both that
    // encoding and the choice between UTF-8 and GBK.
    EXPECT_EQ(ParseFormValue(FromUtf8OrGbk(ToGbk(FormatFormValue(value)))).text, text) << written;
  }
}

TEST(FormText, WritesEveryValueSoThatItReadsBackTheSame) {
  // Parsed values are compared, not strings, as the formatter may lay the text out differently.
  // [''] and [] both appear because a list with one empty text must not turn into an empty list.
  for (const char* written : {"[akLeft, 'a, b', '', #13#10, [x], (1 2)]", "['']", "[]", "<item Tag = [''] end>"}) {
    const FormValue value = ParseFormValue(written);
    EXPECT_EQ(ParseFormValue(FormatFormValue(value)), value) << written;
  }
}

TEST(FormText, ErrorsNameFileLineAndProperty) {
  const std::pair<QString, QString> cases[] = {
      {"Caption = 'open", "a.form, line 2, Caption: the text does not end on its line"},
      {"Caption 'x'", "a.form, line 2, Caption: '=' expected"},
      {"Colour = clRed", "a.form, line 2, Colour: TForm has no such property"},
      {"Align = alMiddle", "a.form, line 2, Align: 'alMiddle' is not a valid value for Align"},
      {"Width = 99999999999", "a.form, line 2, Width: '99999999999' is not a valid value for Width"},
      {"OnShow = Missing", "a.form, line 2, OnShow: there is no published method Missing"},
      {"PopupMenu = e object e: TEdit end", "a.form, line 2, PopupMenu: PopupMenu cannot take a TEdit"},
      {"object g: TNothing end", "a.form, line 2, g: class TNothing is not registered"},
      {"inherited g: TEdit end", "a.form, line 2, g: there is no such component to inherit"},
      {"object e: TEdit end\nobject E: TEdit end", "a.form, line 3, E: A component named E already exists"},
      {"object e: TEdit", "a.form, line 3: a property or 'end' expected"},
      {"Tag = " + QString(100000, '('), "a.form, line 2, Tag: nested too deeply"},
  };
  for (const auto& c : cases) {
    const QString text = "object f: TForm\n" + c.first + "\nend";
    // A new form for each case keeps components made before an earlier failure from clashing by
    // name.
    EXPECT_EQ(ErrorOf([&] { ReadComponent(*CreateOwned<TForm>(), ParseFormObject(text, "a.form")); }), c.second);
  }
}

TEST(Streaming, SkipsFaultyEntriesWhenAsked) {
  const auto form = CreateOwned<TForm>();
  QStringList errors;
  // The two faults are the value wide and the class TNothing. The reader has to skip a together
  // with the nested b to reach Tag, so no component is made.
  ReadComponent(*form, "object f: TForm Width = wide object a: TNothing object b: TEdit end end Tag = 3 end",
                {.on_error = [&](const QString& message) { errors << message; }});
  EXPECT_EQ(errors.size(), 2);
  EXPECT_EQ(form->Tag(), 3);
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_FALSE(form->IsLoading());
}

TEST(Streaming, WritesOnlyWhatDiffersFromANewObjectAndReadsItBack) {
  const auto table = CreateOwned<TTestTable>();
  table->SetName("Grid1");
  table->Columns().Add()->SetTitle("数量");
  table->Columns().Add()->SetVisible(false);
  table->Widths = {64, -1};
  table->Rate = 0;
  table->OnCount.Bind(*table, "count");
  const QString written = WriteComponent(*table, {.events = false});
  // simplified() folds line breaks and indents into single blanks. The first item omits Visible,
  // which is true in a new one, and the second omits its empty Title.
  EXPECT_EQ(written.simplified(),
            "object Grid1: TTestTable Columns = < item Title = '数量' end item Visible = False end> Widths = ( 64 -1) "
            "Rate = 0 end");

  const auto copy = CreateOwned<TTestTable>();
  // Reading replaces the items of a collection; were this one kept, the comparison below would
  // find three.
  copy->Columns().Add()->SetTitle("replaced");
  ReadComponent(*copy, WriteComponent(*table));
  copy->SetName("Grid1");
  EXPECT_EQ(WriteComponent(*copy, {.events = false}), written);
  int count = 0;
  copy->OnCount(copy.get(), count);
  EXPECT_EQ(count, 1);

  // Puts 数量 at index 1, so the copy must take over the new order too.
  table->Columns().Move(0, 1);
  ReadCollection(copy->Columns(), WriteCollection(table->Columns()));
  EXPECT_EQ(copy->Columns()[1]->Title(), "数量");
  EXPECT_EQ(ErrorOf([&] { copy->OnCount.Bind(*copy, "Misfit"); }),
            "The parameters of TTestTable::Misfit do not fit the event");
}

TEST(Streaming, PastesCopiesUnderNewNames) {
  TForm& form = ShowFormFrom(R"(object f: TForm
    object menu: TPopupMenu end
    object box: TPanel object edit: TEdit Text = 'x' PopupMenu = menu end end
  end)");
  // The name hook also runs for the nested edit, which becomes edit2. The menu is not among the
  // copied components, so its name is looked up in the form.
  const auto made = ReadNewComponents(form, {DescribeComponent(Find(form, "box"))},
                                      {.on_name = [](TComponent&, QString& name) { name += '2'; }});
  auto& edit = Find<TEdit>(form, "edit2");
  EXPECT_EQ(edit.Parent(), made.at(0));
  EXPECT_EQ(edit.PopupMenu(), &Find(form, "menu"));
  // The pasted edit must drop its pointer when the menu goes, or it would point to a freed object.
  Find(form, "menu").Free();
  EXPECT_EQ(edit.PopupMenu(), nullptr);
  // Frees the nested edit as well, so the reference edit must not be used from here on.
  made[0]->Free();
  EXPECT_EQ(form.FindComponent("edit2"), nullptr);
}

TEST(Properties, ConvertBetweenTextAndValueInAnyCase) {
  TForm& form = ShowFormFrom("object f: TForm object menu: TPopupMenu end object memo: TMemo end end");
  TComponent& memo = Find(form, "memo");
  // Holds what is set and what is read back. 2.5 is cut to 2, the number 5 picks alClient, and
  // #102030 becomes 0x302010 because red is kept in the lowest byte, as clRed = 255 shows.
  const struct {
    QString name;
    Variant given, value;
  } cases[] = {
      {"left", "12", 12},
      {"Tag", 2.5, 2},
      {"READONLY", "true", true},
      {"Align", "ALTOP", "alTop"},
      {"Align", 5, "alClient"},
      {"Font.Style", "fsBold, fsUnderline", "[fsBold,fsUnderline]"},
      {"Font.Color", "#102030", 0x302010},
      {"Color", "clRed", 255},
      {"PopupMenu", "MENU", "menu"},
      {"Lines", "a\nb\n", "a\r\nb"},
      {"Text", 7, "7"},
  };
  for (const auto& c : cases) {
    SetPropertyValue(memo, c.name, c.given);
    EXPECT_EQ(GetPropertyValue(memo, c.name), c.value) << c.name;
  }
  EXPECT_THROW(SetPropertyValue(memo, "Align", 6), EPropertyError);
  EXPECT_THROW(SetPropertyText(memo, "List", "x"), EPropertyError);
  EXPECT_THROW(SetPropertyText(memo, "Anchors", "[akLeft,akMiddle]"), EPropertyError);
}

}  // namespace
}  // namespace pelmora
