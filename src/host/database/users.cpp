/*
 * Keeps users in STDLB and checks their passwords against stored Argon2id hashes. Saving hashes
 * the password and writes the row in one transaction; checking walks the rows that fit a user or a
 * group and tries each hash. Rows with an 属性 are groups, which the checks and the list of users
 * pass over.
 */
#include "host/database/users.h"

#include <sodium.h>

#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

// Ends inside the WHERE clause, so callers can append " AND " with a condition, or an ORDER BY.
constexpr char kFromUsers[] = " FROM STDLB WHERE ISNULL(属性,'')=''";

// Calling it again is harmless: sodium_init returns 1 when the library is already initialized and
// a negative number only on failure.
void StartSodium() {
  if (sodium_init() < 0) throw Exception("无法启动密码库");
}

bool Matches(const QString& hash, const QString& password) {
  // If either is empty, both must be; an empty text never reaches the hash functions.
  if (hash.isEmpty() || password.isEmpty()) return hash == password && password.isEmpty();
  StartSodium();
  const QByteArray typed = password.toUtf8();
  // The stored text carries its own salt and cost settings, so hashes made with other settings
  // still verify.
  return crypto_pwhash_str_verify(hash.toUtf8(), typed.constData(), typed.size()) == 0;
}

bool AnyUserHas(Connection& database, const Sql& condition, const QString& password) {
  for (DataSet user(database, Sql("SELECT 密码") + kFromUsers + " AND " + condition); !user.Eof(); user.Next()) {
    if (Matches(user[0].AsString(), password)) return true;
  }
  return false;
}

}  // namespace

bool SaveUser(Connection& database, const QString& user, const QString& password, const std::optional<QString>& group) {
  // Commas are refused because lists of users are kept as text between commas, as getdjuser reads
  // them.
  if (user.isEmpty() || user != Trim(user) || user.contains(u','))
    throw Exception("用户名不能为空,不能含有逗号,前后不能有空格");
  // Hashing is slow on purpose, so it is done before the transaction opens.
  const QString hash = HashPassword(password);
  Transaction transaction(database);
  // No group leaves the user's group as it is, while an empty one clears it. A named group gets
  // its row if STDLB has none of that name.
  if (group && !group->isEmpty()) {
    database.Execute({"INSERT INTO STDLB (用户名, 属性) VALUES (?, '组') ON CONFLICT DO NOTHING", {*group}});
  }
  DataSet row(database, {"SELECT 用户名, 用户组, 属性, 密码 FROM STDLB WHERE 用户名=?", {user}});
  if (!row["属性"].AsString().isEmpty()) throw Exception(user + " 是用户组,不是用户");
  const bool is_new = row.IsEmpty();
  row.Edit();
  if (is_new) row["用户名"].SetAsString(user);
  if (group) row["用户组"].SetAsString(*group);
  row["密码"].SetAsString(hash);
  row.Post();
  transaction.Commit();
  return is_new;
}

QStringList ListUsers(Connection& database) {
  QStringList names;
  for (DataSet user(database, Sql("SELECT 用户名") + kFromUsers + " ORDER BY 用户名"); !user.Eof(); user.Next())
    names << user[0].AsString();
  return names;
}

bool CheckPassword(Connection& database, const QString& user, const QString& password) {
  return AnyUserHas(database, {"用户名=?", {user}}, password);
}

bool IsPasswordInGroup(Connection& database, const QString& group, const QString& password) {
  return AnyUserHas(database, {"用户组=?", {group}}, password);
}

QString HashPassword(const QString& password) {
  if (password.isEmpty()) return {};
  StartSodium();
  const QByteArray typed = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  // Fails when the memory that the hash demands cannot be had.
  if (crypto_pwhash_str_alg(hash, typed.constData(), typed.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw Exception("内存不足,无法保存密码");
  }
  return hash;
}

bool IsPasswordHash(const QString& text) { return text.startsWith(crypto_pwhash_argon2id_STRPREFIX); }

QByteArray ReadRights(Connection& database, const QString& user) {
  return DataSet(database, {"SELECT 权限 FROM STDLB WHERE 用户名=?", {user}})[0].AsBytes();
}

void StoreRights(Connection& database, const QString& user, const QByteArray& rights) {
  // No row changed means that no such user exists.
  if (database.Execute({"UPDATE STDLB SET 权限=? WHERE 用户名=?", {Variant::FromBytes(rights), user}}) == 0) {
    throw Exception("没有用户 " + user);
  }
}

}  // namespace pelmora
