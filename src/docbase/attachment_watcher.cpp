#include "docbase/attachment_watcher.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "platform/core/files.h"
#include "platform/ui/error_boundary.h"

namespace pelmora {
namespace {

constexpr int kLookEveryMs = 300;

QByteArray HashOf(const QByteArray& content) { return QCryptographicHash::hash(content, QCryptographicHash::Sha256); }

}  // namespace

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
  const Stamp earlier = std::exchange(seen_, CurrentStamp());
  const bool is_at_rest = earlier == seen_;
  if (!is_at_rest || seen_ == handled_) return;
  // Marked first, so that a failure is shown once and not at every look.
  const Stamp before = std::exchange(handled_, seen_);
  if (HasChanged() && !on_changed_()) handled_ = before;
}

}  // namespace pelmora
