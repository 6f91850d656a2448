/*
 * Each update joins the material master by code and writes only rows that differ. ISNULL makes a
 * missing copy count as empty text, so it too is filled in.
 */
#include "documents/bom/bom_names.h"

#include "frame/host_objects.h"

namespace pelmora {

void RefreshBomProductNames() {
  HostDB->ExecSQL(
      "UPDATE BOMDB SET 产品名称=m.品名规格 FROM SPMCB m WHERE 产品编号=m.物料编号 AND "
      "ISNULL(产品名称,'')<>m.品名规格");
}

void RefreshBomComponentNames() {
  for (const char* table : {"BOMDB_ITEM", "BOMDB_ALL_ITEM"}) {
    HostDB->ExecSQL(Sql("UPDATE ") + table +
                    " SET 子件名称=m.品名规格,单位=m.计量单位,来源=m.物料来源,厂商=m.主供应商 FROM SPMCB m "
                    "WHERE 子件编号=m.物料编号 AND (ISNULL(子件名称,'')<>m.品名规格 OR ISNULL(单位,'')<>m.计量单位)");
  }
}

}  // namespace pelmora
