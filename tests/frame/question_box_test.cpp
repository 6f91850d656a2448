/*
 * Checks which result the question box returns for the keys pressed in it. Each case makes a new
 * box, announces the keys and shows it modally, so a key that answers nothing leaves the box open
 * for the next.
 */
#include <gtest/gtest.h>

#include "frame/windows/messages.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/modals.h"
#include "support/windows.h"

namespace pelmora {
namespace {

// The keys are announced before ShowModal, which does not return until one of them closes the box.
int Answer(QuestionButtons buttons, const QString& keys, int default_result = mrYes) {
  const auto box = CreateOwned<TMsg2>();
  box->Label1->SetCaption("删除单据时是否同时删除分析单生成的单据(像采购订单)?");
  box->SetButtonStyle(buttons);
  box->SetDefaultResult(default_result);
  ExpectForm("TMsg2", [&](TForm& form) { Press(form, keys); });
  return box->ShowModal();
}

TEST(QuestionBox, AnswersWithTheLetterOfAButtonWithOrWithoutAltAndEnterWithItsDefault) {
  // Q belongs to no button and must be ignored before N answers. In the last row the letter Y wins
  // over the default mrNo, which just Enter uses.
  const struct {
    QuestionButtons buttons;
    const char* keys;
    int result;
    int default_result = mrYes;
  } cases[] = {{QuestionButtons::kYesNo, "Y", mrYes},
               {QuestionButtons::kYesNo, "Q, N", mrNo},
               {QuestionButtons::kYesNo, "Alt+Y", mrYes},
               {QuestionButtons::kYesNoCancel, "Esc", mrCancel},
               {QuestionButtons::kYesNoCancel, "N", mrNo},
               {QuestionButtons::kYesNo, "Enter", mrYes},
               // A question whose yes throws work away.
               {QuestionButtons::kYesNo, "Enter", mrNo, mrNo},
               {QuestionButtons::kYesNoCancel, "Enter", mrNo, mrNo},
               {QuestionButtons::kYesNoCancel, "Y", mrYes, mrNo}};
  for (const auto& c : cases)
    EXPECT_EQ(Answer(c.buttons, c.keys, c.default_result), c.result) << c.keys << " " << c.default_result;
}

}  // namespace
}  // namespace pelmora
