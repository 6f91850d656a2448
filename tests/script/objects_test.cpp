/*
 * Checks how scripts reach live objects: bracketed names find components and classes, and member
 * access reads, writes or calls through them. The fixture supplies a form that owns an edit box,
 * and tests that create objects or add members first attach a class registry. Table rows run in
 * order and share those objects, so later rows see what earlier ones wrote.
 */
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "script/native_call.h"
#include "script/objects/script_classes.h"
#include "scripts.h"

namespace pelmora {
namespace {

class Objects : public ScriptTest {
 protected:
  Objects() {
    form->SetName("Form1");
    edit->SetName("Edit1");
  }

  // Without this call the parser has no class registry, and "[TEdit].Create" fails as an invalid
  // method.
  TScriptRegClasses* AttachClasses() {
    functions->SetRegClasses(Named<TScriptRegClasses>("Classes"));
    return functions->RegClasses();
  }

  // The form must be declared before the edit box, whose initializer uses it as owner.
  const Owned<TForm> form = CreateOwned<TForm>();
  TEdit* const edit = Create<TEdit>(form.get());
};

// The digits after the text are ReadOnly 1, Font.Height 20, Tag 2 from 2.5, and 1 because Anchors
// reads as Null. A number that is no object handle is refused, not followed.
TEST_F(Objects, ScriptsReachPublishedPropertiesAndOwnedComponents) {
  Expect({{R"(e := [Form1.Edit1]; e.text := "甲" + "乙"; e.ReadOnly := TRUE; e.Font.Height := 20; e.Tag := 2.5;)"
           "RESULT := Concat(e.Text, e.ReadOnly, e.Font.Height, e.Tag, VarIsNull(e.Anchors));",
           "甲乙12021"},
          {"[Self].Tag := 4; RESULT := [ Self ].Tag;", "4"},
          {"[Form1.Edit1].Nothing(1)", "!Invalid object method: TEdit.Nothing"},
          {"[TEdit].Create", "!Invalid object method: TEdit.Create"},
          {"[Nobody]", "!Wrong component: Nobody"},
          {"x := 140737; RESULT := x.Tag;", "!Invalid object reference"}});
  parser->SetVariable("window", HandleOf(form.get()));
  Expect({{"window.Edit1 := 0;", "!Invalid object method: TForm.Edit1"},
          {"window.Edit1.Text", "甲乙"},
          {"[Form1.Edit1].Tag", "2"}});
  edit->Free();
  // The compiled script still names the edit box, so a rerun has to notice that it is gone.
  EXPECT_EQ(ErrorOf([&] { parser->F(); }), "Invalid object reference");
}

// The result ends in "a", help context 5 and 0: once the handler has ended, ExceptObject() yields
// 0.
TEST_F(Objects, ScriptsMakeRaiseAndFreeObjects) {
  AttachClasses();
  Expect({{"o := [TObject].Create; RESULT := o.ClassName; o.Free;", "TObject"},
          {"o := [TEdit].Create; o.Free; o.Free;", "!Invalid object reference"},
          {"[Self].Free", "!Invalid object reference"},
          {"[Parser].Create", "!Invalid class reference"},
          {R"(RaiseExcept([Exception].Create("库存不足")))", "!库存不足"},
          {R"(TRY RaiseExcept([EScriptException].CreateHelp("a", 5)); EXCEPT e := ExceptObject();)"
           "RESULT := Concat(e.ClassName, e.Message, e.HelpContext); END; RESULT := Concat(RESULT, ExceptObject());",
           "EScriptExceptiona50"},
          {"TRY x := 1 / 0; EXCEPT RaiseExcept(ExceptObject()); END;", "!Division by zero"},
          {"[Exception].Create()", "!Arguments mismatching Exception.Create"}});
}

// The nearest class wins by name alone. Kind(1, 2) on the edit box fails on its argument count and
// does not fall back to the TObject version, which takes any number. Twice has an empty getter, so
// it can be written but not read.
TEST_F(Objects, TheNearestRegisteredMemberIsCalled) {
  TScriptRegClasses* classes = AttachClasses();
  classes->RegisterClassType("TCustomEdit", "", TCustomEdit::Class());
  classes->AddClassMethod("TObject", "Kind", NativeMember([](TObject&, ArgArray all) { return int(all.size()); }));
  classes->AddClassMethod("TCustomEdit", "kind", NativeMember([](TCustomEdit& self, int) { return self.Name(); }));
  classes->AddClassProperty("TCustomEdit", "Twice", {},
                            NativeMember([](TCustomEdit& self, const QString& text) { self.SetText(text + text); }));
  Expect({{"[Form1.Edit1].Twice := 7; RESULT := [Form1.Edit1].Text;", "77"},
          {"[Form1.Edit1].Twice", "!The object property is not readable: TEdit.Twice"},
          {"[Form1.Edit1].Kind(1, 2)", "!Arguments mismatching TEdit.Kind"},
          {"[Self].Kind(1, 2)", "2"},
          {"[Form1.Edit1].Kind(1)", "Edit1"}});

  // The members move while the script stays compiled.
  classes->AddClassMethod("TCustomEdit", "Aaa", NativeMember([](TObject&, int) { return 0; }));
  EXPECT_EQ(parser->F(), "Edit1");
  // With the nearer class gone, the same compiled call falls back to TObject and returns its
  // argument count, 1.
  classes->UnregisterClassType("TCustomEdit");
  EXPECT_EQ(parser->F(), 1);
  EXPECT_EQ(ErrorOf([&] { classes->AddClassMethod("TObject", "KIND", {}); }),
            "A class method with this name already exists: KIND");
}

}  // namespace
}  // namespace pelmora
