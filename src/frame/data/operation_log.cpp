#include "frame/data/operation_log.h"

#include "frame/host_objects.h"
#include "frame/windows/messages.h"

namespace pelmora {

void WriteOperationLog(const QString& operator_name, const QString& kind, const QString& action,
                       const QString& description) {
  try {
    // Inside the caller's transaction it stands or falls with the caller's work, but its own failure undoes
    // nothing of that.
    Transaction own(*HostDB);
    const PooledQuery entry = HostDB->OpenSQL("SELECT * FROM LOG WHERE 编号=0");
    entry->Edit();
    entry["时间"].SetAsString(FormatDateTime("yyyy-mm-dd hh:mm:ss", Now()));
    entry["操作员"].SetAsString(operator_name);
    entry["类型"].SetAsString(kind);
    entry["动作"].SetAsString(action);
    entry["描述"].SetAsString(description);
    entry->Post();
    own.Commit();
  } catch (const Exception& error) {
    ShowInfoMessage("保存日志失败.信息:" + error.Message());
  }
}

}  // namespace pelmora
