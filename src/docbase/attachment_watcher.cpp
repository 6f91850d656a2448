/*
 * Keeps a separate locked folder for each opened attachment and polls the working copy in it for
 * changes. Start records the content's hash and the file's stamp, opens the file and sets the
 * timer; Look then compares stamps and reads the content only when a new stamp has settled. The
 * lock file tells ClearLeftoverWorkingCopies which folders are still in use, and the kept mark
 * which ones must stay.
 */
#include "docbase/attachment_watcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "platform/core/files.h"
#include "platform/ui/error_boundary.h"

namespace pelmora {
namespace {

constexpr int kLookEveryMs = 300;
constexpr char kInUseFile[] = ".in-use";
constexpr char kKeptFile[] = ".kept";

QString WorkingFolders() { return HomePath("attachtemp"); }

/// Only a running program holds it, however long ago it took it.
std::unique_ptr<QLockFile> InUseLock(const QString& folder) {
  auto lock = std::make_unique<QLockFile>(folder + u'/' + kInUseFile);
  lock->setStaleLockTime(0);
  return lock;
}

QByteArray HashOf(const QByteArray& content) { return QCryptographicHash::hash(content, QCryptographicHash::Sha256); }

}  // namespace

WorkingFolder::WorkingFolder() {
  QDir().mkpath(WorkingFolders());
  QTemporaryDir folder(WorkingFolders() + "/open");
  if (!folder.isValid()) throw EFileError("无法建立工作目录: " + folder.errorString());
  path_ = folder.path();
  in_use_ = InUseLock(path_);
  if (!in_use_->tryLock(0)) throw EFileError("无法建立工作目录: " + path_);
  // Given up last: if the lock fails, the destructor of WorkingFolder does not run, and
  // QTemporaryDir must still remove the folder.
  folder.setAutoRemove(false);
}

WorkingFolder::~WorkingFolder() {
  // The lock file lies inside the folder, so it is released before the folder is removed.
  in_use_.reset();
  if (!keeps_) QDir(path_).removeRecursively();
}

void WorkingFolder::Keep() {
  keeps_ = true;
  WriteFile(path_ + u'/' + kKeptFile, {});
}

void ClearLeftoverWorkingCopies() {
  const QDir folders(WorkingFolders());
  for (const QFileInfo& folder : folders.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (!FileExists(folder.filePath() + u'/' + kKeptFile) && InUseLock(folder.filePath())->tryLock(0))
      QDir(folder.filePath()).removeRecursively();
  }
}

void TAttachWatcher::Start(const QString& path, std::function<bool()> on_changed) {
  path_ = path;
  on_changed_ = std::move(on_changed);
  MarkStored(ReadFile(path));
  seen_ = handled_ = CurrentStamp();
  application_ = OpenInApplication(path);
  timer_.callOnTimeout([this] { Guarded([this] { Look(); }); });
  timer_.start(kLookEveryMs);
}

bool TAttachWatcher::HasChanged() const { return FileExists(path_) && HashOf(ReadFile(path_)) != stored_hash_; }
void TAttachWatcher::MarkStored(const QByteArray& content) { stored_hash_ = HashOf(content); }

TAttachWatcher::Stamp TAttachWatcher::CurrentStamp() const {
  const QFileInfo file(path_);
  return {file.metadataChangeTime(), file.size()};
}

void TAttachWatcher::Look() {
  if (application_ && application_->IsRunning()) return;
  application_.reset();
  // If the size goes from 100 to 250 between two looks, the first look sees movement and waits;
  // the next one finds the stamp unchanged but not yet handled, and goes on.
  const Stamp earlier = std::exchange(seen_, CurrentStamp());
  const bool is_at_rest = earlier == seen_;
  if (!is_at_rest || seen_ == handled_) return;
  // Marked first, so that a failure is shown once and not at every look.
  const Stamp before = std::exchange(handled_, seen_);
  // Restoring the old stamp makes the next look try again after a false answer. An exception skips
  // this, so the stamp stays handled.
  if (HasChanged() && !on_changed_()) handled_ = before;
}

}  // namespace pelmora
