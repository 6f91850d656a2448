// The files that a stored document carries, kept whole in BILL_ATTACH_B.

#include "docbase/attachment_watcher.h"
#include "docbase/document_form.h"
#include "frame/binding/lists.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/text.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view.h"

namespace pelmora {
namespace {

// With this Tag on the list, DeleteAttachment returns without a message.
constexpr int kDeletionLockedTag = 153;
// 200 << 20 is 209,715,200 bytes; a file of exactly that size is still accepted.
constexpr qint64 kLargestAttachment = 200 << 20;

/// A name becomes that of a file, which must not be able to lie outside its folder.
const QString& CheckedName(const QString& name) {
  // QChar() is the null character, which could cut the name short in a system call. Only the whole
  // names "." and ".." are refused, so "plan..txt" passes while "a/plan.txt" does not.
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar()) || name == "." || name == "..") {
    throw Exception("附加文档的名称不能含有路径: " + name);
  }
  return name;
}

QByteArray ReadAttachedFile(const QString& path) {
  // The size is asked first, so that a file that is too large is not loaded into memory.
  if (QFileInfo(path).size() > kLargestAttachment) throw EFileError("附加文档不能大于 200 MB: " + path);
  return ReadFile(path);
}

}  // namespace

Sql TfdCustomBaseClass::IsAttachment(const QString& number, const QString& name) const {
  // The leading space lets callers append this directly to a statement; the parameters are added
  // behind those already there.
  return {" WHERE BILLNAME=? AND BILLNO=? AND ATTACHNAME=?", {FILEINFO->BillName(), number, name}};
}

void TfdCustomBaseClass::LoadAttachmentList() {
  listAttach->Clear();
  // The items refer to their icons by index, so the list and its images are emptied and filled
  // together.
  ImageList2->Clear();
  TStringList names;
  if (!IsNewBill()) {
    LoadSQLToStrings(names, {"SELECT ATTACHNAME FROM BILL_ATTACH_B WHERE BILLNAME=? AND BILLNO=? ORDER BY ATTACHNAME",
                             {FILEINFO->BillName(), StoredNumber()}});
  }
  for (const QString& name : names) listAttach->Items().Add(name, ImageList2->Add(GetFileTypeIcon(name)));
  bottomAttach->SetVisible(!names.IsEmpty());
}

void TfdCustomBaseClass::AddAttachment() {
  // Rows are kept under the stored number, so there must be a saved document before a file can be
  // attached to it.
  if (IsModified()) return ShowInfoMessage("请先单据数据保存");
  if (IsNewBill()) return ShowInfoMessage("新增状态,请将单据保存后,再附加文档");
  if (!dlgOpen->Execute()) return;
  const QString name = CheckedName(QFileInfo(dlgOpen->FileName()).fileName());
  const bool exists = SQLHasRecord("SELECT PATH FROM BILL_ATTACH_B" + IsAttachment(StoredNumber(), name));
  if (exists && AskYesNoCancel("已经存在此附加文档,更新吗?", "提示", QuestionButtons::kYesNoCancel, mbNo) != mrYes)
    return;
  StoreAttachment(StoredNumber(), name, dlgOpen->FileName());
  LoadAttachmentList();
}

// Answers the bytes it stored, so that AttachmentChanged can mark exactly these. Reading the file
// again could pick up a later save and take it for stored.
QByteArray TfdCustomBaseClass::StoreAttachment(const QString& number, const QString& name, const QString& path) {
  const QByteArray content = ReadAttachedFile(path);
  WriteRow("BILL_ATTACH_B", {{"BILLNAME", FILEINFO->BillName()}, {"BILLNO", number}, {"ATTACHNAME", name}},
           {{"PATH", QFileInfo(path).absolutePath() + u'/'}, {"DATA", Variant::FromBytes(content)}});
  return content;
}

QString TfdCustomBaseClass::WriteAttachmentTo(const QString& folder, const QString& name) const {
  // The name is checked on the way out too, since it comes from the table and is about to become
  // part of a path.
  DataSet record(*HostDB, "SELECT DATA FROM BILL_ATTACH_B" + IsAttachment(StoredNumber(), CheckedName(name)));
  if (record.IsEmpty()) throw Exception("此附加文档已被删除: " + name);
  const QString path = folder + u'/' + name;
  WriteFile(path, record[0].AsBytes());
  return path;
}

void TfdCustomBaseClass::DeleteAttachment() {
  if (listAttach->Tag() == kDeletionLockedTag) return;
  if (!listAttach->Selected()) return ShowInfoMessage("没有选取附加文档");
  if (AskYesNoCancel("确认删除附加文档吗?", "提示", QuestionButtons::kYesNoCancel, mbNo) != mrYes) return;
  for (TListItem* item : listAttach->SelectedItems()) {
    // A row that cannot be deleted ends the loop; the items before it are already gone from both
    // the table and the list.
    if (!HostDB->ExecSQL("DELETE FROM BILL_ATTACH_B" + IsAttachment(StoredNumber(), item->Caption()))) break;
    // Its working copies go with it.
    const std::vector<TAttachWatcher*> ended = WatchersOf(item->Caption());
    // The pointers in `ended` are only compared here, and dangle once the watchers have been
    // erased.
    std::erase_if(attachment_watchers_,
                  [&](const auto& watcher) { return std::ranges::find(ended, watcher.get()) != ended.end(); });
    item->Delete();
  }
  bottomAttach->SetVisible(listAttach->Items().Count() > 0);
}

void TfdCustomBaseClass::listAttachEdited(TObject*, TListItem* item, QString& text) {
  const QString old_name = item->Caption();
  // The old name is put back into the edit first, so that each way out before the end, an
  // exception included, leaves the caption as the table has it. Only a successful UPDATE sets the
  // new name.
  const QString new_name = std::exchange(text, old_name);
  if (Trim(new_name).isEmpty()) return;
  if (!HostDB->ExecSQL(Sql("UPDATE BILL_ATTACH_B SET ATTACHNAME=?", {CheckedName(new_name)}) +
                       IsAttachment(StoredNumber(), old_name)))
    return;
  // Open working copies must follow the rename, or their next change would look for a row that no
  // longer exists.
  for (TAttachWatcher* watcher : WatchersOf(old_name)) watcher->Name = new_name;
  text = new_name;
}

void TfdCustomBaseClass::N4Click() {
  if (!listAttach->Selected()) return;
  const QString name = listAttach->Selected()->Caption();
  const QString folder =
      Modals()
          .RunFileDialog({.kind = FileRequest::Kind::kFolder, .title = "选取存文档存放路径", .path = SavingPlace({})})
          .files.value(0);
  // value(0) gives an empty string when the dialog returned no folder.
  if (folder.isEmpty()) return;
  if (FileExists(folder + u'/' + name) &&
      AskYesNoCancel("该目录中已有文件 " + name + ",覆盖吗?", "提示", QuestionButtons::kYesNoCancel, mbNo) != mrYes)
    return;
  NoteSavedFile(WriteAttachmentTo(folder, name));
}

void TfdCustomBaseClass::OpenAttachment() {
  for (const TListItem* item : listAttach->SelectedItems()) {
    // The watcher comes first because its folder is where the working copy is written. It joins
    // the list only after Start, so if writing or opening fails it goes away together with its
    // folder.
    auto watcher = std::make_shared<TAttachWatcher>(StoredNumber(), item->Caption());
    // The callback holds a plain reference to its watcher. A shared pointer would make the watcher
    // own itself through on_changed_, and its folder would never be removed.
    watcher->Start(WriteAttachmentTo(watcher->FolderPath(), item->Caption()), [this, &watcher = *watcher] {
      // Inside somebody's transaction it could be rolled back.
      if (HostDB->GetConnection().InTransaction()) return false;
      AttachmentChanged(watcher);
      return true;
    });
    attachment_watchers_.push_back(std::move(watcher));
  }
}

/// An attachment that was deleted meanwhile, or whose document was, stays deleted.
void TfdCustomBaseClass::AttachmentChanged(TAttachWatcher& watcher) {
  if (watcher.Name.isEmpty()) return;
  try {
    // The row is counted first because StoreAttachment also creates missing rows and would bring a
    // deleted attachment back.
    const Sql stored = "SELECT COUNT(*) FROM BILL_ATTACH_B" + IsAttachment(watcher.Number, watcher.Name);
    if (HostDB->GetConnection().QueryValue(stored).ToInt() == 0) throw Exception("它已被改名或删除");
    // The hash is renewed only after the row is written. If that fails, HasChanged stays true and
    // StopAttachmentWatchers tries once more.
    watcher.MarkStored(StoreAttachment(watcher.Number, watcher.Name, watcher.Path()));
  } catch (const Exception& error) {
    throw Exception("附加文档未能存回: " + error.Message() + "\n修改后的文件在 " + watcher.Path());
  }
}

/// Of the document in the form; with an empty name, all of its.
std::vector<TAttachWatcher*> TfdCustomBaseClass::WatchersOf(const QString& name) const {
  std::vector<TAttachWatcher*> watchers;
  for (const auto& watcher : attachment_watchers_) {
    if (watcher->Number == StoredNumber() && (name.isEmpty() || watcher->Name == name))
      watchers.push_back(watcher.get());
  }
  return watchers;
}

void TfdCustomBaseClass::FollowRenumbering() {
  // WatchersOf compares with StoredNumber(), so this must run while that is still the old number
  // and Number() is already the new one.
  for (TAttachWatcher* watcher : WatchersOf({})) watcher->Number = Number();
}

/// What was saved in an application that is still open would otherwise be lost. The working copies go, but for those
/// whose changes could not be stored: the message names them.
void TfdCustomBaseClass::StopAttachmentWatchers() {
  // The list is emptied before the loop, and the watchers live until the loop is over. Each is
  // guarded separately, so one that fails does not keep the others from being stored.
  for (const auto& watcher : std::exchange(attachment_watchers_, {})) {
    watcher->Stop();
    Guarded([&] {
      if (!watcher->HasChanged()) return;
      try {
        AttachmentChanged(*watcher);
      } catch (const Exception&) {
        // The message gives the path of the working copy, so the folder must outlive its watcher.
        watcher->KeepCopy();
        throw;
      }
    });
  }
}

void TfdCustomBaseClass::listAttachKeyDown(TObject*, int& key, TShiftState) {
  // While a caption is being edited, the Delete key removes a character and must not delete the
  // attachment.
  if (key == Qt::Key_Delete && !listAttach->IsEditing()) DeleteAttachment();
}

}  // namespace pelmora
