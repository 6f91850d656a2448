// The file in which a grid keeps its columns as the user last arranged them.
#include "controls/edits/inplace_edit.h"
#include "controls/grid/data_grid.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

/// What the form, or the rows loaded last, decide. Read back into a window of another size, the grid's old place
/// would push it out of the form.
void DropTransientProperties(FormObject& grid) {
  static const QStringList kNames = {"Left",    "Top",     "Width",    "Height",   "Align",     "Anchors",
                                     "Visible", "Enabled", "TabOrder", "RowCount", "FixedRows", "RowHeights"};
  std::erase_if(grid.properties, [](const FormProperty& p) { return kNames.contains(p.name, Qt::CaseInsensitive); });
}

QString LayoutPath(const TComponent& grid, const QString& suffix) {
  return HomePath("TEMP/" + (grid.Owner() ? grid.Owner()->Name() : QString()) + suffix);
}

/// A column held back from this user is written as the layout has it.
void WriteHeldBackAsLaidOut(const TCDColumns& columns, FormObject& layout) {
  const auto described = std::ranges::find(layout.properties, QString("Columns"), &FormProperty::name);
  if (described == layout.properties.end()) return;
  std::vector<FormValue>& items = described->value.items;
  for (int col = 0; col < columns.Count() && col < int(items.size()); ++col) {
    if (!columns[col]->IsHeldBack()) continue;
    std::vector<FormProperty>& properties = items[col].properties;
    std::erase_if(properties, [](const FormProperty& p) { return SameText(p.name, "Visible"); });
    if (!columns[col]->LaidOutVisible()) properties.push_back({"Visible", {.text = "False"}});
  }
}

}  // namespace

QString TkvGrid::LayoutFileName() const {
  return LayoutPath(*this, CfgFile().isEmpty() ? "_" + Name() + ".grd" : CfgFile());
}

QString TkvGrid::LayoutText() const {
  FormObject layout = DescribeComponent(*this, {.events = false, .nested = false});
  DropTransientProperties(layout);
  WriteHeldBackAsLaidOut(Columns(), layout);
  // The user can bring these to 0, which must then win over what the form says.
  for (const char* name : {"FixedCols", "KeyCol"}) {
    if (!layout.Find(name)) layout.properties.push_back({name, {.text = "0"}});
  }
  return FormatFormObject(layout);
}

void TkvGrid::ReadLayout(const QString& text) {
  FormObject layout = ParseFormObject(text);
  DropTransientProperties(layout);
  layout.children.clear();
  HideEdit();
  ReadComponent(*this, layout, {.call_loaded = false, .on_error = [](const QString&) {}});
  if (InplaceEditor()) InplaceEditor()->DropEditors();
  ApplyReadSettings();
}

bool TkvGrid::LoadCudFile() {
  QString file = LayoutFileName();
  if (!FileExists(file)) file = LayoutPath(*this, ".grd");
  bool handled = false;
  OnLoadCudFile(this, file, handled);
  try {
    if (!handled && FileExists(file)) ReadLayout(ReadTextFile(file, TextEncoding::kGbk));
    return true;
  } catch (const Exception&) {
    return false;  // the form's own layout serves, and replaces the file when the form closes
  }
}

void TkvGrid::SaveCudFile() {
  if (SaveStyle() && !Name().isEmpty()) SaveAllCudFile();
}

void TkvGrid::SaveAllCudFile() {
  QString file = LayoutFileName();
  bool handled = false;
  OnSaveCudFile(this, file, handled);
  if (handled || Trim(GetRows(0).Lines().join(QString())).isEmpty()) return;
  WriteTextFile(file, LayoutText(), TextEncoding::kGbk, MissingFolders::kMake);
}

}  // namespace pelmora
