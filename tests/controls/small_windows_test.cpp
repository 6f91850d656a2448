// The picture viewer, the text editor, and how all the edits look together.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/control_classes.h"
#include "controls/data/data_controls.h"
#include "controls/data/data_image.h"
#include "controls/popups/photo_viewer.h"
#include "controls/popups/string_editor.h"
#include "controls_fixture.h"
#include "platform/core/files.h"
#include "platform/ui/image.h"

namespace pelmora {
namespace {

QImage Plain(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  return picture;
}

TEST(PhotoViewer, DragsALargePictureWithoutLeavingAGap) {
  // The picture 2 pixels wide is passed before any form is expected, so the handler below works on
  // the second one, 800 by 100, whose size the saved file must have.
  kvPopupPhoto(Plain(2, 50));
  QTemporaryDir folder;
  ExpectForm<TfrmPopupPhotoForm>([&](TfrmPopupPhotoForm& viewer) {
    TImage& image = *viewer.Image1;
    EXPECT_EQ(image.BoundsRect().topLeft(), QPoint(0, 166));
    DragMouse(image, {300, 50}, {260, 10});
    // The mouse went 40 left and 40 up, but only the left edge follows: the picture is wider than
    // its view and not higher, so the top stays at 166.
    EXPECT_EQ(image.BoundsRect().topLeft(), QPoint(-40, 166));
    DragMouse(image, {500, 50}, {50, 50});
    // Going 450 further left would give -490. The drag stops at -209, where the right edge of the
    // 800 wide picture meets 591.
    EXPECT_EQ(image.Left(), 591 - 800);
    KeepPicture(viewer, "photo_viewer");
    // The path has to be queued before Ctrl+S asks for it.
    ExpectFileDialog({folder.filePath("part.png")});
    Press(viewer, "Ctrl+S, Esc");
  });
  kvPopupPhoto(Plain(800, 100));
  EXPECT_EQ(QImage(folder.filePath("part.png")).size(), QSize(800, 100));
}

TEST(BoundPicture, TakesOnlyFilesThatArePictures) {
  Shown<TCDBLimitImage> photo;
  QTemporaryDir folder;
  const QString file = folder.filePath("part.png");
  // The name ends in png but the content is text, so the refusal must come from reading the file
  // and not from its extension.
  WriteFile(file, "no picture");
  ExpectFileDialog({file});
  ExpectMessage("不是图片文件");
  DoubleClickAt(*photo, {20, 20});
  EXPECT_TRUE(photo->Bytes().isEmpty());

  Plain(30, 20).save(file);
  ExpectFileDialog({file});
  DoubleClickAt(*photo, {20, 20});
  // The control keeps the bytes of the file itself, not the picture encoded anew.
  EXPECT_EQ(photo->Bytes(), ReadFile(file));
}

TEST(StringProperty, IsWrittenBackOnOkOnly) {
  const auto edit = CreateOwned<TCDBEdit>();
  // The order matters: Cancel runs second, so the value from OK must survive it. A "c" at the end
  // would mean that Cancel had written too.
  for (const auto& [typed, button] : {std::pair{"a\nb", "btnOk"}, {"c", "btnCancel"}}) {
    ExpectForm<TfrmkvStringEditor>([&](TfrmkvStringEditor& editor) {
      Type(editor, "Memo1", typed);
      ExpectSoundLayout(editor);
      Click(editor, button);
    });
    TkvStringProperty::Edit(*edit, "AfterSaveScript");
  }
  EXPECT_EQ(edit->AfterSaveScript(), "a\r\nb");
}

TEST(Controls, AreMadeByNameFromAFormFile) {
  RegisterControlClasses();
  // Pins today to 14 March 2024, the day the picker is expected to show below although its form
  // text sets no date.
  const FixedClock clock(EncodeDate(2024, 3, 14));
  // The classes must be registered by now, as the text creates them by name. In a SelectDate the
  // whole part counts days and the fraction is the time, so .42 is 10:04:48.
  TForm& form = ShowFormFrom(R"(object form: TForm Width = 720 Height = 440
    object a: TCDBEdit Left = 12 Top = 12 Width = 145 Text = 'ZL2403001' end
    object b: TkvComboBox Left = 12 Top = 44 Text = '注塑车间' end
    object c: TkvComboBox Left = 12 Top = 76 Style = cskvButton Text = 'A-1001' end
    object d: TCDBComboBox Left = 12 Top = 108 Enabled = False Text = '客户订单' end
    object picker: TCDBDateTimePicker Left = 12 Top = 140 end
    object f: TkvPopupMemo Left = 180 Top = 12 Text = '正唛'#13#10'香港' end
    object g: TkvSpinEdit Left = 180 Top = 44 Width = 80 Value = 20 end
    object h: TkvMaskEdit Left = 180 Top = 76 EditMask = '000-0000;1;_' end
    object i: TCDBCheckBox Left = 180 Top = 108 Caption = '占料' Checked = True end
    object j: TCDBLabel Left = 180 Top = 140 Caption = '张三' BorderWidth = 1 Color = clYellow end
    object k: TCDBMemo Left = 350 Top = 12 Lines.Strings = ('备注') end
    object photo: TCDBLimitImage Left = 560 Top = 12 end
    object m: TkvCalendar Left = 12 Top = 180 SelectDate = 45371 end
    object n: TkvCalendar Left = 220 Top = 180 Kind = ckDateTime ArrowsForYear = False SelectDate = 45371.42 end
  end)");
  Find<TCDBLimitImage>(form, "photo").SetPicture(Plain(400, 200));
  KeepPicture(form, "edits");
  ExpectSoundLayout(form);

  auto& picker = Find<TCDBDateTimePicker>(form, "picker");
  // The last millisecond of the day must neither be rounded into the next day nor be lost.
  picker.SetTime(EncodeTime(23, 59, 59, 999));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", picker.GetDateTime()), "2024-03-14 23:59:59.999");
}

}  // namespace
}  // namespace pelmora
