/*
 * Works the report designer as a user would, by clicks, typing and mouse drags, then compares the
 * stored row with the template that the report holds. The window's work is handed to Design, which
 * opens the designer; checks placed after that call see what is left once the window has closed.
 * The tests cover closing with a save, closing without one, and a save that fails.
 */
#include <gmock/gmock.h>

#include "host/formats/format_canvas.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "support/desk.h"
#include "support/windows.h"

namespace pelmora {
namespace {

class FormatDesigning : public testing::TestWithParam<Engine> {
 protected:
  FormatDesigning() {
    SetReportDesigner(desk.TheHost().AttachInfo().report_designer);
    owner->SetName("fdTrial");
    // The quote is there on purpose: a name pasted unescaped into a statement would end the text
    // early.
    report->SetFileName("送货'单");
    // Makes a field's value predictable: [名称] prints as 名称的值.
    report->OnGetValue = [](const QString& name, Variant& value) { value = name + "的值"; };
  }

  // The handler is registered first because DesignReport opens the window that it operates. The
  // work has to end by closing that window.
  void Design(const std::function<void(TForm&, TFormatCanvas&)>& work) {
    ExpectForm("TFormatWindow", [&](TForm& window) { work(window, Find<TFormatCanvas>(window, "Canvas")); });
    report->DesignReport();
  }

  Variant Stored(const QString& what) {
    return database.QueryValue(Sql("SELECT " + what + " FROM PRINTS WHERE owner='fdTrial'"));
  }

  // Members are built in this order and destroyed in reverse: database needs desk, report needs
  // owner, and the owner goes while the desk still exists.
  Desk desk{GetParam()};
  Connection& database = desk.TheHost().Database();
  const Owned<TComponent> owner = CreateOwned<TComponent>();
  TfrReport* const report = Create<TfrReport>(owner.get());
};
INSTANTIATE_TEST_SUITE_P(, FormatDesigning, testing::Values(Engine::kSqlite, Engine::kPostgres),
                         testing::PrintToStringParamName());

TEST_P(FormatDesigning, DrawsUpPreviewsAndStoresANewFormat) {
  Design([&](TForm& window, TFormatCanvas&) {
    Click(window, "mnuBand4");
    Click(window, "aAddText");
    Type(window, "edtText", "[名称]");
    Click(window, "edtFrame3");
    // The stray letter must not spoil the figure: the stored width is 200.
    Type(window, "edtWidth", "200x");
    Type(window, "edtColor", "浅灰");
    EXPECT_EQ(Find<TComboBox>(window, "edtFontColor").Text(), "默认");
    Click(window, "aSave");
    // Added after the save, so the format is modified again and leaving has to ask. This band is
    // placed ahead of the first one, which is why the edited text is later found in Bands()[1].
    Click(window, "mnuBand0");
    Click(window, "aAddText");
    KeepPicture(window, "format_designer");
    ExpectSoundLayout(window);
    Click(window, "aPreview");
    EXPECT_EQ(Find<TfrPreview>(window, "Preview").Report()->PageText(0), "文字\n名称的值");
    ExpectMessage("是否保存", mrYes);
    Click(window, "aExit");
  });
  // Two saves, one row: the second replaces what the first stored.
  EXPECT_EQ(Stored("count(*)").ToInt(), 1);
  EXPECT_EQ(Stored("name").ToText(), "送货'单");
  const Owned<TfrTemplate> stored = TfrTemplate::FromBytes(Stored("Data").ToBytes());
  ASSERT_EQ(stored->Bands().size(), 2u);
  EXPECT_EQ(stored->Bands()[1]->Views()[0]->Frame(), TfrSides{sdBottom});
  EXPECT_EQ(stored->Bands()[1]->Views()[0]->Width(), 200);
  EXPECT_EQ(stored->Bands()[1]->Views()[0]->Color(), TColor(0xEEEEEE));
  EXPECT_EQ(report->Template().ToBytes(), stored->ToBytes());
}

TEST_P(FormatDesigning, MovesSizesDeletesAndUndoesWithTheMouse) {
  report->Template().AddBand(btTitle, 60).AddText({10, 10, 100, 24}, "甲");
  report->Template().AddBand(btData, 40);
  const QByteArray before = report->Template().ToBytes();
  Design([&](TForm& window, TFormatCanvas& canvas) {
    const auto& format = static_cast<TfrTemplate&>(canvas.Selected());
    TfrBand& title = *format.Bands()[0];
    TfrBand& data = *format.Bands()[1];
    TfrView& view = *title.Views()[0];
    const auto drag = [&](QPoint from, QPoint by) { DragMouse(canvas, from, from + by); };
    // The view's top moves from 10 to 90 on the canvas, past the title's 60, so it changes bands.
    // It ends at 6 within the data band, the remaining 24 lying between the two bands' areas.
    drag(canvas.PlaceOf(view).center(), {20, 80});
    EXPECT_EQ(view.Band(), &data);
    drag(canvas.PlaceOf(view).bottomRight(), {50, 20});
    Press(canvas, "Right");
    // Left is 10 + 20, plus 1 for the arrow key; the size is 100 + 50 by 24 + 20. The data band
    // grows from 40 to 50 to hold the view's bottom at 6 + 44.
    EXPECT_EQ(view.Bounds(), QRect(31, 6, 150, 44));
    EXPECT_EQ(data.Height(), 50);
    drag(canvas.PlaceOf(title).bottomRight(), {0, -20});
    EXPECT_EQ(title.Height(), 40);
    // Grabs the data band 10 above its top edge, outside its area, and carries it over the title.
    drag(canvas.PlaceOf(data).topLeft() + QPoint(300, -10), {0, -50});
    EXPECT_EQ(format.Bands()[0], &data);
    Press(canvas, "Del");
    // Deleting the band takes its view along, so of three components only the title remains.
    EXPECT_EQ(format.ComponentCount(), 1);
    Click(window, "aUndo");
    // Asks the canvas again, since data and view refer to what was just deleted.
    EXPECT_EQ(canvas.Selected().ComponentCount(), 3);
    ExpectMessage("是否保存", mrNo);
    Click(window, "aExit");
  });
  EXPECT_EQ(report->Template().ToBytes(), before);
  EXPECT_EQ(Stored("count(*)").ToInt(), 0);
}

TEST_P(FormatDesigning, StaysOpenWhenSavingFails) {
  database.SetStatementHook([](const QString&) { throw Exception("磁盘已满"); });
  Design([&](TForm& window, TFormatCanvas&) {
    Click(window, "mnuBand0");
    // The messages are queued in the order they appear: the question, the failure, and then the
    // question again for the second attempt to leave.
    ExpectMessage("是否保存", mrYes);
    ExpectMessage("磁盘已满");
    EXPECT_FALSE(window.CloseQuery());
    ExpectMessage("是否保存", mrNo);
    Click(window, "aExit");
  });
  EXPECT_TRUE(report->Template().Bands().empty());
}

}  // namespace
}  // namespace pelmora
