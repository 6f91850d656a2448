/*
 * Moves options between the rows of CONFIG and the controls whose field names are their keys.
 * Loading and saving both walk the container with ForEachOption and find each row by its key;
 * saving then passes the values on to HostSettings.
 */
#include "frame/binding/options.h"

#include "controls/data/protocol.h"
#include "frame/binding/bound_controls.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"

namespace pelmora {
namespace {

constexpr char kAllOptions[] = "SELECT * FROM CONFIG";

template <class Visit>
void ForEachOption(TControl& control, const Visit& visit) {
  // The container itself may be bound too, and is visited before its children.
  if (const QString key = BoundFieldName(control); !key.isEmpty()) visit(control, key);
  for (TControl* child : DataChildrenOf(control)) ForEachOption(*child, visit);
}

}  // namespace

QString GetConfigValue(const QString& key) { return GetSQLValue({"SELECT IDVALUE FROM CONFIG WHERE IDTYPE=?", {key}}); }

void ReloadOptions() {
  const auto& reload = HostSettings->Slots().reload_options;
  if (!reload) return;
  try {
    reload();
  } catch (const EDatabaseError&) {
    // The document's own queries tell of the trouble.
  }
}

void LoadConfigOptions(TControl& container) { LoadConfigToControls(HostDB->OpenSQL(kAllOptions), container); }
void SaveConfigOptions(TControl& container) { SaveControlsToConfig(HostDB->OpenSQL(kAllOptions), container); }

void LoadConfigToControls(DataSet& config, TControl& container) {
  if (!config.Active()) return;
  ForEachOption(container, [&](TControl& control, const QString& key) {
    if (config.Locate("IDTYPE", key)) control.Perform(CDBSetText, config["IDVALUE"].AsString());
  });
}

void SaveControlsToConfig(DataSet& config, TControl& container) {
  // Covers the whole walk, so that a failure at one option does not leave the earlier ones saved
  // alone.
  Transaction transaction(*HostDB);
  ForEachOption(container, [&](TControl& control, const QString& key) {
    // Locate also moves to the row it finds, which Edit then changes; a key without a row gets a
    // new one.
    if (config.Locate("IDTYPE", key)) {
      config.Edit();
    } else {
      config.Append();
      config["IDTYPE"].SetAsString(key);
    }
    config["IDVALUE"].SetAsString(BoundTextOf(control));
    config.Post();
  });
  transaction.Commit();
  // A second walk after the commit, so the settings list does not take up values that the database
  // refused.
  ForEachOption(container,
                [](TControl& control, const QString& key) { HostSettings->SetValue(key, BoundTextOf(control)); });
}

}  // namespace pelmora
