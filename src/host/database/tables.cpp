/*
 * Holds the database schema as data, one function for each area, in the column notation of
 * TableDefinition. Tables joins the areas into one list when it is first called, and WorkTables
 * lists those private to a connection. The views depend on the layout: a document's lines stand in
 * a table named like its head plus "_ITEM", which repeats the head's key column under the same
 * name, and that key is the head's first column.
 */
#include "host/database/tables.h"

namespace pelmora {
namespace {

using TableList = std::vector<TableDefinition>;

// Each of these fragments that is appended to others begins with a blank and ends without one; a
// missing blank would fuse two columns and a second one would make a nameless column. They are
// initialized from top to bottom, so each must stand below those it is built from.
const QString kStamps = " 制单 建档时间:d 修改时间:d 修改人";
// IsOpenDocument reads 结案 and 状态, so a head that is tested with it needs both.
const QString kDocumentState = kStamps + " 修改版次:i 打印次数:i 审核 审核人 结案 结案人 状态";
// 附注 also marks a place: the views of whole documents insert the line's columns there, and would
// leave them out for a head without it.
const QString kHead = " 附注" + kDocumentState;
const QString kSupplier = " 供应商 供应商代码 供应商联系人 供应商电话 供应商地址 供应商传真 币别 汇率:n";
const QString kOrderCosts = " 工时:n 直接人工费用:n 直接材料费用:n 制造费用:n 外发加工费用:n";
// For the slips that use this, the stock views take 仓位 as the warehouse and 数量 as the quantity
// moved.
const QString kSlipLine = " 物料编号 品名规格 单位 仓位 数量:n 单价:n 金额:n 单重:n 总重:n";
// Shared by SCKD2B and SCKD4B, which move stock in opposite directions. For 制造数量 10 and a line
// with 总用量 20, the first adds 10 of the product and takes off 20 of the material; the second does
// the reverse.
const QString kAssembly =
    " 制造班组 制造部门 产品编号 产品名称 制造单位 制造数量:n BOM版本 基数:n 来源类型 来源单号 成品仓位" + kOrderCosts +
    kHead;
const QString kAssemblyLine = "ID# 制令单号 物料编号 品名规格 单位 仓位 单位用量:n 总用量:n 工序 备注 BOM";
// In MRPZL3_JY_B the reservation views work out from these columns what a row still holds: the
// lesser of 需求量 and 本次占用量 plus 已下单量, less 已领数量. With 100, 60, 50 and 30 that is 100-30 = 70.
const QString kSuggestion =
    " 占料 物料编号 品名规格 单位 单位用量:n 用量:n 损耗量:n 需求量:n 已领数量:k 库存量:n 在途量:n 已占用量:n "
    "本次占用量:n "
    "净需求量:n 建议量:n 已下单量:n 单价:n 下单时间:d 供应商 交货时间:d 单据号 单据类型";
// The stored explosion and the work table tmpBomAllItem share these columns. Usage is a number
// here, unlike the text in BOMDB_ITEM.
const QString kExplodedLine = " LV:i 子件编号 子件名称 单位 用量:n 损耗量:n BOM 来源 厂商";

// Customers and suppliers are keyed by name, and it is the name that orders carry in 客户 and 供应商.
// The key of SPKHBHB allows one row for each material and supplier, which getwljj needs, since it
// reads the listed price as a single value.
TableList MasterData() {
  return {
      {"SPMCB",
       "物料编号* 品名规格 计量单位 类别 类型 物料来源 完成周期:n 最小包装:n 安全库存:n 成本价:n 参考进价:n 最高进价:n "
       "最低进价:n "
       "最低售价:n 主供应商 主客户 标准工时:n 预设仓库 单重:n 以重计价 产地 备注" +
           kStamps,
       {"类别"}},
      {"SPLBB", "类别名称* 类别编号 父类别"},
      {"SPKHBHB", "ID# 物料编号* 厂商* 厂商品号 厂商品名 厂商单价:n", {"厂商"}},
      {"CKMCB", "仓库名称* 仓管"},
      {"CKRYB", "姓名*"},
      {"BMB", "部门名称* 负责人 电话 备注 部门属性" + kStamps},
      {"BMXSB", "属性名*"},
      {"SCBZB", "组名* 人数 所属部门 备注" + kStamps},
      {"SCGXB", "工序名称* 工序代码 单价:n 备注" + kStamps},
      {"STDWB", "单位名称* 单位类型"},
      {"STBZB", "货币符号* 汇率:n 本币"},
      {"XSKHB",
       "客户名* 客户代码 区域 徽 币别 联系人 电话 传真 地址 出货地址 我司业务 结算方式 交货方式 备注 电子邮箱 专用仓库 "
       "等级 信用额度:n" +
           kStamps,
       {"客户代码"}},
      {"XSKHLXRB", "客户* 姓名*"},
      {"XSGWB", "客人名称* 客人编号 所属客户"},
      {"QYB", "区域名称* 区域编号"},
      {"CGGYSB",
       "供应商名* 供应商代码 联系人 电话 传真 地址 等级 币别 结算方式 交货方式 采购员 标识1 电子邮箱 备注" + kStamps},
      {"CGYWYB", "姓名*"},
      {"CGJSFSB", "结算方式*"}};
}

// BOMDB has a key and an identity; Key gives 编号, and the lines refer to that.
TableList Engineering() {
  return {
      {"BOMDB",
       "编号* ID# 产品编号 版本号 产品名称 BOM用途 生效时间:d 默认使用 基数:n 主客户 产品类别 客户图号 文件编号 工时:n "
       "直接人工成本:n 直接材料成本:n 制造成本:n" +
           kHead,
       {"产品编号"}},
      // Usage and loss are texts here, since a third must stay "1/3".
      {"BOMDB_ITEM",
       "ID# 编号 子件编号 子件名称 单位 用量:f 基数:n 损耗量:f 成本价:n 工序 BOM 来源 厂商 备注",
       {"编号", "子件编号"}},
      {"BOMDB_ALL_ITEM", "ID# 编号" + kExplodedLine, {"编号"}},
      {"BOMTHB", "ID# 物料编号* 替代编号* 品名规格 用量:n" + kStamps},
      {"SPFLOWB", "产品编号* 品名规格 单位 时间:d" + kHead},
      {"SPFLOWB_ITEM",
       "ID# 产品编号 工序代号 工序名称 工作中心 单位工时 时间单位 外发厂商 前级物料编号 备注",
       {"产品编号"}}};
}

// SCKDB makes one product and names it in the head, with its sales order in 来源单号; SCKD3B makes
// several, with product and 销售订单 in each line. XSDDZZ_VIEW subtracts both from what was ordered:
// 100 less 30 and 50 leaves 20 to make. The indexes on these columns serve such lookups.
TableList Production() {
  return {{"SCKDB",
           "制令单号* 开工时间:d 完工时间:d 来源类型 来源单号 产品编号 产品名称 制造单位 制造数量:n 已生产入库数:k "
           "BOM版本 基数:n "
           "制造部门 制造班组" +
               kOrderCosts + kHead,
           {"来源单号,产品编号", "产品编号"}},
          {"SCKDB_ITEM",
           "ID# 制令单号 物料编号 品名规格 单位 单位用量:n 单位损耗量:n 用量:n 损耗量:n 总用量:n 成本单价:n 工序 备注 "
           "BOM 已领数量:k",
           {"制令单号,物料编号", "物料编号"}},
          {"SCKD2B", "制令单号* 组装时间:d" + kAssembly, {"产品编号"}},
          {"SCKD2B_ITEM", kAssemblyLine, {"制令单号", "物料编号"}},
          {"SCKD4B", "制令单号* 折卸时间:d" + kAssembly, {"产品编号"}},
          {"SCKD4B_ITEM", kAssemblyLine + " 损耗量:n", {"制令单号", "物料编号"}},
          {"SCKD3B", "制令单号* 开工时间:d 完工时间:d 客户 制造部门 制造班组 来源类型 来源单号 正唛 侧唛" + kHead},
          {"SCKD3B_ITEM",
           "ID# 制令单号 销售订单 产品编号 客户品号 品名规格 单位 制造数量:n BOM 备注 已交数量:k",
           {"制令单号,产品编号", "产品编号,销售订单", "销售订单"}},
          {"SCCHPCB", "单号* 日期:d" + kHead},
          {"SCCHPCB_ITEM",
           "ID# 单号 客户 国外客人 客户订单号 工厂内部单号 订单交货日:d 船期 生产厂区 生产上线日:d 生产完工日:d DURING "
           "验货日:d "
           "计划出货日:d 实际出货日:d 结关日:d 出货方式 备注",
           {"单号"}},
          {"SCTZB",
           "通知单号* 下单时间:d 生产类型 合同编号 客户 客户代码 客户地址 客户联系人 客户电话 客户传真 币别 汇率:n" +
               kHead},
          {"SCTZB_ITEM", "ID# 通知单号 产品编号 品名规格 单位 数量:n 备注", {"通知单号", "产品编号"}}};
}

TableList Warehouse() {
  // Reservation slips find what was issued for their source by 订单号 or 制令单号, so issues and returns
  // need both columns.
  const QString source = " 仓库 制令单号 订单号 产品编号" + kHead;
  // CKLLB and CKBLB have the same head. CKLLALL_VIEW forms column names from 领料 or 退料 followed by
  // 单号, 时间 and 部门, so the return's columns must keep that pattern.
  const QString issue = "领料单号* 领料时间:d 领料部门 发料人 领料人" + source;
  // A reservation slip in CKZLB without a 过期时间 does not expire; otherwise it holds through that
  // day.
  return {{"CKLLB", issue, {"制令单号", "订单号"}},
          {"CKLLB_ITEM", "ID# 领料单号" + kSlipLine + " 备注", {"领料单号,物料编号", "物料编号"}},
          {"CKBLB", issue, {"制令单号", "订单号"}},
          {"CKBLB_ITEM", "ID# 领料单号" + kSlipLine + " 备注", {"领料单号,物料编号", "物料编号"}},
          {"CKTLB", "退料单号* 退料时间:d 退料部门 收料人 退料人" + source, {"制令单号", "订单号"}},
          {"CKTLB_ITEM", "ID# 退料单号" + kSlipLine + " 退料原因", {"退料单号,物料编号", "物料编号"}},
          {"CKJCB", "入库单号* 入库时间:d 部门 收货人 送货人 仓库" + kHead},
          {"CKJCB_ITEM",
           "ID# 入库单号 lineid:i 制令单号 订单号 产品编号 品名规格 单位 仓位 数量:n 成本单价:n 成本金额:n 单重:n "
           "总重:n 备注",
           {"入库单号", "产品编号,订单号", "制令单号,产品编号", "lineid"}},
          {"CKZLB", "占料单号* 占料时间:d 计划员 来源类型 来源单号 过期时间:d" + kHead, {"来源单号"}},
          {"CKZLB_ITEM", "ID# 占料单号 物料编号 品名规格 单位 数量:n 备注", {"占料单号,物料编号", "物料编号"}},
          {"CKQTB", "ID# 时间:d 物料编号 仓库名称 数量:n 备注", {"物料编号"}}};
}

// A row inserted without 已交数 starts at 0. This matters because a NULL would make 数量>已交数 unknown,
// and an open line would vanish from the supply in transit, the open sales orders and the
// customer's used credit. Rows of CGSHB add to stock and those of XSCHB reduce it; the sign is
// applied by the stock views, not stored in the row.
TableList PurchasingAndSales() {
  return {{"CGDDB",
           "订单号* 下单时间:d" + kSupplier +
               " 采购员 交货方式 来源类型 来源单号 价格条件 交货地址 结算方式 经济责任 原币金额:n 本位币金额:n" + kHead,
           {"来源单号"}},
          {"CGDDB_ITEM",
           "ID# 订单号 销售订单 产品编号 物料编号 品名规格 单位 厂商品号 厂商品名 数量:n 单价:n 单重:n 总重:n 金额:n "
           "交货时间:d 备注 已交数:k",
           {"订单号,物料编号", "物料编号,销售订单", "销售订单"}},
          {"CGSGB", "申购单号* 申购时间:d 申购部门 申购人" + kSupplier + kHead},
          {"CGSGB_ITEM",
           "ID# 申购单号 物料编号 品名规格 单位 申购数量:n 实际数量:n 单价:n 金额:n 交货时间:d 备注",
           {"申购单号", "物料编号"}},
          {"CGXJB", "询价单号* 询价时间:d" + kSupplier + kHead},
          {"CGXJB_ITEM", "ID# 询价单号 物料编号 品名规格 单位 数量:n 单价:n 金额:n", {"询价单号", "物料编号"}},
          {"CGSHB", "ID# 时间:d 订单号 物料编号 仓库名称 数量:n 单价:n", {"物料编号,订单号"}},
          {"XSDDB", "订单号* 下单时间:d 客户 客户PO 币别 汇率:n 正唛 侧唛" + kHead, {"客户"}},
          {"XSDDB_ITEM",
           "ID# 订单号 产品编号 品名规格 单位 数量:n 单价:n 交货时间:d 备注 已生产入库数:k 已交数:k",
           {"订单号,产品编号", "产品编号"}},
          {"XSCHB", "ID# 时间:d 订单号 产品编号 仓库名称 数量:n", {"产品编号,订单号", "订单号"}}};
}

// A row of MRP_SGLBOM_B or MRPZL3_JY_B reserves nothing while its 占料 is empty. The condition of
// the partial index must keep matching the test in the reservation views, or that index no longer
// serves them.
TableList Planning() {
  return {{"SCJFB", "计划单号* 计划时间:d 客户 计划部门 计划员 占料" + kHead},
          {"SCJFB_ITEM",
           "ID# 计划单号 订单号 客户 产品编号 品名规格 单位 订单数量:n 交货时间:d 制造数量:n Bom 开工时间:d 完工时间:d "
           "制造部门 制造班组 "
           "生产线 库存量:n 在制量:n 本次占用量:n 已占用量:n 净需求量:n 占料 备注",
           {"计划单号", "订单号,产品编号"}},
          {"MRPDDB", "订单号* 分析时间:d 占料" + kHead},
          {"MRP_SGLBOM_B",
           "ID# 分析单号 订单号 层级:i 成品编号 成品名称 成品数量:n 物料编号 品名规格 单位 完成周期:n 最小包装:n "
           "安全库存:n 单位用量:n "
           "单位损耗量:n 用量:n 损耗量:n 需求量:n 分析数量:n 物料产地 BOM 本次占用量:n 建议量:n 下单时间:d 交货时间:d "
           "库存量:n 在途量:n "
           "已占用量:n 可用量:n 累计可用量:n 替代料 物料来源 净需求量:n 占料 单据类型 供应商 已下单量:k 已交数量:k "
           "已领数量:k",
           // A save brings the rows of one order after another, which an index led by the order takes in at
           // few places; one led by the material would take each in somewhere else. Reservations look rows up by
           // material, but only those that reserve.
           {"分析单号", "订单号,成品编号", "订单号,物料编号", "物料编号,订单号 WHERE 占料<>''"}},
          {"MRP_JY_B", "ID# 分析单号 订单号 TAG" + kSuggestion + " 最小包装:n BOM", {"分析单号", "订单号,物料编号"}},
          {"MRPZL3B", "制令单号* 分析时间:d 占料" + kDocumentState},
          {"MRPZL3_DJ_B", "ID# 制令单号 产品编号 品名规格 单位 制造数量:n BOM 完工时间:d 占料", {"制令单号"}},
          {"MRPZL3_JY_B", "ID# 制令单号" + kSuggestion, {"制令单号,物料编号", "物料编号"}},
          {"MRPZL3_SCJY_B", "ID# 制令单号 物料编号 品名规格 单位 建议制造量:n 开工时间:d 完成时间:d BOM", {"制令单号"}},
          {"MRP_DJ_B", "ID# 单据类型 单据号", {"单据号"}},
          {"SCJFDDB", "订单号* 下单时间:d" + kHead},
          {"SCJFDDB_ITEM", "ID# 订单号 产品编号 品名规格 单位 数量:n BOM 备注", {"订单号"}}};
}

// STDLB holds users and groups under one key, so a group and a user cannot have the same name. The
// key of CFGOQXB gives getdjuser at most one row, and that of PRINTS allows one 标准格式 for each
// owner.
TableList FormsAndSettings() {
  return {{"STDLB", "用户名* 用户组 属性 密码 权限:b 签名:b"},
          {"STDLATTB", "ID# 用户名 名 值", {"用户名"}},
          {"CFGOQXB", "OWNER* Tag* OFFSET* DESSTR"},
          {"CONFIG", "IDTYPE* IDVALUE"},
          {"LOG", "编号# 时间:d 操作员 类型 动作 描述"},
          {"NOTICEB", "ID# 收件人 内容 时间:d", {"收件人"}},
          {"JCRECORD", "年份:i* 月份:i*"},
          {"DJBHRULE", "单据名称* 保存时生成 单号前辍 年份位数:i 月份位数:i 日期位数:i 号码位数:i 脚本"},
          {"DJ_NAME_TABLEB", "CLASSNAME* Tag:i DJNAME TBNAME KFIELD DJKIND"},
          {"UNION_CLASSB", "CONTEXT* CLASSNAME TAG typ:i"},
          {"MMXQB", "CLS* Tag:i"},
          {"PRINTS", "name* owner* DEFT:e Data:b number:i"},
          {"PRINTSCRIPT", "OWNER* SCRIPT"},
          {"DJ_PRINT_RULEB", "DJNAME* maxno:i prule"},
          {"BILL_ATTACH_B", "BILLNAME* BILLNO* ATTACHNAME* PATH DATA:b"},
          {"BILL_FACE_B", "BILLNAME* USERNAME* COMPONENT* DATA:b TAG:i"},
          {"BILLBIAOQRYB", "owner* modalname* modalfilter"},
          {"MAILMODELB", "ID# owner Name Deft autosend attach subject data", {"owner"}}};
}

// BILLCHECKDATAB is keyed by DH and DJKIND together, so the same DH may occur under several kinds,
// and a lookup needs both.
TableList Approval() {
  return {{"BILLCHECKB", "ID# djkind dh checkman", {"djkind,dh"}},
          {"BILLFLOWB", "ID# DJKIND NODE PARENTNODE"},
          {"BILLCHECKDATAB", "DH* DJKIND* CREDATE:d"},
          {"FLOWB", "ID# DJKIND BH:i CHKTYPE STEP USR LOGIC NEXTID:i FNXTID:i"},
          {"FLOWSTEPB", "ID# DJKIND DH STEP USR TYP FTME:d CKTME:d OK FUSR FID:i ATV:i", {"DJKIND,DH"}}};
}

}  // namespace

const TableList& Tables() {
  // Built once, on the first call, and not changed afterwards, so references and pointers into it
  // stay valid.
  static const TableList all = [] {
    TableList tables;
    for (const auto group :
         {MasterData, Engineering, Production, Warehouse, PurchasingAndSales, Planning, FormsAndSettings, Approval}) {
      // Each group returns a temporary list, so its definitions can be moved instead of copied.
      std::ranges::move(group(), std::back_inserter(tables));
    }
    return tables;
  }();
  return all;
}

const TableList& WorkTables() {
  // DHTMPB and CBBH_WAIT_B have neither key nor identity: Key is empty for them and rows may
  // repeat. CPCBTMPB takes one row for each 子件编号. The id of tmpBomAllItem is a plain integer key,
  // so whoever fills the table must number the rows.
  static const TableList tables = {{"DHTMPB", "DH"},
                                   {"CBBH_WAIT_B", "子件编号"},
                                   {"CPCBTMPB", "子件编号* 单价:n 价格来源"},
                                   {"tmpBomAllItem", "id:i*" + kExplodedLine}};
  return tables;
}

}  // namespace pelmora
