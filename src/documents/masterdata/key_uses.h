// Where other records name a material, a supplier or a department by its key, in the words of their users.
#pragma once

#include "reportbase/record_editor.h"

namespace pelmora {

// An entry gives the users' word for the document, then the table and the column that holds the
// code. Tables that share a word stay separate entries, and so do two columns of one table: BOMTHB
// appears for the material and again for its substitute. TfAddSP hands on exactly this list, so a
// new column that stores a material code needs an entry here.
inline constexpr KeyUse kMaterialUses[] = {
    {"BOM", "BOMDB", "产品编号"},
    {"BOM", "BOMDB_ITEM", "子件编号"},
    {"替代料", "BOMTHB", "物料编号"},
    {"替代料", "BOMTHB", "替代编号"},
    {"厂商品号", "SPKHBHB", "物料编号"},
    {"产品工序流程", "SPFLOWB", "产品编号"},
    {"制令单", "SCKDB", "产品编号"},
    {"制令单", "SCKDB_ITEM", "物料编号"},
    {"制令单", "SCKD2B", "产品编号"},
    {"制令单", "SCKD2B_ITEM", "物料编号"},
    {"制令单", "SCKD3B_ITEM", "产品编号"},
    {"制令单", "SCKD4B", "产品编号"},
    {"制令单", "SCKD4B_ITEM", "物料编号"},
    {"生产通知单", "SCTZB_ITEM", "产品编号"},
    {"生产领料单", "CKLLB_ITEM", "物料编号"},
    {"生产补料单", "CKBLB_ITEM", "物料编号"},
    {"生产退料单", "CKTLB_ITEM", "物料编号"},
    {"生产入库单", "CKJCB_ITEM", "产品编号"},
    {"占料单", "CKZLB_ITEM", "物料编号"},
    {"期初库存", "CKQTB", "物料编号"},
    {"采购订单", "CGDDB_ITEM", "物料编号"},
    {"申购单", "CGSGB_ITEM", "物料编号"},
    {"询价单", "CGXJB_ITEM", "物料编号"},
    {"采购收货", "CGSHB", "物料编号"},
    {"销售订单", "XSDDB_ITEM", "产品编号"},
    {"销售出货", "XSCHB", "产品编号"},
    {"生产计划", "SCJFB_ITEM", "产品编号"},
    {"计划订单", "SCJFDDB_ITEM", "产品编号"},
    {"物料需求分析", "MRP_SGLBOM_B", "物料编号"},
    {"物料需求分析", "MRP_JY_B", "物料编号"},
    {"物料需求分析", "MRPZL3_DJ_B", "产品编号"},
    {"物料需求分析", "MRPZL3_JY_B", "物料编号"},
    {"物料需求分析", "MRPZL3_SCJY_B", "物料编号"},
};

// Suppliers are named by master data too, such as a material's main supplier in SPMCB, and not
// just by documents.
inline constexpr KeyUse kSupplierUses[] = {
    {"物料的主供应商", "SPMCB", "主供应商"},
    {"厂商品号", "SPKHBHB", "厂商"},
    {"BOM", "BOMDB_ITEM", "厂商"},
    {"产品工序流程", "SPFLOWB_ITEM", "外发厂商"},
    {"采购订单", "CGDDB", "供应商"},
    {"申购单", "CGSGB", "供应商"},
    {"询价单", "CGXJB", "供应商"},
    {"物料需求分析", "MRP_JY_B", "供应商"},
    {"物料需求分析", "MRPZL3_JY_B", "供应商"},
};

// MRP_JY_B stands here and among the supplier uses with the same column, because that column holds
// either kind of key. The production plan has two entries, as its head and its lines name
// departments separately.
inline constexpr KeyUse kDepartmentUses[] = {
    {"制造班组", "SCBZB", "所属部门"},      {"制令单", "SCKDB", "制造部门"},     {"制令单", "SCKD2B", "制造部门"},
    {"制令单", "SCKD3B", "制造部门"},       {"制令单", "SCKD4B", "制造部门"},    {"生产领料单", "CKLLB", "领料部门"},
    {"生产补料单", "CKBLB", "领料部门"},    {"生产退料单", "CKTLB", "退料部门"}, {"生产入库单", "CKJCB", "部门"},
    {"申购单", "CGSGB", "申购部门"},        {"生产计划", "SCJFB", "计划部门"},   {"生产计划", "SCJFB_ITEM", "制造部门"},
    {"物料需求分析", "MRP_JY_B", "供应商"},  // the department of a production suggestion
};

}  // namespace pelmora
