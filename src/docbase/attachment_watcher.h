// Follows the working copy of an attachment while the user has it open in its application.
#pragma once

#include <QDateTime>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/applications.h"

class QLockFile;

namespace pelmora {

/// A folder of its own under attachtemp/ for one opened attachment, so that equal names never meet. It is marked as in
/// use while this lives, and goes with it.
class WorkingFolder {
 public:
  /// Raises EFileError when it cannot be made.
  WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder();

  const QString& Path() const { return path_; }
  /// For a copy whose changes could not be stored back, where the user was told to find them: it stays, also at the
  /// next start.
  void Keep();

 private:
  QString path_;
  std::unique_ptr<QLockFile> in_use_;
  bool keeps_ = false;
};

/// Removes the working folders that no running program uses, such as those of a program that ended without closing
/// its forms. Those kept for their changes stay.
void ClearLeftoverWorkingCopies();

/// It looks at the file from a timer, and by its name rather than its handle, since editors save by renaming. While the
/// application runs it waits. Afterwards it goes on watching, because the file may have been handed to a window that
/// was open already.
class TAttachWatcher {
 public:
  TAttachWatcher(QString number, QString name) : Number(std::move(number)), Name(std::move(name)) {}

  /// The folder to write the working copy into, before Start.
  const QString& FolderPath() const { return folder_.Path(); }
  /// Opens the file, and calls `on_changed` whenever a change has come to rest. If that answers false, it is called
  /// again.
  void Start(const QString& path, std::function<bool()> on_changed);
  /// Leaves the application alone.
  void Stop() { timer_.stop(); }

  const QString& Path() const { return path_; }
  /// Whether the content differs from what was last stored.
  bool HasChanged() const;
  void MarkStored(const QByteArray& content);
  /// Keeps the working copy when the watcher goes.
  void KeepCopy() { folder_.Keep(); }

  // Whose attachment it is, whatever document the form shows by now.
  QString Number;
  QString Name;

 private:
  using Stamp = std::pair<QDateTime, qint64>;

  Stamp CurrentStamp() const;
  void Look();

  WorkingFolder folder_;
  QString path_;
  std::function<bool()> on_changed_;
  std::optional<StartedApplication> application_;
  QByteArray stored_hash_;
  Stamp seen_;
  Stamp handled_;
  QTimer timer_;
};

}  // namespace pelmora
