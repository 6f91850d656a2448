#include "planning/engine/planning_data.h"

#include "support/database.h"

namespace pelmora {
namespace {

// More materials than are asked for one by one, so that each answer comes from the single reads and from the read of
// all alike.
constexpr const char* kMaterials[] = {"X", "y", "Z", "W", "V", "Q"};

class PlanningReads : public DatabaseTest<Contents::kInstalled> {
 protected:
  PlanningReads() {
    Run("INSERT INTO SPMCB (物料编号, 品名规格, 主供应商) VALUES ('X', '轴承', '甲'), ('Y', '', '乙'), ('Z', NULL, "
        "NULL),"
        " ('W', '垫片', '甲'), ('V', '螺丝', '甲')");
    // Q is quoted and stocked, but the material master does not know it.
    Run("INSERT INTO SPKHBHB (物料编号, 厂商, 厂商单价) VALUES ('X', '甲', 0.45), ('x', '丙', 0.4), ('Y', '', 7),"
        " ('W', '甲', NULL), ('Q', '甲', 2)");
    Run("INSERT INTO CKQTB (物料编号, 数量, 仓库名称) VALUES ('X', 300, NULL), ('x', 5.5, '二号库'), ('X', -0.5, "
        "'二号库'),"
        " ('Y', 2, '二号库'), ('W', 0, NULL), ('Q', 9, NULL)");
  }

  /// Each material's as "name,supplier,quote of 甲,quote of 丙,stock".
  QStringList Answers(const AnalysisOptions& options) {
    PlanningData data(Db(), options);
    QStringList answers;
    for (const char* material : kMaterials) {
      const MasterData& master = data.Master(material);
      answers << QStringList{master.name, master.supplier, data.QuotedPrice(material, "甲"),
                             data.QuotedPrice(material, "丙"), data.Figures(material, {}, 0).stock}
                     .join(u',');
    }
    return answers;
  }
};
ON_BOTH_ENGINES(PlanningReads);

TEST_P(PlanningReads, AnswerByCodeInAnyCaseWhetherReadOneByOneOrAll) {
  EXPECT_EQ(Answers({}),
            (QStringList{"轴承,甲,0.45,0.4,305", ",乙,,,2", ",,,,", "垫片,甲,,,0", "螺丝,甲,,,", ",,,,9"}));
  AnalysisOptions in_one_warehouse;
  in_one_warehouse.dedicated_warehouse = "二号库";
  EXPECT_EQ(Answers(in_one_warehouse),
            (QStringList{"轴承,甲,0.45,0.4,5", ",乙,,,2", ",,,,", "垫片,甲,,,", "螺丝,甲,,,", ",,,,"}));
  // Asked first, Q's quote is read alone: the master does not know it there either.
  PlanningData data(Db(), {});
  EXPECT_EQ(data.QuotedPrice("q", "甲"), "");
  EXPECT_EQ(data.QuotedPrice("w", "甲"), "");
  EXPECT_EQ(data.QuotedPrice("x", "甲"), "0.45");
}

// The master's price is kept as the number it was read as; its text must be the one that its cell showed as read.
TEST_P(PlanningReads, ShowTheMastersPriceAsItsColumnShowsIt) {
  Run("UPDATE SPMCB SET 参考进价=13.12 WHERE 物料编号='X'");
  Run("UPDATE SPMCB SET 参考进价=30 WHERE 物料编号='Y'");
  Run("UPDATE SPMCB SET 参考进价=0.1+0.2 WHERE 物料编号='W'");
  Run("UPDATE SPMCB SET 参考进价=-1234567.125 WHERE 物料编号='V'");
  const struct {
    const char *material, *price;
  } cases[] = {{"X", "13.12"}, {"y", "30"}, {"Z", ""}, {"w", "0.3"}, {"V", "-1234567.125"}, {"Q", ""}};
  PlanningData data(Db(), {});
  for (const auto& c : cases) EXPECT_EQ(data.Master(c.material).PriceText(), c.price) << c.material;
}

// The read of all materials comes after some were read one by one: what it finds of those again must not be added
// to their answers a second time.
TEST_P(PlanningReads, ReadAllMaterialsOnceWhateverWasReadBefore) {
  Run("INSERT INTO BOMTHB (物料编号, 替代编号) VALUES ('X', 'W'), ('x', 'V'), ('Y', 'Z'), ('W', 'X')");
  PlanningData data(Db(), {});
  const auto substitutes = [&](const char* material) { return data.Substitutes(material).join(u','); };
  EXPECT_EQ(substitutes("X"), "W,V");
  EXPECT_EQ(substitutes("y"), "Z");
  EXPECT_EQ(substitutes("Z"), "");
  EXPECT_EQ(substitutes("w"), "X");
  EXPECT_EQ(substitutes("x"), "W,V");
  EXPECT_EQ(substitutes("Y"), "Z");
  EXPECT_EQ(substitutes("Q"), "");
}

// Codes are read by their bytes where they can be: only the letters a to z differ in case, wherever they stand, and
// a code of other letters must find the same material as the text of its cell does.
TEST_P(PlanningReads, FindCodesOfEveryAlphabetByTheSameLettersInAnyCase) {
  Run("INSERT INTO SPMCB (物料编号, 品名规格) VALUES ('轴承a-1', '甲轴'), ('b2', '乙件'), ('Ä9', '丁件'), ('0012', "
      "'戊件')");
  Run("INSERT INTO CKQTB (物料编号, 数量) VALUES ('轴承A-1', 3), ('轴承a-1', 2), ('B2', 4), ('ä9', 6), ('Ä9', 1),"
      " ('0012', 8)");
  PlanningData data(Db(), {});
  for (const char* material : kMaterials) data.Master(material);  // so that what follows is read of all at once
  const struct {
    const char *material, *name, *stock;
  } cases[] = {{"轴承A-1", "甲轴", "5"}, {"轴承a-1", "甲轴", "5"}, {"B2", "乙件", "4"},   {"b2", "乙件", "4"},
               {"Ä9", "丁件", "1"},      {"ä9", "", "6"},          {"0012", "戊件", "8"}, {"12", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(data.Master(c.material).name, c.name) << c.material;
    EXPECT_EQ(data.Figures(c.material, {}, 0).stock, c.stock) << c.material;
  }
}

}  // namespace
}  // namespace pelmora
