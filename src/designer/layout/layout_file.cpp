/*
 * Carries a container's layout between its live controls and a text file, with LayoutChanges as
 * the go-between in both directions. The designer edits those same controls, so saving afterwards
 * writes what the container holds at that moment.
 */
#include "designer/layout/layout_file.h"

#include "designer/layout/designer_window.h"
#include "designer/layout/layout_changes.h"
#include "frame/host_objects.h"
#include "platform/core/files.h"
#include "platform/ui/streaming.h"

namespace pelmora {

bool LoadLayoutFile(TWinControl& container, const QString& file) {
  if (!FileExists(file)) return false;
  return Guarded([&] { LayoutChanges::Of(container).Apply(ReadTextFile(file, TextEncoding::kUtf8)); });
}

bool SaveLayoutFile(TWinControl& container, const QString& file) {
  return Guarded(
      [&] { WriteTextFile(file, LayoutChanges::Of(container).Text(), TextEncoding::kUtf8, MissingFolders::kMake); });
}

bool DesignLayout(TWinControl& container) { return CreateOwned<TfrmDesigner>(container)->ShowModal() == mrOk; }

QString LayoutFileOf(const TWinControl& container) { return HomePath("cfg/" + RootOf(container).Name() + ".at4"); }

bool DesignAndSaveLayout(TWinControl& container) {
  // The order counts: && stops at the first false, so only the administrator gets the designer,
  // and a run left without mrOk writes no file.
  return IsAdministrator() && DesignLayout(container) && SaveLayoutFile(container, LayoutFileOf(container));
}

std::vector<TControl*> NewlyBoundControls(TWinControl& container) { return LayoutChanges::Of(container).NewlyBound(); }

}  // namespace pelmora
