/*
 * Drives the controls of a showcase form with simulated keys and mouse, and compares what their
 * handlers recorded, in order, with an expected string. The fixture shows a fresh form for each of
 * its tests, handlers append words to its event list, and taking the list empties it, so an
 * expectation covers what happened since the last one. The file dialog tests use no fixture. Some
 * use a prepared answer, while others open Qt's own dialog and inspect it from a timer queued
 * before the blocking call.
 */
#include <gmock/gmock.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "platform/core/files.h"
#include "platform/ui/action.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_time_picker.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/group_bar.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/pages.h"
#include "platform/ui/splitter.h"
#include "platform/ui/streaming.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/tree_view.h"
#include "support/windows.h"

namespace pelmora {
namespace {

// The leading colon names a Qt resource, so the form text comes from the program itself and not
// from the working directory.
QString ShowcaseText() {
  QFile file(":/forms/test_showcase.form");
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

class Controls : public testing::Test {
 protected:
  template <class T>
  T& Get(const QString& name) {
    return Find<T>(form, name);
  }
  // The word is captured by value and the fixture by pointer, so a handler may outlive the
  // argument but not the test.
  TNotifyEvent Note(const QString& word) {
    return [this, word](TObject*) { events << word; };
  }
  // The exchange leaves an empty list behind; without it a later expectation would see the earlier
  // events again.
  QString TakeEvents() { return std::exchange(events, {}).join(' '); }

  TForm& form = ShowFormFrom(ShowcaseText());
  QStringList events;
};

// The round trip compares two writings with each other, not with the showcase text, so spacing or
// order in the source file does not matter.
TEST_F(Controls, AllFitAndSurviveBeingWrittenAndReadAgain) {
  TTreeNodes& nodes = Get<TTreeView>("tree").Items();
  // The inner call has no parent and makes a root; the outer one hangs 钢管 beneath it, and the
  // image index goes to that child.
  nodes.AddChild(nodes.AddChild(nullptr, "原材料"), "钢管")->SetImageIndex(1);
  Get<TTreeView>("tree").FullExpand();
  Get<TListView>("formats").Items().Add("打印格式", 1)->SetSelected(true);
  Get<TListView>("formats").Items().Add("标准格式");
  Get<TListView>("table").Items().Add("车架")->SubItems().Add("1,200");
  KeepPicture(form, "showcase");
  ExpectSoundLayout(form);

  const QString written = WriteComponent(form);
  EXPECT_EQ(WriteComponent(ShowFormFrom(written)), written);
}

// A click is recorded when the state changes, whoever changes it. Five steps on the grayed box
// give four events, because setting cbGrayed a second time changes nothing.
TEST_F(Controls, CheckBoxesAndRadioButtonsClickOnEveryChange) {
  auto& grayed = Get<TCheckBox>("grayed");
  grayed.OnClick = [&](TObject*) { events << GetPropertyText(grayed, "State"); };
  Click(grayed);
  Click(grayed);
  Press(grayed, "Space");
  grayed.SetState(cbGrayed);
  grayed.SetState(cbGrayed);
  EXPECT_EQ(TakeEvents(), "cbChecked cbUnchecked cbChecked cbGrayed");

  auto& radios = Get<TRadioGroup>("radios");
  radios.OnClick = [&](TObject*) { events << QString::number(radios.ItemIndex()); };
  // Clicking the second button twice records 1 once, Up moves to 0, and clearing the choice from
  // code with -1 is reported too.
  Click(*radios.Controls()[1]);
  Click(*radios.Controls()[1]);
  Press(form, "Up");
  radios.SetItemIndex(-1);
  EXPECT_EQ(TakeEvents(), "1 0 -1");
}

TEST_F(Controls, ComboBoxTellsOnlyOfTheUsersChanges) {
  auto& combo = Get<TComboBox>("combo");
  combo.OnChange = [&](TObject*) { events << combo.Text() + QString::number(combo.ItemIndex()); };
  combo.Items().Insert(0, "客户");
  // Inserting at 0 pushes the chosen item from 1 to 2. The index follows the item, and no event is
  // recorded, since the user changed nothing.
  EXPECT_EQ(combo.ItemIndex(), 2);
  Press(combo, "Up");
  // The half-typed 客 matches no item and reports -1, while the whole 客户 is the item inserted at 0.
  // Return adds no further event.
  Type(form, "combo", "客户");
  Press(combo, "Return");
  EXPECT_EQ(TakeEvents(), "单号1 客-1 客户0");

  auto& choice = Get<TComboBox>("choice");
  // A text that is not among the items is not taken, and adding an item afterwards does not select
  // it.
  choice.SetText("没有");
  choice.Items().Add("返工");
  EXPECT_EQ(choice.Text(), "");
  EXPECT_EQ(choice.ItemIndex(), -1);
}

TEST_F(Controls, ListItemsKeepTheirTickWhileOthersComeAndGo) {
  auto& checks = Get<TCheckListBox>("checks");
  checks.OnClickCheck = [&](TObject*) { events << checks.Items()[checks.ItemIndex()]; };
  // The x of 10 lands on the tick box of row 1. The tick set from code on the next line is not
  // reported, so 李四 is recorded alone.
  ClickAt(checks, {10, checks.ItemRect(1).center().y()});
  checks.SetChecked(2, true);
  EXPECT_EQ(TakeEvents(), "李四");

  // Ticks and selection belong to the items, not the rows. Without row 0, 李四 is at 0 and 王五 at 1;
  // 赵六 goes in between them unticked and is then moved to the end.
  checks.Items().Delete(0);
  checks.Items().Insert(1, "赵六");
  EXPECT_EQ(checks.ItemIndex(), 0);
  checks.Items().Move(1, 2);
  for (int i = 0; i < checks.Count(); ++i) events << checks.Items()[i] + (checks.Checked(i) ? "√" : "");
  EXPECT_EQ(TakeEvents(), "李四√ 王五√ 赵六");

  auto& list = Get<TListBox>("list");
  list.OnClick = Note("click");
  // The deletion leaves nothing selected and records no click; the one click expected below comes
  // from the mouse.
  list.Items().Delete(1);
  EXPECT_EQ(list.ItemIndex(), -1);
  ClickAt(list, list.ItemRect(0).center());
  EXPECT_EQ(TakeEvents(), "click");
}

TEST_F(Controls, TreeTellsOfSelectionButNotOfDeletion) {
  auto& tree = Get<TTreeView>("tree");
  tree.OnChange = [&](TObject*, TTreeNode* node) { events << (node ? node->Text() : "none"); };
  TTreeNode* a = tree.Items().AddChild(nullptr, "a");
  TTreeNode* a1 = tree.Items().AddChild(a, "a1");
  TTreeNode* b = tree.Items().Add(a, "b");
  // In the flattened order a, a1, b the walk climbs out of a's children to reach b, whose index is
  // therefore 2.
  EXPECT_EQ(a1->GetNext(), b);
  EXPECT_EQ(b->AbsoluteIndex(), 2);

  Press(tree, "Shift");  // taking the focus selects nothing
  // Selecting from code, by key and by mouse is reported alike. Deleting the selected a1 clears
  // the selection silently; otherwise "none" would end the list.
  tree.SetSelected(a1);
  tree.Navigate(Qt::Key_Down);
  ClickAt(tree, a1->DisplayRect().center());
  a->DeleteChildren();
  EXPECT_EQ(tree.Selected(), nullptr);
  EXPECT_EQ(TakeEvents(), "a1 b a1");
}

TEST_F(Controls, ListViewEditsACaptionWithoutTheFormSeeingTheKeys) {
  auto& view = Get<TListView>("formats");
  Get<TButton>("ok").OnClick = Note("ok");
  view.OnKeyDown = [&](TObject*, int&, TShiftState) { events << "key"; };
  // The item still has its old caption here, and the new text comes by reference, so what the
  // handler appends ends up in the caption: 图纸2 becomes 图纸2.doc.
  view.OnEdited = [&](TObject*, TListItem* item, QString& text) {
    events << item->Caption() + '>' + text;
    text += ".doc";
  };
  TListItem* first = view.Items().Add("甲");
  TListItem* second = view.Items().Add("乙");
  second->EditCaption();
  // The line break ends the caption editor. Neither "key" nor "ok" may be recorded, so the keys
  // stay with the editor and do not reach the view's handler or the button.
  Type(view, "图纸2\n");
  EXPECT_EQ(TakeEvents(), "乙>图纸2");
  EXPECT_EQ(second->Caption(), "图纸2.doc");

  // With Ctrl held the click adds to the selection, which is listed in item order and not in the
  // order of clicking. Deleting an item also takes it out of the selection.
  ClickAt(view, first->DisplayRect().center(), {ssCtrl});
  EXPECT_THAT(view.SelectedItems(), testing::ElementsAre(first, second));
  first->Delete();
  EXPECT_THAT(view.SelectedItems(), testing::ElementsAre(second));
}

TEST_F(Controls, DatePickerKeepsTheTimeOfDay) {
  auto& picker = Get<TDateTimePicker>("picker");
  picker.OnChange = Note("change");
  // A time is a fraction of a day: 0.75 * 24 = 18 hours, which must still be there after Up has
  // stepped the date. The two steps together report one change.
  picker.SetTime(0.75);
  Press(picker, "Up");
  EXPECT_EQ(DateTimeToStr(picker.DateTime()), "2025-03-01 18:00:00");
  EXPECT_EQ(TakeEvents(), "change");
}

TEST_F(Controls, PagesAskBeforeTheUserTurnsThem) {
  auto& pages = Get<TPageControl>("pages");
  bool allowed = false;
  // The flag is captured by reference, so setting it later changes the answer for the second
  // click. The refused first click leaves page 0 active and reports no change.
  pages.OnChanging = [&](TObject*, bool& allow_change) { allow_change = allowed; };
  pages.OnChange = Note("change");
  ClickAt(pages, pages.TabRect(1).center());
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  allowed = true;
  ClickAt(pages, pages.TabRect(1).center());
  EXPECT_FALSE(Get<TEdit>("edit").CanFocus());
  // Hiding the tab of the active page falls back to page 0. That is not the user's doing, so the
  // single "change" is from the allowed click.
  Get<TTabSheet>("other").SetTabVisible(false);
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_EQ(TakeEvents(), "change");
}

TEST_F(Controls, ToolBarClosesUpWrapsAndOpensMenus) {
  auto& save = Get<TToolButton>("btnSave");
  const int left = save.Left();
  // A button whose action is hidden takes no room, so showing the action pushes the save button to
  // the right.
  Get<TAction>("aHidden").SetVisible(true);
  EXPECT_GT(save.Left(), left);
  const int height = Get<TToolBar>("tools").Height();
  // At this width the buttons no longer fit in one row. The bar grows, and the panel below must
  // start exactly where the bar ends.
  form.SetWidth(480);
  EXPECT_GT(Get<TToolBar>("tools").Height(), height);
  EXPECT_EQ(Get<TPanel>("head").Top(), Get<TToolBar>("tools").Height());

  auto& print = Get<TToolButton>("btnPrint");
  Get<TAction>("aPrint").OnExecute = Note("print");
  Get<TAction>("aSave").OnExecute = Note("save");
  ClickAt(print, {10, 10});
  // Four pixels from the right edge is the drop-down part, which opens the menu without running
  // the action; "print" is thus recorded once, for the click before.
  ClickAt(print, {print.Width() - 4, 10});
  ASSERT_TRUE(Get<TPopupMenu>("popup").IsOpen());
  const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  const QAction* line = menu->actions().at(1);
  EXPECT_TRUE(line->isSeparator() && line->text().isEmpty()) << line->text().toStdString();
  // The keys are sent to the form, but the open menu takes them and runs the line they choose.
  Press(form, "Down, Return");
  EXPECT_EQ(TakeEvents(), "print save");
}

TEST_F(Controls, GroupBarFollowsItsActionsAndDropsSpareSeparators) {
  auto& group = Get<TGroup>("commands");
  // An item without a rectangle is not on display, so this lists the visible captions in order,
  // with "-" for a separator.
  const auto shown = [&] {
    QStringList captions;
    for (const TGroupItem* item : group.Items().Items())
      if (!group.ItemRect(*item).isEmpty()) captions << item->Caption();
    return captions.join(' ');
  };
  EXPECT_EQ(shown(), "新单 - 保存 打印 - 生产计划与物料需求分析");
  // With 新单 gone the first separator has nothing before it and goes too, while the one between two
  // visible items stays.
  Get<TAction>("aNew").SetVisible(false);
  EXPECT_EQ(shown(), "保存 打印 - 生产计划与物料需求分析");
  EXPECT_EQ(Get<TGroup>("folded").Top(), group.Height());

  Get<TAction>("aSave").OnExecute = Note("save");
  // The index counts hidden items as well, so it is not a position in the list from shown(). The
  // double click must run the action once, not twice.
  DoubleClickAt(group, group.ItemRect(*group.Items()[5]).center());
  EXPECT_EQ(TakeEvents(), "save");
}

TEST_F(Controls, SplitterResizesItsNeighbourWithinLimits) {
  // The pull is 42 - 2 = 40 pixels to the right; the 10 pixels downwards do not count. Positions
  // are relative to the splitter, so the same start still hits it after it has moved.
  DragMouse(Get<TSplitter>("Splitter"), {2, 50}, {42, 60});
  EXPECT_EQ(Get<TGroupBar>("GroupBar").Width(), 240);
  // A pull far beyond the form stops while the neighbour on the other side still has 30 pixels.
  DragMouse(Get<TSplitter>("Splitter"), {2, 50}, {5000, 50});
  EXPECT_EQ(Get<TPageControl>("pages").Width(), 30);
}

TEST(FileDialogs, KeepTheirFileWhenCancelled) {
  const auto dialog = CreateOwned<TSaveDialog>();
  dialog->SetInitialDir("/data");
  dialog->SetFileName("a.xls");
  // An empty answer plays the user's cancel. The request is recorded all the same and shows the
  // folder and the name joined into one path.
  ExpectFileDialog({});
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(LastFileRequest().path, "/data/a.xls");
  ExpectFileDialog({"/data/b.csv"}, 2);
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), "/data/b.csv");
  EXPECT_EQ(dialog->FilterIndex(), 2);
}

TEST(FileDialogs, SpeakChinese) {
  QFileDialog dialog(nullptr, "保存", QDir::tempPath());
  // Qt's own dialog is built from widgets, so its button box can be found and read without showing
  // it; a native one need not have any.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList buttons;
  for (const QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) buttons += button->text();
  EXPECT_EQ(buttons.join(u' '), "保存(&S) 取消");
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), "文件夹");
  EXPECT_EQ(QLocale().monthName(3), "三月");
}

// Qt's file list formats by the desktop's locale, which under C would be "500 bytes" and "5 Mar 2024 08:48:16".
TEST(FileDialogs, ShowSizesAndDatesAsTheRestOfTheProgram) {
  const QTemporaryDir folder;
  const QString path = folder.filePath("清单.csv");
  WriteFile(path, QByteArray(500, 'x'));
  QFile file(path);
  // The time is set after the content is written, since a later write would renew it, and Qt sets
  // it only on an open file.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(8, 48, 16)), QFileDevice::FileModificationTime));
  file.close();
  QStringList shown;
  // RunFileDialog blocks until the dialog closes, so the inspection is queued first and runs
  // inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const auto* view = dialog->findChild<QTreeView*>("treeView");
    const auto row = [&] { return view->model()->index(0, 0, view->rootIndex()); };
    // Qt fills the file list in the background, so the row is looked up again until it appears.
    if (QTest::qWaitFor([&] { return row().data().toString() == "清单.csv"; })) {
      // The type, from the desktop's file types, is left out.
      for (const int column : {0, 1, 3}) shown += row().siblingAtColumn(column).data().toString();
    }
    // Rejecting happens even when the wait ran out, as the blocking call would not return
    // otherwise; the list is then empty and the expectation below fails.
    dialog->reject();
  });
  ModalPresenter().RunFileDialog({.path = folder.path()});
  EXPECT_THAT(shown, testing::ElementsAre("清单.csv", "500 字节", "2024/3/5 08:48"));
}

// Qt makes the columns as wide as its own English texts need, which cut "1,023 字节" and "2024/12/28 23:59".
TEST(FileDialogs, ShowSizesAndDatesUncut) {
  const QTemporaryDir folder;
  const QString path = folder.filePath("大.csv");
  WriteFile(path, QByteArray(1023, 'x'));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 12, 28), QTime(23, 59)), QFileDevice::FileModificationTime));
  file.close();
  // Sparse, so it takes no room.
  QFile huge(folder.filePath("巨.csv"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // The size is 1000 GiB. The cast comes before the shift because the result does not fit in 32
  // bits.
  ASSERT_TRUE(huge.resize(qint64(1000) << 30));
  huge.close();
  // Both widths stay 0 until measured. The later check that the needed width is above 0 keeps an
  // unmeasured column from passing as 0 >= 0.
  struct Column {
    int column;
    QString widest;
    int width = 0;
    int needed = 0;
  };
  std::vector<Column> columns{{1, "1,000.00 GiB"}, {3, "2024/12/28 23:59"}};
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<QTreeView*>("treeView");
    const auto shown = [&](const Column& column) {
      const QAbstractItemModel& files = *view->model();
      for (int row = 0; row < files.rowCount(view->rootIndex()); ++row)
        if (files.index(row, column.column, view->rootIndex()).data() == column.widest) return true;
      return false;
    };
    if (QTest::qWaitFor([&] { return shown(columns[0]) && shown(columns[1]); })) {
      for (Column& column : columns) {
        column.width = view->header()->sectionSize(column.column);
        // The method is protected in QTreeView but public in its base class, hence the cast.
        column.needed = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column.column);
      }
    }
    dialog->reject();
  });
  ModalPresenter().RunFileDialog({.path = folder.path()});
  for (const Column& column : columns) {
    EXPECT_GT(column.needed, 0) << column.widest.toStdString();
    EXPECT_GE(column.width, column.needed) << column.widest.toStdString();
  }
}

// The list the user walks is the one in the program's locale; what the dialog answers must still be the real files.
TEST(FileDialogs, AnswerTheFileNamedInAFolderEnteredFromTheList) {
  const QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("子目录"));
  WriteFile(folder.filePath("子目录/丁.csv"), "x");
  WriteFile(folder.filePath("子目录/戊.csv"), "y");
  QString entered;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<QTreeView*>("treeView");
    // The model and root are read anew on each call, because entering a folder changes them. An
    // invalid index means the name is not listed yet.
    const auto row = [&](const QString& name) {
      const QAbstractItemModel& files = *view->model();
      for (int at = 0; at < files.rowCount(view->rootIndex()); ++at)
        if (files.index(at, 0, view->rootIndex()).data() == name) return files.index(at, 0, view->rootIndex());
      return QModelIndex();
    };
    if (QTest::qWaitFor([&] { return row("子目录").isValid(); })) {
      // Emitting the signal stands in for the user's double click on the folder.
      emit view->activated(row("子目录"));
      if (QTest::qWaitFor([&] { return row("戊.csv").isValid(); })) {
        entered = dialog->directory().dirName();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("戊.csv");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
        // Open has already ended the dialog, so the rejection below must be skipped.
        return;
      }
    }
    dialog->reject();
  });
  const FileAnswer answer = ModalPresenter().RunFileDialog({.filter = "CSV|*.csv", .path = folder.path()});
  EXPECT_EQ(entered, "子目录");
  EXPECT_THAT(answer.files, testing::ElementsAre(QDir(folder.filePath("子目录/戊.csv")).absolutePath()));
}

}  // namespace
}  // namespace pelmora
