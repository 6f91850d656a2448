#include "frame/data/system_variables.h"

#include <optional>

#include "frame/host_objects.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

std::optional<QString> FromSettings(const QString& name) {
  if (SameText(name, "telephone")) return HostSettings->Value("phone");
  for (const char* key : {"companyname", "encpyname", "username", "fax", "phone", "address"}) {
    if (SameText(name, key)) return HostSettings->Value(key);
  }
  return std::nullopt;
}

std::optional<QString> FromQuery(const Sql& query) {
  const PooledQuery found = HostDB->OpenSQL(query);
  return found->Eof() ? std::nullopt : std::optional(found[0].AsString());
}

std::optional<QString> Find(const QString& name) {
  if (auto value = FromSettings(name)) return value;
  if (auto value = FromQuery({"SELECT 值 FROM STDLATTB WHERE 用户名=? AND 名=?", {CurrentUser(), name}})) return value;
  if (HostDataIni && HostDataIni->ValueExists("DATA", name)) return HostDataIni->ReadString("DATA", name);
  return FromQuery({"SELECT IDVALUE FROM CONFIG WHERE IDTYPE=?", {name}});
}

}  // namespace

bool GetSystemVariable(const QString& name, Variant& value, TObject*) {
  const std::optional<QString> found = Find(name);
  if (found) value = *found;
  return found.has_value();
}

}  // namespace pelmora
