/*
 * Defines the trial document's window and lays its two tables and its numbering rule; a second
 * Install on the same database would fail at CREATE TABLE.
 */
#include "docbase/trial_slip.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdTrialSlip) { DEFINITION("trial_slip"); }

void TfdTrialSlip::Install(Connection& database) {
  database.Execute(
      "CREATE TABLE TRIALB (单号 varchar PRIMARY KEY, 下单时间 datetime, 客户 varchar, 附注 varchar, 建档时间 datetime,"
      " 制单 varchar, 修改时间 datetime, 修改人 varchar, 修改版次 int, 打印次数 int, 审核 varchar, 审核人 varchar,"
      " 结案 varchar, 结案人 varchar, 状态 varchar)");
  // ID grows with each inserted line, so reading by it gives the order of entry.
  database.Execute(
      "CREATE TABLE TRIALB_ITEM (ID int IDENTITY, 单号 varchar, 物料编号 varchar, 数量 float, 单价 float, 金额 float)");
  database.Execute("INSERT INTO DJBHRULE (单据名称, 单号前辍, 号码位数) VALUES ('试用单', 'T', 3)");
}

}  // namespace pelmora
