// What `pelmora` was asked to do, and with which database.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "platform/db/connection.h"

namespace pelmora {

struct CommandLine {
  /// Raises an Exception for a line that makes no sense.
  static CommandLine Parse(const QStringList& arguments);

  /// What --db names, or else the file in the home folder.
  QString DatabaseLocation() const;
  /// For the window: makes the home folder's database, with the sample factory, when there is none yet.
  std::unique_ptr<Connection> OpenOrMakeDatabase() const;
  QString Help() const;

  QString command;  ///< empty for the window
  QString operand;
  QString home;
  std::optional<QString> database, user, group;
  bool wants_sample = false;
  bool wants_help = false;
};

}  // namespace pelmora
