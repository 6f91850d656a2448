#include "gallery/form_tour.h"
#include "module/host_window_test.h"
#include "platform/core/text.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

/// The events that name a method which the form does not publish. The reader leaves those without a handler.
void CollectLostHandlers(const FormObject& object, const TClass& form_class, QStringList& lost) {
  for (const FormProperty& property : object.properties) {
    const bool names_method = property.name.startsWith("On") && property.value.kind == FormValue::Kind::kWord &&
                              !SameText(property.value.text, "nil");
    if (names_method && !form_class.FindMethod(property.value.text)) lost += object.name + u'.' + property.value.text;
  }
  for (const FormObject& child : object.children) CollectLostHandlers(child, form_class, lost);
}

void ExpectWhole(const TComponent& form) {
  EXPECT_EQ(form.MissingComponents().join(u' '), "");
  QStringList lost;
  for (const TClass* type = &form.ClassType(); type; type = type->Parent()) {
    if (!type->Definition().isEmpty()) CollectLostHandlers(DefinitionOf(*type), form.ClassType(), lost);
  }
  EXPECT_EQ(lost.join(u' '), "");
}

class EveryForm : public HostWindowTest {};
ON_BOTH_ENGINES(EveryForm);

TEST_P(EveryForm, OpensAndClosesQuietlyAndIsWhole) {
  ExpectSoundLayout(Start());
  ExpectWhole(MainForm());
  for (const TClass* type : ShowableForms()) {
    SCOPED_TRACE(type->Name().toStdString());
    try {
      const Owned<TForm> form = ShowWithData(*type, TheHost().Database());
      ExpectWhole(*form);
      ExpectSoundLayout(*form);
      EXPECT_TRUE(form->CloseQuery());
    } catch (const Exception& error) {
      ADD_FAILURE() << error.Message();
    }
  }
}

}  // namespace
}  // namespace pelmora
