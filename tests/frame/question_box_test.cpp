#include <gtest/gtest.h>

#include "frame/windows/messages.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/modals.h"
#include "support/windows.h"

namespace pelmora {
namespace {

int Answer(QuestionButtons buttons, const QString& keys) {
  const auto box = CreateOwned<TMsg2>();
  box->Label1->SetCaption("删除单据时是否同时删除分析单生成的单据(像采购订单)?");
  box->SetButtonStyle(buttons);
  ExpectForm("TMsg2", [&](TForm& form) { Press(form, keys); });
  return box->ShowModal();
}

TEST(QuestionBox, AnswersWithTheLetterOfAButtonWithOrWithoutAlt) {
  const struct {
    QuestionButtons buttons;
    const char* keys;
    int result;
  } cases[] = {{QuestionButtons::kYesNo, "Y", mrYes},
               {QuestionButtons::kYesNo, "Q, N", mrNo},
               {QuestionButtons::kYesNo, "Alt+Y", mrYes},
               {QuestionButtons::kYesNoCancel, "Esc", mrCancel},
               {QuestionButtons::kYesNoCancel, "N", mrNo}};
  for (const auto& c : cases) EXPECT_EQ(Answer(c.buttons, c.keys), c.result) << c.keys;
}

}  // namespace
}  // namespace pelmora
