// Follows the working copy of an attachment while the user has it open in its application.
#pragma once

#include <QDateTime>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/desktop/applications.h"

namespace pelmora {

/// It looks at the file from a timer, and by its name rather than its handle, since editors save by renaming. While the
/// application runs it waits. Afterwards it goes on watching, because the file may have been handed to a window that
/// was open already.
class TAttachWatcher {
 public:
  TAttachWatcher(QString number, QString name) : Number(std::move(number)), Name(std::move(name)) {}

  /// Opens the file, and calls `on_changed` whenever a change has come to rest. If that answers false, it is called
  /// again.
  void Start(const QString& path, std::function<bool()> on_changed);
  /// Leaves the application alone.
  void Stop() { timer_.stop(); }

  const QString& Path() const { return path_; }
  /// Whether the content differs from what was last stored.
  bool HasChanged() const;
  void MarkStored(const QByteArray& content);

  // Whose attachment it is, whatever document the form shows by now.
  QString Number;
  QString Name;

 private:
  using Stamp = std::pair<QDateTime, qint64>;

  Stamp CurrentStamp() const;
  void Look();

  QString path_;
  std::function<bool()> on_changed_;
  std::optional<StartedApplication> application_;
  QByteArray stored_hash_;
  Stamp seen_;
  Stamp handled_;
  QTimer timer_;
};

}  // namespace pelmora
