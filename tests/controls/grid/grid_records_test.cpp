/*
 * Loads records into a grid and saves them back by sending it data messages, then compares the
 * grid's texts with what the table really holds. Each test starts with three records in the table
 * and an empty grid, so rows filled in without a load are saved as new records.
 */
#include "grid_fixture.h"
#include "platform/db/transaction.h"
#include "support/database.h"

namespace pelmora {
namespace {

class GridRecords : public DatabaseTest<Contents::kEmpty>, public GridFixture {
 protected:
  GridRecords() {
    Run("CREATE TABLE LINES(ID int IDENTITY, 编号 varchar, 数量 float, 日期 datetime, 图 image)");
    Run("INSERT INTO LINES(编号, 数量, 日期) VALUES('A', 1234.5, '2024-03-01 08:30:00'), ('B', NULL, NULL), ('C', 3, "
        "NULL)");
    MakeGrid(
        "编号 FieldName = '编号'; 数量 FieldName = '数量' DataType = cdNumeric IgnoreZero = True DispZero = True;"
        "日期 FieldName = '日期' DataType = cdDateTime; 图 FieldName = '图' DataType = cdImage",
        "ValidMaxPos = True RowCount = 2");
  }

  // The data set lives only for this call, so the grid has to finish its work before Perform
  // returns.
  int Send(int message, int group = 0) {
    DataSet lines(Db(), "SELECT * FROM LINES ORDER BY ID");
    return grid->Perform(message, &lines, group).Number();
  }
  QString Stored() { return Rows("SELECT 编号, 数量 FROM LINES ORDER BY ID"); }
};
ON_BOTH_ENGINES(GridRecords);

TEST_P(GridRecords, EditsAppendsAndDeletesRecords) {
  // A message for group 3 leaves this grid, which sets no group, empty.
  Send(CDBGetData, 3);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Send(CDBGetData), kDataDone);
  EXPECT_EQ(Shown(), "A|1,234.50|2024-03-01|; B|||; C|3.00||");

  grid->DeleteLine(2);
  grid->SetCells(2, 1, "");
  // This row has an amount but no 编号, the key cell set below, so the save leaves it out.
  grid->SetRowCells(3, QStringList{"", "9"});
  grid->SetRowCells(4, QStringList{"D", "2,000", "2024-05-06"});
  grid->SetObjects(3, 4, CellPicture(QByteArray("any\0bytes", 9)));
  // A column whose field the table lacks must not stop the save.
  grid->Columns().Add()->SetFieldName("不在表中");
  grid->MoveColumn(0, 2);
  grid->SetKeyCell("编号");
  // The second save must find nothing new: D may not be inserted twice.
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(Send(CDBSaveData), kDataDone);
    EXPECT_EQ(Rows("SELECT ID, 编号, 数量, 日期 FROM LINES ORDER BY ID"),
              "1|A|1234.5|NULL; 3|C|3|NULL; 4|D|2000|2024-05-06");
  }

  grid->SetColCount(4);
  grid->Reset();
  Send(CDBGetData);
  // All nine bytes come back, so the zero byte inside did not end the picture.
  EXPECT_EQ(grid->GetObjects(3, 3).Picture()->Bytes().size(), 9);
  // After Reset2 a save deletes the records that had been loaded.
  grid->Reset2();
  Send(CDBSaveData);
  EXPECT_EQ(Stored(), "");
}

TEST_P(GridRecords, AWorkedOutValueReadsAsALoadedOne) {
  const struct {
    const char *header, *text, *shown;
  } cases[] = {{"数量", "1234.5", "1,234.50"},
               {"数量", "2,000", "2,000.00"},
               {"数量", "0.125", "0.125"},
               {"数量", "1/3", "1/3"},
               {"数量", "", ""},
               {"数量", "许多", "许多"},
               {"编号", "1234.5", "1234.5"}};
  // Numbers get separators and at least two decimals, but 0.125 keeps its third. Text that is no
  // number, and a text column, stay as given.
  for (const auto& [header, text, shown] : cases) {
    grid->SetShownValueCells(header, 1, text);
    EXPECT_EQ(grid->GetValueCells(header, 1), shown) << header << ' ' << text;
  }
  grid->SetShownValueCells("不在表中", 1, "1");
}

TEST_P(GridRecords, ASaveAfterARollbackLosesNoRow) {
  // Z's date cannot be read, so the save fails after X and Y were handled, and leaving the block
  // rolls them back. Both must count as unsaved again, or the next save would miss them.
  Fill("X|1; Y|2; Z|3|昨天");
  {
    const Transaction undone(Db());
    ExpectMessage("保存数据失败,错误: ");
    EXPECT_EQ(Send(CDBSaveData), kDataFailed);
  }
  // A new first row may now be given the id that X had.
  grid->InsertLine(1, 1);
  grid->SetCells(0, 1, "W");
  grid->SetCells(2, 4, "");
  EXPECT_EQ(Send(CDBSaveData), kDataDone);
  EXPECT_EQ(Stored(), "A|1234.5; B|NULL; C|3; W|NULL; X|1; Y|2; Z|3");
}

TEST_P(GridRecords, ASaveTakesThePickThatIsStillInTheEditor) {
  Column(0).SetDataType(cdDropDown);
  // No Return follows, so the text is still in the open editor when the save begins.
  Type(*grid, "新");
  grid->OnDataSave = [](TObject*, DataSet& data, int row) { data["数量"].SetAsInteger(row); };
  Send(CDBSaveData);
  EXPECT_EQ(Stored(), "A|1234.5; B|NULL; C|3; 新|1");
}

TEST_P(GridRecords, AFailedLoadSaysWhy) {
  // A load fails on a field that the query does not return, while a save passes over such a
  // column.
  Column(1).SetFieldName("没有");
  ExpectMessage("读取数据失败,错误: ");
  EXPECT_EQ(Send(CDBGetData), kDataFailed);
}

}  // namespace
}  // namespace pelmora
