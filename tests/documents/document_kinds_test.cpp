#include "documents/documents_classes.h"
#include "documents/manufacturing/manufacturing_order.h"
#include "documents/warehouse/requisition.h"
#include "host/database/installation.h"
#include "platform/core/date_time.h"
#include "support/module.h"

namespace pelmora {
namespace {

class DocumentKinds : public ModuleTest<RegisterDocumentClasses> {};
ON_BOTH_ENGINES(DocumentKinds);

// A database made by an earlier version knows fewer kinds; the next desk that opens it adds the rest, and the
// rules that a user changed stay his.
TEST_P(DocumentKinds, AKindThatTheDatabaseLacksIsAddedWithItsNumberingRuleWhenItIsOpened) {
  Run("DELETE FROM DJBHRULE WHERE 单据名称='制令单'");
  Run("DELETE FROM DJ_NAME_TABLEB WHERE CLASSNAME='TfdZZD'");
  Run("UPDATE DJBHRULE SET 单号前辍='FL', 年份位数=4, 月份位数=0, 号码位数=3 WHERE 单据名称='生产领料单'");
  Run("UPDATE DJ_NAME_TABLEB SET DJKIND='车间' WHERE CLASSNAME='TfdLLD'");
  const QString kinds = Rows("SELECT COUNT(*) FROM DJ_NAME_TABLEB");
  OpenDatabase(Location());

  EXPECT_EQ(Rows("SELECT 单号前辍, 年份位数, 月份位数, 日期位数, 号码位数 FROM DJBHRULE WHERE 单据名称='制令单'"),
            "ZL|2|2|0|4");
  EXPECT_EQ(
      Rows("SELECT Tag, DJNAME, TBNAME, KFIELD, DJKIND FROM DJ_NAME_TABLEB WHERE CLASSNAME IN ('TfdZZD', 'TfdLLD') "
           "ORDER BY CLASSNAME"),
      "171|生产领料单|CKLLB|领料单号|车间; 501|制令单|SCKDB|制令单号|NA");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM DJ_NAME_TABLEB"), QString::number(kinds.toInt() + 1));
  EXPECT_EQ(OpenDocument<TfdZZD>().Number(), "ZL" + FormatDateTime("yymm", Today()) + "0001");
  EXPECT_EQ(OpenDocument<TfdLLD>().Number(), "FL" + FormatDateTime("yyyy", Today()) + "001");
}

}  // namespace
}  // namespace pelmora
