/*
 * Checks which result a message dialog gives for a key, how it lays out and copies its text, and
 * what the calling functions make of the answer. Two of the tests open the real form through a
 * helper that hands the window to a callback; the last one queues replies instead and looks at the
 * messages that were recorded.
 */
#include "controls/popups/message_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/label.h"
#include "support/windows.h"

namespace pelmora {
namespace {

/// Lets the user work the real window, which tests otherwise answer unseen.
int Answer(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, std::function<void(TForm&)> work,
           std::optional<TMsgDlgBtn> default_button = {}) {
  const auto form = CreateOwned<TMessageForm>(text, type, buttons, default_button);
  // Has to come before ShowModal, which returns only after the window has closed; closing it is
  // the task of the work callback.
  ExpectForm("TForm", std::move(work));
  form->ShowModal();
  return form->Answer();
}

TEST(MessageDialog, AnswersWithTheButtonThatTheKeyStandsFor) {
  const struct {
    TMsgDlgButtons buttons;
    // Esc needs a button that can stand for it: a lone OK answers mrOk, but with Abort, Retry and
    // Ignore the window stays open and the Return that follows answers mrRetry.
    const char* keys;
    int result;
    // When empty, the dialog picks the default itself: Return on Yes and No answers mrYes, and
    // mrNo only if mbNo is given.
    std::optional<TMsgDlgBtn> default_button = {};
  } cases[] = {{{mbYes, mbNo}, "Return", mrYes},
               {{mbYes, mbNo}, "Return", mrNo, mbNo},
               {{mbYes, mbNo}, "Esc", mrNo, mbNo},
               {{mbYes, mbNo}, "Esc", mrNo},
               {{mbYes, mbNo}, "Alt+N", mrNo},
               {{mbYes, mbNo, mbCancel}, "Y", mrYes},
               {{mbYes, mbNo, mbCancel}, "Esc", mrCancel},
               {{mbOK}, "Esc", mrOk},
               {{mbAbort, mbRetry, mbIgnore}, "Esc, Return", mrRetry}};
  for (const auto& c : cases) {
    EXPECT_EQ(Answer(
                  "要保存吗?", mtConfirmation, c.buttons, [&](TForm& form) { Press(form, c.keys); }, c.default_button),
              c.result)
        << c.keys;
  }
  EXPECT_EQ(Answer("完成", mtCustom, {}, [](TForm& form) { form.Close(); }), mrNone);
}

TEST(MessageDialog, WrapsALongTextAndCopiesAllThatItShows) {
  const QString text = "R&D 库存不足:\n" + QString("物料 A-1001 需求 30,库存 12;").repeated(6);
  Answer(text, mtWarning, {mbYes, mbNo, mbCancel}, [&](TForm& form) {
    KeepPicture(form, "message_dialog");
    ExpectSoundLayout(form);
    EXPECT_LE(Find<TLabel>(form, "Message").Width(), ScreenSize().width() / 2 + 1);
    // The copy has to be taken while the window is open, so Esc comes second.
    Press(form, "Ctrl+C, Esc");
  });
  const QString line = "---------------------------\r\n";
  // Three blanks follow each button's caption, and the & in the text must arrive as it was
  // written.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            line + "警告\r\n" + line + text + "\r\n" + line + "(Y)是   (N)否   取消   \r\n" + line);
}

TEST(MessageDialog, GoesThroughTheModalSeam) {
  ExpectMessage("删除", mrYes);
  EXPECT_EQ(MessageDlg2("确定删除?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
  EXPECT_EQ(MessagesShown().back().caption, "提示");
  ExpectMessage("清除", mrNo);
  EXPECT_FALSE(ConfirmLoss("确认要清除吗?"));
  // With No as the default, a hasty Return does not confirm the loss.
  EXPECT_EQ(MessagesShown().back().default_button, mbNo);
}

}  // namespace
}  // namespace pelmora
