// The three ways to save a master-data record, and deleting it.
#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "controls/popups/message_dialog.h"
#include "frame/data/operation_log.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "reportbase/record_editor.h"

namespace pelmora {
namespace {

bool Refuse(const QString& message) {
  ShowInfoMessage(message);
  return false;
}

void Log(const QString& action, const QString& text) { WriteOperationLog(CurrentUser(), "基础资料", action, text); }

}  // namespace

bool TbasedataForm::CheckData(SaveKind kind) {
  const QString fields = FILEINFO->KeyFieldName();
  const QString key = GetControlKeyValues(kLineBreak);
  if (key.isEmpty()) return FILEINFO->Tag() & kKeyMayBeEmpty || Refuse("数据不完整," + fields + " 没有录入");
  if (kind == SaveKind::kRecord && SameText(key, KeyValues)) return true;
  if (kind == SaveKind::kRecord && !IsNewRecord() && !CheckKeyUnused(key)) return false;
  if (!SQLHasRecord(Sql("SELECT " + fields + " FROM " + FILEINFO->TableName() + " WHERE ") + GetControlKeyCondition()))
    return true;
  return Refuse((kind == SaveKind::kCopy ? "在系统中已存在 " : "在系统中已存在") + fields + "为 " + key +
                "的记录,不允许重复");
}

bool TbasedataForm::CheckKeyUnused(const QString& new_key) {
  QStringList uses;
  for (const KeyUse& use : KeyUses()) {
    const QString column = use.column;
    if (!uses.contains(use.meaning) &&
        SQLHasRecord(Sql("SELECT " + column + " FROM " + use.table + " WHERE " + column + "=?", {KeyValues})))
      uses += use.meaning;
  }
  if (uses.isEmpty()) return true;
  return Refuse(FILEINFO->KeyFieldName() + " " + KeyValues + " 已用于" + uses.join("、") + ",不能改为 " + new_key);
}

bool TbasedataForm::SaveData() {
  DataSet record(*HostDB, Sql("SELECT * FROM " + GetTableName() + " WHERE ") +
                              (IsNewRecord() ? "1=0" : GetKeyValuesCondition(KeyValues)));
  if (record.IsEmpty() && !HasRight(ListRight::kEntry)) throw Exception("不具有录入权限");
  record.Edit();
  if (SendMessageToControlList(Containers, CDBSaveData, &record, 0, kDataFailed, false) == kDataFailed) return false;
  Stamp(record, record.State() == DataSetState::kInsert);
  record.Post();
  return true;
}

void TbasedataForm::Stamp(DataSet& record, bool is_new) {
  const auto stamp = [&](const char* column, const QString& text) {
    if (Field* field = record.FindField(column)) field->SetAsString(text);
  };
  const QString now = FormatDateTime("yyyy-mm-dd hh:nn:ss", Now());
  // The creator stays: lists show each user the records of those whose records the user may see.
  if (is_new) {
    stamp("制单", CurrentUser());
    return stamp("建档时间", now);
  }
  stamp("修改时间", now);
  stamp("修改人", CurrentUser());
}

bool TbasedataForm::CheckAndSave(SaveKind kind, const std::function<void()>& log) {
  const bool adds = kind == SaveKind::kCopy || IsNewRecord();
  if (!HasRight(adds ? ListRight::kEntry : ListRight::kModify))
    return Refuse(adds ? "不具有录入权限" : "不具有修改权限");
  if (ActiveControl()) ActiveControl()->CommitPendingInput();
  if (auto* grid = dynamic_cast<TkvGrid*>(ActiveControl())) grid->HideEdit();
  if (!CheckData(kind)) return false;
  try {
    const ScopedValue key(KeyValues, adds ? QString() : KeyValues);
    // Other desks wait for the writer's turn, and should not wait for a message box, such as the log's.
    const HeldMessages messages;
    Transaction transaction(*HostDB);
    if (!SaveData() || !AfterSaveData()) return false;
    if (log) log();
    transaction.Commit();
  } catch (const std::exception& error) {
    return Refuse("保存数据失败,提示:" + ErrorMessage(error));
  }
  has_changed_data_ = true;
  return true;
}

/// After a new record the editor stays open for the next one.
void TbasedataForm::aSaveExecute() {
  const bool adds = IsNewRecord();
  const auto log = [&] {
    const QString key = GetControlKeyValues(kLineBreak);
    if (adds) return Log("新增" + FILEINFO->KeyFieldName(), "新增:" + key);
    Log("修改" + FILEINFO->KeyFieldName(), "修改 " + KeyValues + (key == KeyValues ? QString() : "->" + key));
  };
  if (!CheckAndSave(SaveKind::kRecord, log)) return;
  if (adds) {
    ClearData();
    AfterDataChanged();
  } else {
    Close();
  }
}

void TbasedataForm::aSaveNoExitExecute() {
  if (!CheckAndSave(SaveKind::kRecord)) return;
  LoadKey(GetControlKeyValues(kLineBreak));
  ShowInfoMessage("保存数据成功");
}

void TbasedataForm::btnSaveAsClick() {
  if (!CheckAndSave(SaveKind::kCopy)) return;
  KeyValues = GetControlKeyValues(kLineBreak);
  ShowRights();
  FILEINFO->Tag() & kSavesCopyQuietly ? ShakeControl(*this) : ShowInfoMessage("另存数据成功");
  AfterDataChanged();
}

/// By the key that was loaded: what the controls show by now may be another record's.
void TbasedataForm::aDeleteExecute() {
  if (IsNewRecord() || !ConfirmLoss("确认删除数据吗?")) return;
  if (!HostDB->ExecSQL(Sql("DELETE FROM " + GetTableName() + " WHERE ") + GetKeyValuesCondition(KeyValues))) return;
  has_changed_data_ = true;
  KeyValues.clear();
  ShowRights();
  ClearData();
  AfterDataChanged();
  ShowInfoMessage("已经删除数据");
}

}  // namespace pelmora
