#include "gallery/form_tour.h"
#include "module/host_window_test.h"

namespace pelmora {
namespace {

/// Handlers need no check here: one that a form file names and its form lacks fails the reading.
void ExpectWhole(const TComponent& form) { EXPECT_EQ(form.MissingComponents().join(u' '), ""); }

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
