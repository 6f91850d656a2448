#include "documents/bom/explosion.h"

#include <set>
#include <tuple>

#include "documents/bom/bom_fixture.h"
#include "documents/bom/bom_pickers.h"

namespace pelmora {
namespace {

using Variation = void (*)(BomExplodeLists&, int, BomSource&);

class Explosion : public BomFixture {
 protected:
  static BomExplodeLists Explode(Variation explode, int depth, const QString& bom = {}) {
    BomSource source(*HostDB, PickPhantomReplacement);
    BomExplodeLists rows = {{.Material = "P", .Quantity = "10", .BomNo = bom, .NeedDate = "2025-03-20"}};
    explode(rows, depth, source);
    return rows;
  }

  /// "material|unit usage|quantity|loss|day of the month|BOM"
  static QString Text(const BomExplodeLists& rows) {
    QStringList texts;
    for (const BomRow& row : rows)
      texts << QStringList{row.Material, row.UnitUsage, row.Quantity, row.LossQty, row.NeedDate.right(2), row.BomNo}
                   .join(u'|');
    return texts.join("; ");
  }
};
ON_BOTH_ENGINES(Explosion);

TEST_P(Explosion, ForAnOrderLeavesWhatIsNotExplodedAddedUp) {
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 0)), "P|1|10||20|");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 1)), "A|2|20|2|18|P->; M|1|10|0.5|17|P->");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 9)), "M|7|70|3.5|15|P->; N|1|10||13|A->");
  Run("UPDATE SPMCB SET 物料来源='采购' WHERE 物料编号='A'");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 9)), Text(Explode(ExplodeBomForOrder, 1)));
}

TEST_P(Explosion, ForAPlanGivesTheTreeDepthFirst) {
  const BomExplodeLists rows = Explode(ExplodeBomForPlan, 3);
  EXPECT_EQ(Text(rows), "P|1|10||20|P->; A|2|20|1|18|A->; M|3|60|1|15|; N|0.5|10||13|; M|1|10|0.5|17|");
  EXPECT_EQ(rows[2].Level, 1);
  EXPECT_EQ(rows[2].UnitLoss, "0.05");
  EXPECT_EQ(Text(Explode(ExplodeBomForPlan, 1)), "P|1|10||20|P->; A|2|20|1|18|; M|1|10|0.5|17|");
}

TEST_P(Explosion, ForAnAnalysisKeepsEveryRowAndMarksWhatIsMade) {
  const BomExplodeLists rows = Explode(ExplodeBomForZLMrp, 100);
  EXPECT_EQ(Text(rows), "P|1|10||20|; A|2|20|2|18|; M|7|70|3.5|15|; N|1|10||13|");
  EXPECT_TRUE(rows[1].IsMade);
  EXPECT_FALSE(rows[2].IsMade);
}

TEST_P(Explosion, FollowsTheChosenBomAndBelowItTheDefaultOnes) {
  AddBom("A->2", "N|4", "√");
  AddBom("A->3", "N|5", "F");
  AddBom("P->2", "A|1/3||A->3; n|1/6");
  AddBom("P->empty", "");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 2, "P->2")), "n|1.49999999|14.99999999|0|13|P->2");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 2, "P->empty")), "P|1|10||20|P->empty");
}

TEST_P(Explosion, PassesALateQuantityOnToTheComponents) {
  AddBom("B->", "A|1");
  for (const char* lines : {"A|2; B|1", "B|1; A|2"}) {
    AddBom("P->", lines);
    EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 2)),
              "M|9|90|4.5|15|A->; N|1.5|15|" + QString(*lines == 'A' ? "0" : "") + "|13|A->");
  }
  // Met again two levels later, through a part that takes 4 days.
  Run("INSERT INTO SPMCB (物料编号,完成周期) VALUES ('C',4)");
  AddBom("B->", "C|1");
  AddBom("C->", "A|1");
  EXPECT_EQ(Text(Explode(ExplodeBomForZLMrp, 100)),
            "P|1|10||20|; B|1|10||20|; A|3|30|0|14|; C|1|10||16|; M|9|90|4.5|11|; N|1.5|15|0|09|");
}

TEST_P(Explosion, EndsOnBomsThatContainEachOther) {
  AddBom("P->", "A; B; P");
  AddBom("A->", "B; P; M");
  AddBom("B->", "A; P; N");
  EXPECT_EQ(Explode(ExplodeBomForZLMrp, 100).size(), 5u);
  EXPECT_LE(Explode(ExplodeBomForOrder, 100).size(), 5u);
}

TEST_P(Explosion, AsksForARealMaterialInThePlaceOfAPhantom) {
  Run("INSERT INTO SPMCB (物料编号,类型) VALUES ('0','虚拟件')");
  AddBom("P->", "0|2|0.1; 0|3");
  ExpectPicker("Down, Return");
  ExpectPicker("Esc");
  EXPECT_EQ(Text(Explode(ExplodeBomForOrder, 1)), "M|2|20|2|17|P->; |3|30||20|P->");
}

TEST(ParseFraction, ReadsDecimalsAndFractions) {
  const struct {
    const char *text, *exact;
  } cases[] = {{"", "0"}, {"1,250.5", "1250.5"}, {"1/3", "1/3"}, {"6/3", "2"}, {"7/", "7"}};
  for (const auto& c : cases) EXPECT_EQ(ParseFraction(c.text).ToText(), c.exact) << c.text;
  for (const char* text : {"x", "/3", "1/2/3", "1/0"}) EXPECT_THROW(ParseFraction(text).Value(), Exception) << text;
}

// A run reads every BOM at once and chooses each product's default itself; it must choose the one that a lookup of
// that product alone finds: the highest tick, NULL lowest, and among equals the oldest.
TEST_P(Explosion, ChoosesTheSameDefaultBomWhenItReadsThemAll) {
  const struct {
    const char* product;
    std::vector<Variant> ticks;  // of its BOMs "product->1", "product->2", … in the order of entry
    const char* bom;
  } cases[] = {{"Q1", {Variant::Null(), Variant::Null()}, "Q1->1"},
               {"Q2", {Variant::Null(), "√"}, "Q2->2"},
               {"Q3", {"", Variant::Null()}, "Q3->1"},
               {"Q4", {"v", "V", "√"}, "Q4->3"},
               {"Q5", {"V", "v"}, "Q5->1"},
               {"q6", {Variant::Null(), "是", ""}, "q6->2"}};
  for (const auto& c : cases) {
    for (size_t at = 0; at < c.ticks.size(); ++at)
      AddBom(QString("%1->%2").arg(c.product).arg(at + 1), "M|1", c.ticks[at]);
  }
  BomSource alone(*HostDB), all(*HostDB);
  all.ReadAll();
  for (const auto& c : cases) {
    EXPECT_EQ(alone.DefaultBom(c.product), c.bom) << c.product;
    EXPECT_EQ(all.DefaultBom(QString(c.product).toLower()), c.bom) << c.product;
  }
  EXPECT_EQ(all.DefaultBom("P"), "P->");
}

// A run reads all lines in the order of entry, in which BOMs that were edited in turn have their lines mixed, and a
// line may belong to no BOM at all: each BOM must get all its own lines, in their order, as a lookup of it alone.
TEST_P(Explosion, GivesEachBomItsOwnLinesInTheirOrderWhenItReadsThemAll) {
  AddBom("Q->", "m|1");
  AddBom("R->", "n|5");
  for (const auto& [bom, component, usage] : {std::tuple{"Q->", "M", "2"},
                                              {"Z->", "x", "9"},
                                              {"Q->", "N", "3"},
                                              {"R->", "M", "6"},
                                              {"R->", "m", "7"},
                                              {"Q->", "n", "4"}}) {
    Run({"INSERT INTO BOMDB_ITEM (编号,子件编号,用量) VALUES (?,?,?)", {bom, component, usage}});
  }
  BomSource alone(*HostDB), all(*HostDB);
  all.ReadAll();
  for (BomSource* source : {&alone, &all}) {
    const auto lines = [&](const QString& bom) {
      QStringList texts;
      for (const BomLine& line : source->Lines(bom)) texts << line.component + ":" + line.usage;
      return texts.join(u' ');
    };
    EXPECT_EQ(lines("Q->"), "m:1 M:2 N:3 n:4");
    EXPECT_EQ(lines("R->"), "n:5 M:6 m:7");
  }
  EXPECT_TRUE(all.Lines("Z->").empty());
}

// A run numbers each component as it reads the lines: the same code written alike is one number, and written in
// another case another number of the same material, as a source that is asked line by line numbers them.
TEST_P(Explosion, NumbersTheComponentsAsWrittenWhenItReadsThemAll) {
  AddBom("Q->", "m|1; M|2; N|3; m|4");
  AddBom("R->", "n|5; M|6");
  BomSource alone(*HostDB), all(*HostDB);
  all.ReadAll();
  for (BomSource* source : {&alone, &all}) {
    const auto codes = [&](const QString& bom) {
      QStringList texts;
      for (const BomLine& line : source->Lines(bom)) {
        texts << QString("%1=%2:%3").arg(line.component, source->Code(line.code)).arg(line.usage);
      }
      return texts.join(u' ');
    };
    EXPECT_EQ(codes("Q->"), "m=m:1 M=M:2 N=N:3 m=m:4");
    EXPECT_EQ(codes("R->"), "n=n:5 M=M:6");
    const std::vector<BomLine>& q = source->Lines("Q->");
    const std::vector<BomLine>& r = source->Lines("R->");
    EXPECT_EQ(q[0].code, q[3].code);
    EXPECT_EQ(q[1].code, r[1].code);
    EXPECT_NE(q[0].code, q[1].code);
    EXPECT_NE(q[2].code, r[0].code);
    EXPECT_TRUE(source->Material(q[0].code).is_purchased);
    EXPECT_EQ(source->Material(r[0].code).lead_days, 5);
    std::set<int> numbers;
    for (const auto* lines : {&q, &r}) {
      for (const BomLine& line : *lines) numbers.insert(line.number);
    }
    EXPECT_EQ(numbers.size(), 6u) << "each line has a number of its own";
  }
}

}  // namespace
}  // namespace pelmora
