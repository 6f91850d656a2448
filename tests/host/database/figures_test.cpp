#include <QProcess>
#include <future>

#include "platform/db/transaction.h"
#include "support/database.h"

namespace pelmora {
namespace {

/// Each story runs through our connection, which recounts in batches, and as another program would write it.
class Figures : public DatabaseTest<Contents::kInstalled> {
 protected:
  struct Step {
    const char* statement;
    const char* figures;
  };

  void Tell(std::initializer_list<const char*> beginning, const Sql& query, std::initializer_list<Step> steps) {
    Connection stranger(Location());
    for (Connection* writer : {&Db(), &stranger}) {
      const Transaction undone(*writer);
      for (const char* statement : beginning) writer->Execute(statement);
      for (const auto& [statement, figures] : steps) {
        writer->Execute(statement);
        EXPECT_EQ(RowsOf(*writer, query), figures) << statement << (writer == &stranger ? " (by another program)" : "");
      }
    }
  }
};
ON_BOTH_ENGINES(Figures);

TEST_P(Figures, IssuesAreSpreadOverTheLinesOfTheirOrder) {
  for (const char* query :
       {"SELECT 已领数量 FROM SCKDB_ITEM ORDER BY ID", "SELECT 已领数量 FROM MRPZL3_JY_B ORDER BY ID",
        "SELECT 已领数量 FROM MRP_JY_B ORDER BY ID"}) {
    Tell({"INSERT INTO SCKDB_ITEM (制令单号, 物料编号, 总用量) VALUES ('Z1','M',0.8), ('Z1','m',5), ('Z2','M',9)",
          "INSERT INTO MRPZL3_JY_B (制令单号, 物料编号, 需求量) VALUES ('Z1','M',0.8), ('Z1','M',5), ('Z2','M',9)",
          "INSERT INTO MRP_JY_B (订单号, 物料编号, 需求量) VALUES ('S1','M',0.8), ('S1','M',5), ('S2','M',9)",
          "INSERT INTO CKLLB (领料单号, 制令单号, 订单号) VALUES ('L','z1','s1')",
          "INSERT INTO CKTLB (退料单号, 制令单号, 订单号) VALUES ('T','Z1','S1')"},
         query,
         {{"INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L','M',0.1), ('L','M',0.7), ('L','N',3)",
           "0.8; 0; 0"},
          {"INSERT INTO CKBLB_ITEM (领料单号, 物料编号, 数量) VALUES ('B','M',7)", "0.8; 0; 0"},
          {"INSERT INTO CKBLB (领料单号, 制令单号, 订单号) VALUES ('B','Z1','S1')", "0.8; 7; 0"},
          {"INSERT INTO CKTLB_ITEM (退料单号, 物料编号, 数量) VALUES ('T','M',3)", "0.8; 4; 0"},
          {"UPDATE CKLLB SET 制令单号='Z2', 订单号='S2'", "0.8; 3.2; 0.8"},
          {"UPDATE CKLLB SET 领料单号='L2'", "0.8; 3.2; 0"},
          {"UPDATE CKLLB_ITEM SET 领料单号='L2', 物料编号='M'", "0.8; 3.2; 3.8"},
          {"DELETE FROM CKTLB_ITEM", "0.8; 6.2; 3.8"},
          {"DELETE FROM CKBLB", "0; 0; 3.8"}});
  }
}

TEST_P(Figures, OutlastASaveThatRewritesTheLinesOrTheFigure) {
  Tell(
      {"INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('P','M',12)"},
      "SELECT 数量, 已交数 FROM CGDDB_ITEM ORDER BY ID",
      {{"INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量, 已交数) VALUES ('P','M',10,99), ('P','N',1,99)", "10|12; 1|0"},
       {"INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量) VALUES ('P','M',5)", "10|10; 1|0; 5|2"},
       {"UPDATE CGDDB_ITEM SET 已交数=NULL", "10|10; 1|0; 5|2"},
       {"UPDATE CGDDB_ITEM SET 数量=4 WHERE 数量=10", "4|4; 1|0; 5|8"},
       {"DELETE FROM CGDDB_ITEM WHERE 数量=4", "1|0; 5|12"},
       {"UPDATE CGSHB SET 物料编号='N'", "1|12; 5|0"}});
}

// Inserts may be noted together at the end, for the rows after the highest ID that there was before.
TEST_P(Figures, CountRowsInsertedWithAnyId) {
  Tell({"INSERT INTO CGDDB_ITEM (ID, 订单号, 物料编号, 数量) VALUES (5,'Q','M',1)",
        "INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('P','M',4), ('R','M',3)"},
       "SELECT ID, 已交数 FROM CGDDB_ITEM ORDER BY ID",
       {{"INSERT INTO CGDDB_ITEM (ID, 订单号, 物料编号, 数量) VALUES (2,'P','M',10)", "2|4; 5|0"},
        {"INSERT INTO CGDDB_ITEM (ID, 订单号, 物料编号, 数量) VALUES (7,'R','M',10)", "2|4; 5|0; 7|3"},
        {"DELETE FROM CGDDB_ITEM WHERE ID=5", "2|4; 7|3"},
        {"INSERT INTO CGDDB_ITEM (ID, 订单号, 物料编号, 数量) VALUES (5,'R','M',1)", "2|4; 5|1; 7|2"}});
}

TEST_P(Figures, ReceiptsCountForTheirOrderAndTheirSalesLine) {
  Tell({"INSERT INTO SCKDB (制令单号, 产品编号, 制造数量) VALUES ('Z','P',10)",
        "INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('D','P',10)",
        "INSERT INTO XSDDB_ITEM (ID, 订单号, 产品编号, 数量) VALUES (1,'S','P',5), (2,'S','P',5), (3,'S','P',5)"},
       "SELECT o.已生产入库数, d.已交数量, s.已生产入库数, s.已交数 FROM SCKDB o, SCKD3B_ITEM d, XSDDB_ITEM s ORDER BY "
       "s.ID",
       {{"INSERT INTO CKJCB_ITEM (lineid, 制令单号, 产品编号, 数量) VALUES (2,'Z','P',4)", "4|0|0|0; 4|0|4|0; 4|0|0|0"},
        {"INSERT INTO CKJCB_ITEM (制令单号, 订单号, 产品编号, 数量) VALUES ('D','S','P',8)",
         "4|8|5|0; 4|8|5|0; 4|8|2|0"},
        {"INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('S','P',6)", "4|8|5|5; 4|8|5|1; 4|8|2|0"},
        {"UPDATE CKJCB_ITEM SET lineid=3, 数量=7 WHERE lineid=2", "7|8|5|5; 7|8|3|1; 7|8|7|0"},
        {"DELETE FROM CKJCB_ITEM", "0|0|0|5; 0|0|0|1; 0|0|0|0"}});
}

TEST_P(Figures, TheTreeTakesIssuesByProductWhereTheSlipNamesOneOfItsOwn) {
  Tell({"INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号, 需求量) VALUES "
        "('S','A',0,'A',1), ('S','A',1,'M',10), ('S','B',0,'B',1), ('S','B',2,'M',10)",
        "INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('for B','S','B'), ('for C','S','C')"},
       "SELECT 已领数量 FROM MRP_SGLBOM_B WHERE 成品编号<>'C' ORDER BY ID",
       {{"INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('for B','M',4), ('for B','B',1)", "0; 0; 0; 4"},
        {"INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('for C','M',13)", "0; 10; 0; 7"},
        {"INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号) VALUES ('S','C',0,'C')", "0; 0; 0; 4"},
        {"DELETE FROM MRP_SGLBOM_B WHERE 成品编号='C'", "0; 10; 0; 7"},
        // Below the highest ID, so marked as it comes rather than at the batch's end.
        {"INSERT INTO MRP_SGLBOM_B (ID, 订单号, 成品编号, 层级, 物料编号) VALUES (0,'S','C',0,'C')", "0; 0; 0; 4"},
        {"DELETE FROM MRP_SGLBOM_B WHERE 成品编号='C'", "0; 10; 0; 7"},
        {"INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('S','A',1)", "1; 10; 0; 7"},
        {"INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号) VALUES ('S','C',0,'C'), ('S','C',1,'K')",
         "1; 0; 0; 4"},
        {"DELETE FROM MRP_SGLBOM_B WHERE 成品编号='C' AND 层级=0", "1; 0; 0; 4"},
        {"DELETE FROM MRP_SGLBOM_B WHERE 物料编号='K'", "1; 10; 0; 7"}});
}

// Our connection's inserts of many rows at a time are noted at the batch's end, the rows that a product brings
// with them too; one that gives an ID below the batch's beginning is noted as it comes.
TEST_P(Figures, CountTheTreeRowsThatManyInsertsBringAtOnce) {
  const Transaction undone(Db());
  for (const char* statement : {"INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('L','S','A')",
                                "INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L','M',4)",
                                "INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','S','N',3)",
                                "INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号, 需求量) VALUES "
                                "('S','C',1,'M',10)"}) {
    Run(statement);
  }
  const Sql figures("SELECT ID, 已领数量, 已下单量 FROM MRP_SGLBOM_B ORDER BY ID");
  ASSERT_EQ(Rows(figures), "1|4|0");
  std::vector<Sql> inserts = {
      "INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号, 需求量) VALUES ('S','A',0,'A',1), "
      "('S','A',1,'M',10)"};
  const Sql below(
      "INSERT INTO MRP_SGLBOM_B (ID, 订单号, 成品编号, 层级, 物料编号, 建议量) VALUES (0,'S','B',2,'N',10)");
  // PostgreSQL sends a given identity one at a time, since the identity must go on behind it.
  if (GetParam() == Engine::kSqlite) inserts.push_back(below);
  Db().ExecuteEach([&, at = size_t(0)]() mutable { return at < inserts.size() ? inserts[at++] : Sql(); });
  if (GetParam() == Engine::kPostgres) Run(below);
  EXPECT_EQ(Rows(figures), "0|0|3; 1|0|0; 2|0|0; 3|4|0");
}

// An analysis stores its rows in groups, which are noted together when the last group is in.
TEST_P(Figures, CountTheRowsOfAnInsertOfManyGroups) {
  const Transaction undone(Db());
  for (const char* statement : {"INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('L','S','A')",
                                "INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L','M',4)",
                                "INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','S','N',3)"}) {
    Run(statement);
  }
  const int kRows = 257;  // more than a group, and not a whole number of them
  const auto material = [](int at) { return at == 0 ? "A" : at == 120 || at == 240 ? "M" : at == 130 ? "N" : "K"; };
  EXPECT_EQ(Db().InsertRows("MRP_SGLBOM_B", {"订单号", "成品编号", "层级", "物料编号", "需求量", "建议量"},
                            [&, at = 0](SqlValues& row) mutable {
                              if (at == kRows) return false;
                              row << "S"
                                  << "A" << QString::number(at == 0 ? 0 : 1) << material(at) << "10"
                                  << "5";
                              ++at;
                              return true;
                            }),
            kRows);
  EXPECT_EQ(Rows("SELECT 物料编号, 已领数量, 已下单量 FROM MRP_SGLBOM_B WHERE 物料编号<>'K' ORDER BY ID"),
            "A|0|0; M|4|0; N|0|3; M|0|0");
}

// A figure written into rows that a large insert brings is counted again, also where nothing counts for the row.
TEST_P(Figures, RecountWhatTheRowsOfAnInsertOfManyGroupsBringAsTheirFigures) {
  const Transaction undone(Db());
  Run("INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','S','N',3)");
  const int kRows = 130;  // more than a group, and not a whole number of them
  const auto written = [](int at) { return at == 7 ? "4" : at == 120 ? "0" : at == 125 ? "2.5" : ""; };
  for (const char* table : {"MRP_SGLBOM_B", "MRP_JY_B"}) {
    SCOPED_TRACE(table);
    const QString figure = QString(table) == "MRP_JY_B" ? "已领数量" : "已下单量";
    EXPECT_EQ(Db().InsertRows(table, {"订单号", "物料编号", "需求量", figure},
                              [&, at = 0](SqlValues& row) mutable {
                                if (at == kRows) return false;
                                row << "S" << (at == 120 ? "N" : "K") << "10" << written(at);
                                ++at;
                                return true;
                              }),
              kRows);
    EXPECT_EQ(Rows(Sql("SELECT 物料编号, " + figure + " FROM " + table + " WHERE ID IN (8, 121, 126) ORDER BY ID")),
              QString(table) == "MRP_JY_B" ? "K|0; N|0; K|0" : "K|0; N|3; K|0");
  }
}

// The rows of a large insert find every kind of document that counts for them through their numbers, written in any
// case, the suggestions too.
TEST_P(Figures, EveryKindOfDocumentCountsForTheRowsOfAnInsertOfManyGroups) {
  const Transaction undone(Db());
  for (const char* statement :
       {"INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('L','S','A')",
        "INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L','M',1)",
        "INSERT INTO CKBLB (领料单号, 订单号, 产品编号) VALUES ('B','s','A')",
        "INSERT INTO CKBLB_ITEM (领料单号, 物料编号, 数量) VALUES ('B','m',2)",
        "INSERT INTO CKTLB (退料单号, 订单号, 产品编号) VALUES ('T','S','A')",
        "INSERT INTO CKTLB_ITEM (退料单号, 物料编号, 数量) VALUES ('T','M',0.5)",
        "INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('s','A',1), ('other','A',7)",
        "INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','s','N',3), ('P','other','N',8)",
        "INSERT INTO SCKDB (制令单号, 来源类型, 来源单号, 产品编号, 制造数量) VALUES ('Z','订单','S','Q',4)",
        "INSERT INTO SCKD3B_ITEM (制令单号, 销售订单, 产品编号, 制造数量) VALUES ('D','S','R',5)"}) {
    Run(statement);
  }
  // Read, so that the documents' own marks are made before the rows come.
  ASSERT_EQ(Rows("SELECT COUNT(*) FROM MRP_SGLBOM_B"), "0");
  const int kRows = 130;  // more than a group, and not a whole number of them
  const QStringList materials = {"A", "M", "N", "Q", "R"};
  const auto insert = [&](const QString& table, const QStringList& fields, const auto& row_of) {
    EXPECT_EQ(Db().InsertRows(table, fields,
                              [&, at = 0](SqlValues& row) mutable {
                                if (at == kRows) return false;
                                row_of(row, at < 50 ? "K" : at - 50 < materials.size() ? materials[at - 50] : "K", at);
                                ++at;
                                return true;
                              }),
              kRows);
  };
  insert("MRP_SGLBOM_B", {"订单号", "成品编号", "层级", "物料编号", "需求量", "建议量"},
         [](SqlValues& row, const QString& material, int) {
           row << "S"
               << "A" << (material == "A" ? "0" : "1") << material << "10"
               << "10";
         });
  insert("MRP_JY_B", {"订单号", "物料编号", "需求量"},
         [](SqlValues& row, const QString& material, int at) { row << (at % 2 ? "S" : "other") << material << "10"; });
  EXPECT_EQ(Rows("SELECT 物料编号, 已领数量, 已下单量 FROM MRP_SGLBOM_B WHERE 物料编号<>'K' ORDER BY ID"),
            "A|1|0; M|2.5|0; N|0|3; Q|0|4; R|0|5");
  EXPECT_EQ(Rows("SELECT 订单号, 物料编号, 已领数量 FROM MRP_JY_B WHERE 物料编号='M'"), "S|M|2.5");
}

// A save of an analysis again takes a product's old rows and brings its new ones, many and in any case, in one batch,
// here with a product that a slip names: they count what the same rows count as another program writes them, row by
// row, and so do the rows of the order that stay.
TEST_P(Figures, RowsStoredAgainCountWhatTheyCountRowByRow) {
  for (const char* statement :
       {"INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('for A','S','A'), ('for C','s','C')",
        "INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('for A','M',4), ('for C','m',13), ('for C','N',1)",
        "INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','s','N',3)",
        "INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号, 需求量) VALUES ('S','A',0,'A',1), "
        "('S','A',1,'M',10), ('S','A',1,'N',10), ('S','B',0,'B',1), ('S','B',1,'M',10)"}) {
    Run(statement);
  }
  const Sql figures(
      "SELECT 订单号, 成品编号, 物料编号, 已领数量, 已下单量 FROM MRP_SGLBOM_B WHERE 物料编号<>'K' ORDER BY ID");
  ASSERT_EQ(Rows(figures), "S|A|A|0|0; S|A|M|10|0; S|A|N|1|3; S|B|B|0|0; S|B|M|7|0");
  const int kRows = 130;  // more than a group, and not a whole number of them
  struct Stored {
    const char *order, *product, *level, *material;
  };
  const std::vector<Stored> named = {
      {"s", "b", "0", "B"}, {"s", "b", "1", "m"}, {"s", "C", "0", "C"}, {"S", "C", "1", "M"}, {"", "b", "1", "M"}};
  Connection stranger(Location());
  QStringList told;
  for (Connection* writer : {&Db(), &stranger}) {
    const Transaction undone(*writer);
    EXPECT_EQ(writer->DeleteWhere("MRP_SGLBOM_B", "成品编号='b'"), 2);
    EXPECT_EQ(writer->InsertRows("MRP_SGLBOM_B", {"订单号", "成品编号", "层级", "物料编号", "需求量"},
                                 [&, at = 0](SqlValues& row) mutable {
                                   if (at == kRows) return false;
                                   const int of_named = at - 60;
                                   const Stored each = of_named >= 0 && of_named < std::ssize(named)
                                                           ? named[size_t(of_named)]
                                                           : Stored{"s", "b", "2", "K"};
                                   row << each.order << each.product << each.level << each.material << "10";
                                   ++at;
                                   return true;
                                 }),
              kRows);
    told << RowsOf(*writer, figures);
  }
  EXPECT_EQ(told[0], told[1]) << "by our connection, and row by row";
  EXPECT_EQ(told[1], "S|A|A|0|0; S|A|M|4|0; S|A|N|0|3; s|b|B|0|0; s|b|m|0|0; s|C|C|0|0; S|C|M|13|0; |b|M|0|0");
}

// A delete of many rows is marked all at once on SQLite, a product's issues with it: once the product has gone, its
// slips count for the order's other rows.
TEST_P(Figures, CountWhatTheTreeRowsThatADeleteTakesLeaveBehind) {
  const Transaction undone(Db());
  for (const char* statement :
       {"INSERT INTO MRP_SGLBOM_B (订单号, 成品编号, 层级, 物料编号, 需求量) VALUES "
        "('S','A',0,'A',1), ('S','A',1,'K',10), ('S','B',0,'B',1), ('S','B',1,'M',10)",
        "INSERT INTO CKLLB (领料单号, 订单号, 产品编号) VALUES ('for B','S','B')",
        "INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('for B','K',2), ('for B','M',4)"}) {
    Run(statement);
  }
  const Sql figures("SELECT 物料编号, 已领数量 FROM MRP_SGLBOM_B ORDER BY ID");
  ASSERT_EQ(Rows(figures), "A|0; K|0; B|0; M|4");
  EXPECT_EQ(Db().DeleteWhere("MRP_SGLBOM_B", {"成品编号=?", {"b"}}), 2);
  EXPECT_EQ(Rows(figures), "A|0; K|2");
  EXPECT_EQ(Db().DeleteWhere("CKLLB_ITEM", "物料编号='K'"), 1);
  EXPECT_EQ(Rows(figures), "A|0; K|0");
}

TEST_P(Figures, TheTreeFollowsItsOrdersAndTheirDeliveries) {
  Tell({"INSERT INTO MRP_SGLBOM_B (订单号, 层级, 物料编号, 建议量) VALUES ('S',1,'M',6), ('S',2,'M',6)"},
       "SELECT 已下单量, 已交数量 FROM MRP_SGLBOM_B ORDER BY ID",
       {{"INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','other','M',3), ('P','S','M',5)",
         "5|0; 0|0"},
        {"INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('P','M',4)", "5|1; 0|0"},
        {"UPDATE CGDDB_ITEM SET 数量=1 WHERE 销售订单='other'", "5|3; 0|0"},
        {"INSERT INTO SCKDB (制令单号, 来源类型, 来源单号, 产品编号, 制造数量) VALUES ('Z','订单','S','M',4)",
         "6|3; 3|0"},
        {"INSERT INTO SCKD3B_ITEM (制令单号, 销售订单, 产品编号, 制造数量) VALUES ('D','S','M',9)", "6|3; 12|0"},
        {"INSERT INTO CKJCB_ITEM (制令单号, 产品编号, 数量) VALUES ('Z','M',4), ('D','M',1)", "6|6; 12|2"},
        {"UPDATE SCKDB SET 来源类型='制令单'", "6|4; 8|0"},
        {"DELETE FROM CGDDB_ITEM", "6|1; 3|0"}});
}

TEST_P(Figures, StockSumsEveryKindOfMovement) {
  Tell({"INSERT INTO CKQTB (物料编号, 仓库名称, 数量) VALUES ('M','甲',1000), ('N','甲',1)"},
       "SELECT 仓库名称, 库存数量 FROM WLYXKC_VIEW WHERE 物料编号='m' ORDER BY 1",
       {{"INSERT INTO CGSHB (物料编号, 仓库名称, 数量) VALUES ('m','甲',100)", "甲|1100"},
        {"INSERT INTO XSCHB (产品编号, 仓库名称, 数量) VALUES ('M','乙',0.3)", "甲|1100; 乙|-0.3"},
        {"INSERT INTO CKJCB_ITEM (产品编号, 仓位, 数量) VALUES ('M','乙',0.1), ('M','乙',0.2)", "甲|1100; 乙|0"},
        {"INSERT INTO CKLLB_ITEM (物料编号, 仓位, 数量) VALUES ('M','甲',50), ('M',NULL,1), ('M','',1)",
         "|-2; 甲|1050; 乙|0"},
        {"INSERT INTO CKBLB_ITEM (物料编号, 仓位, 数量) VALUES ('M','甲',20)", "|-2; 甲|1030; 乙|0"},
        {"INSERT INTO CKTLB_ITEM (物料编号, 仓位, 数量) VALUES ('M','甲',5)", "|-2; 甲|1035; 乙|0"},
        {"INSERT INTO SCKD2B (制令单号, 产品编号, 成品仓位, 制造数量) VALUES ('A','M','乙',8)", "|-2; 甲|1035; 乙|8"},
        {"INSERT INTO SCKD2B_ITEM (物料编号, 仓位, 总用量) VALUES ('M','甲',30)", "|-2; 甲|1005; 乙|8"},
        {"INSERT INTO SCKD4B (制令单号, 产品编号, 成品仓位, 制造数量) VALUES ('A','M','乙',3)", "|-2; 甲|1005; 乙|5"},
        {"INSERT INTO SCKD4B_ITEM (物料编号, 仓位, 总用量) VALUES ('M','甲',2)", "|-2; 甲|1007; 乙|5"}});
}

TEST_P(Figures, StockOfAllMaterialsInOnePassIsTheSameStock) {
  Run("INSERT INTO CKQTB (物料编号, 仓库名称, 数量) VALUES ('M','甲',1000), ('N','甲',1), ('', '甲', 7)");
  Run("INSERT INTO CGSHB (物料编号, 仓库名称, 数量) VALUES ('m','甲',100)");
  Run("INSERT INTO XSCHB (产品编号, 仓库名称, 数量) VALUES ('M','乙',0.3)");
  Run("INSERT INTO CKJCB_ITEM (产品编号, 仓位, 数量) VALUES ('M','乙',0.1), ('N','乙',0.2)");
  Run("INSERT INTO CKLLB_ITEM (物料编号, 仓位, 数量) VALUES ('M','甲',50), ('M',NULL,1), ('M','',1)");
  Run("INSERT INTO SCKD2B_ITEM (物料编号, 仓位, 总用量) VALUES ('N','甲',30)");
  Run("INSERT INTO SCKD4B (制令单号, 产品编号, 成品仓位, 制造数量) VALUES ('A','M','乙',3)");
  const QString stock = "|-2; 甲|1050; 乙|-3.2; 甲|-29; 乙|0.2";
  for (const char* view : {"WLKC_VIEW", "WLKC_ALL_VIEW"}) {
    EXPECT_EQ(Rows({QString("SELECT 仓库名称, 库存数量 FROM %1 ORDER BY UPPER(物料编号), 仓库名称").arg(view), {}}),
              stock)
        << view;
  }
  EXPECT_EQ(
      Rows("SELECT 仓库名称, SUM(数量) FROM WLKC_MX_VIEW GROUP BY UPPER(物料编号), 仓库名称 ORDER BY UPPER(物料编号), "
           "仓库名称"),
      stock);
}

TEST_P(Figures, SupplyAndWhatIsStillToMakeAreNeverNegative) {
  Tell({"INSERT INTO XSDDB (订单号) VALUES ('S')",
        "INSERT INTO XSDDB_ITEM (订单号, 产品编号, 数量) VALUES ('S','M',6), ('S','M',4)",
        "INSERT INTO CGDDB (订单号) VALUES ('P')", "INSERT INTO SCKD3B (制令单号) VALUES ('D')"},
       "SELECT 未制造数, (SELECT SUM(未交数) FROM WLZT_VIEW WHERE 物料编号='M' AND 销售订单='S') FROM XSDDZZ_VIEW",
       {{"INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','S','M',100)", "10|100"},
        {"INSERT INTO SCKDB (制令单号, 来源类型, 来源单号, 产品编号, 制造数量) VALUES ('Z','订单','S','M',7)", "3|107"},
        {"INSERT INTO SCKD3B_ITEM (制令单号, 销售订单, 产品编号, 制造数量) VALUES ('D','S','M',5)", "0|112"},
        {"INSERT INTO CKJCB_ITEM (制令单号, 产品编号, 数量) VALUES ('Z','M',9), ('D','M',1)", "0|104"},
        {"UPDATE CGDDB SET 状态='已审核;已结案'", "0|4"},
        {"UPDATE SCKD3B SET 状态='已封存'", "0|NULL"}});
}

TEST_P(Figures, ReservationsCountTheLargerOfSlipAndAnalysisUntilTheyEnd) {
  const FixedClock clock(EncodeDate(2024, 3, 10) + 0.75);
  Tell({"INSERT INTO XSDDB (订单号) VALUES ('S')", "INSERT INTO XSDDB_ITEM (订单号, 产品编号, 数量) VALUES ('S','P',1)",
        "INSERT INTO SCKD3B (制令单号) VALUES ('D')",
        "INSERT INTO SCKD3B_ITEM (制令单号, 产品编号, 制造数量) VALUES ('D','P',1)",
        "INSERT INTO CKLLB (领料单号, 订单号) VALUES ('L','S')",
        "INSERT INTO CKZLB (占料单号, 来源单号, 过期时间) VALUES ('R1','S','2024-03-10'), ('R2','S',NULL), "
        "('R3',NULL,NULL)"},
       "SELECT 占料单号, SUM(占料数量) FROM WLZL_VIEW WHERE 物料编号='M' GROUP BY 占料单号 ORDER BY 1",
       {{"INSERT INTO MRP_SGLBOM_B (订单号, 层级, 物料编号, 需求量, 本次占用量, 占料) VALUES ('S',1,'M',50,30,'V'), "
         "('S',1,'M',9,9,'')",
         "S|30"},
        {"INSERT INTO CGDDB_ITEM (订单号, 销售订单, 物料编号, 数量) VALUES ('P','S','M',25)", "S|30"},
        {"UPDATE MRP_SGLBOM_B SET 建议量=25 WHERE 占料='V'", "S|50"},
        {"INSERT INTO CKZLB_ITEM (占料单号, 物料编号, 数量) VALUES ('R1','M',40), ('R3','M',2)", "R3|2; S|50"},
        {"INSERT INTO CKZLB_ITEM (占料单号, 物料编号, 数量) VALUES ('R2','M',30)", "R3|2; S|70"},
        {"INSERT INTO CKLLB_ITEM (领料单号, 物料编号, 数量) VALUES ('L','M',10)", "R3|2; S|60"},
        {"UPDATE CKZLB SET 过期时间='2024-03-09 23:00' WHERE 占料单号='R1'", "R3|2; S|40"},
        {"INSERT INTO XSCHB (订单号, 产品编号, 数量) VALUES ('S','P',1)", "R3|2; S|20"},
        {"UPDATE CKZLB SET 状态='关闭'", ""},
        {"INSERT INTO MRPZL3_JY_B (制令单号, 物料编号, 需求量, 本次占用量, 已下单量, 占料) VALUES ('D','M',9,2,3,'V')",
         "D|5"},
        {"INSERT INTO CKJCB_ITEM (制令单号, 产品编号, 数量) VALUES ('D','P',1)", ""}});
}

TEST_P(Figures, SurviveAnAbandonedInnerSave) {
  Run("INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量) VALUES ('P','M',10)");
  const Sql receipt = "INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('P','M',1)";
  Transaction outer(Db());
  Run(receipt);
  {
    const Transaction abandoned(Db());
    Run(receipt);
  }
  Run(receipt);
  outer.Commit();
  EXPECT_EQ(RowsOf(*Connect(), "SELECT 已交数, (SELECT COUNT(*) FROM RECOUNT_HELD) FROM CGDDB_ITEM"), "2|0");
}

TEST_P(Figures, MissNothingOfDesksThatWriteAtOnce) {
  Run("INSERT INTO CGDDB_ITEM (订单号, 物料编号, 数量) VALUES ('P','M',10), ('P','N',10)");
  const auto receive = [](Connection& desk, const char* material) {
    desk.Execute({"INSERT INTO CGSHB (订单号, 物料编号, 数量) VALUES ('P',?,1)", {material}});
  };
  Transaction slow(Db());
  receive(Db(), "M");
  EXPECT_EQ(Rows("SELECT SUM(已交数) FROM CGDDB_ITEM"), "1");
  auto ours = std::async(std::launch::async, [&] { receive(*Connect(), "N"); });
  auto strangers = std::async(std::launch::async, [&] { receive(*std::make_unique<Connection>(Location()), "M"); });
  strangers.wait_for(std::chrono::milliseconds(300));
  slow.Commit();
  ours.get();
  strangers.get();
  EXPECT_EQ(Rows("SELECT 已交数 FROM CGDDB_ITEM ORDER BY ID"), "2; 1");
}

TEST_P(Figures, AreKeptForTheEnginesOwnClient) {
  const QString script =
      "insert into CGDDB(订单号) values('P'); insert into CGDDB_ITEM(订单号,物料编号,数量) values('P','M',10);"
      "insert into CGSHB(订单号,物料编号,数量) values('p','m',4); select count(*) from WLZL_VIEW, XSDDZZ_VIEW;"
      "select 未交数+库存数量*100 from WLZT_VIEW, WLKC_VIEW;";
  QProcess client;
  client.setProcessChannelMode(QProcess::MergedChannels);
  GetParam() == Engine::kSqlite ? client.start("sqlite3", {Location(), script})
                                : client.start("psql", {"-XqAt", "-c", script, Location()});
  ASSERT_TRUE(client.waitForFinished());
  const QString output = QString::fromUtf8(client.readAll()).trimmed();
  EXPECT_EQ(output.section(u'\n', -1).toDouble(), 406) << output;
}

}  // namespace
}  // namespace pelmora
