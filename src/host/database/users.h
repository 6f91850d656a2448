// Users, their passwords and their rights. STDLB also holds their groups, as rows with an 属性.
#pragma once

#include <optional>

#include "platform/db/connection.h"

namespace pelmora {

/// Adds the user or sets the password; an empty one is none. Answers whether the user is new.
bool SaveUser(Connection& database, const QString& user, const QString& password,
              const std::optional<QString>& group = {});

QStringList ListUsers(Connection& database);
/// A user without a password is let in by the empty one.
bool CheckPassword(Connection& database, const QString& user, const QString& password);
/// Whether it is the password of some member of the group.
bool IsPasswordInGroup(Connection& database, const QString& group, const QString& password);

/// What STDLB keeps in a password's place: a salted Argon2id hash, or an empty text for no password.
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& text);

/// Two bytes for each rights tag.
QByteArray ReadRights(Connection& database, const QString& user);
void StoreRights(Connection& database, const QString& user, const QByteArray& rights);

}  // namespace pelmora
