/*
 * Checks how entries of the form control@property=value are loaded from a file into a form's
 * controls and written back to it. Load() writes a GBK file and applies its [att] section, entry
 * by entry. A property entry is offered to OnSetAttrEvent first and is applied to the control if
 * the handler leaves it. The last test goes the other way, from AddAttr to the file and back.
 */
#include "controls/data/form_attributes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/files.h"
#include "platform/core/gbk.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"
#include "support/windows.h"

namespace pelmora {
namespace {

class TSettingsForm : public TForm {
  PELMORA_CLASS(TSettingsForm, TForm);

 public:
  QString clicks;

 private:
  void First() { clicks += "first "; }
  void Second() { clicks += "second "; }
};

// Makes the two methods known by name, so that the form text and the attribute file can refer to
// them.
PELMORA_PUBLISH(TSettingsForm) {
  HANDLER(First);
  HANDLER(Second);
}

class FormAttributes : public testing::Test {
 protected:
  FormAttributes() {
    ReadComponent(*form, R"(object Settings: TSettingsForm
      object edtSort: TEdit Text = 'design' end
      object chkNote: TCheckBox end
      object meoNote: TMemo end
      object btnGo: TButton OnClick = First end
    end)");
  }

  void Load(const QString& entries) {
    // The entry under [other] is a trap: if it were read, the hint would no longer be empty.
    WriteFile(path, ToGbk("[other]\r\nedtSort@Hint=no\r\n[att]\r\n" + entries), MissingFolders::kMake);
    attributes->LoadAttrFile(form.get(), path, 0);
  }

  QTemporaryDir folder;
  QString path = folder.filePath("cfg/Settings.at2");
  Owned<TSettingsForm> form = CreateOwned<TSettingsForm>();
  TkvFormAttr* attributes = Create<TkvFormAttr>(form.get());
};

TEST_F(FormAttributes, AppliesEntriesThatNoHandlerTakes) {
  QStringList offered;
  attributes->OnSetAttrEvent = [&](TObject*, TComponent*, const QString& name, const QString&, bool& handled) {
    offered << name;
    handled = name == "colslist单位";
  };
  Load(
      "EDTSORT@text=时间\ngone@Text=x\nnonsense=1\nchkNote@Checked=true\nmeoNote@list=一$#&$二\nedtSort@colslist单位="
      "a\n");
  // The entry for the unknown control and the one without an @ are not offered. Control names
  // match in any case, and the handler gets the property name as it is written.
  EXPECT_EQ(offered.join(' '), "text Checked list colslist单位");
  EXPECT_EQ(Find<TEdit>(*form, "edtSort").Text(), "时间");
  EXPECT_EQ(Find<TEdit>(*form, "edtSort").Hint(), "");
  EXPECT_TRUE(Find<TCheckBox>(*form, "chkNote").Checked());
  EXPECT_EQ(Find<TMemo>(*form, "meoNote").Lines().Lines(), QStringList({"一", "二"}));
}

TEST_F(FormAttributes, ChoosesHandlersByName) {
  // Method names match in any case. Both "null" and an unknown name take the handler away, or the
  // last click would add a second "first ".
  for (const char* method : {"second", "null", "First", "NoSuchMethod"}) {
    Load(QString("btnGo@*OnClick=") + method);
    Find<TButton>(*form, "btnGo").Click();
  }
  EXPECT_EQ(form->clicks, "second first ");
}

TEST_F(FormAttributes, StopsAtAFaultyEntry) {
  attributes->OnAfterLoadAttrFile = [](TObject*) { FAIL(); };
  // Small `list` fills a memo, but `List` raises the error. The entry after it is not applied, and
  // the event for a finished load does not come.
  EXPECT_THROW(Load("meoNote@List=x\nedtSort@Text=later"), EPropertyError);
  EXPECT_EQ(Find<TEdit>(*form, "edtSort").Text(), "design");
}

TEST_F(FormAttributes, WritesWhatItReadsBackWhole) {
  // No file is there yet; this gives `attributes` the form and path that AddAttr and LoadAttr work
  // with.
  attributes->LoadAttrFile(form.get(), path, 0);
  TMemo& memo = Find<TMemo>(*form, "meoNote");
  const QString long_line(3000, u'注');
  attributes->AddAttr(&Find(*form, "edtSort"), "Text", "x");
  // Each kind of line break is written as $#&$, so the text that looks like an entry cannot become
  // a line of its own and change edtSort.
  attributes->AddAttr(&memo, "list", "a\r\nb\nedtSort@Text=c\r" + long_line);
  // An empty value removes the entry that was added above.
  attributes->AddAttr(&Find(*form, "edtSort"), "Text", "");
  EXPECT_EQ(ReadFile(path), ToGbk("[ATT]\r\nmeoNote@list=a$#&$b$#&$edtSort@Text=c$#&$" + long_line + "\r\n"));

  attributes->LoadAttr();
  EXPECT_EQ(memo.Lines().Lines(), QStringList({"a", "b", "edtSort@Text=c", long_line}));
  EXPECT_EQ(Find<TEdit>(*form, "edtSort").Text(), "design");
}

}  // namespace
}  // namespace pelmora
