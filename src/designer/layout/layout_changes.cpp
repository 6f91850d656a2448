/*
 * Keeps an entry for each component that the layout file or the designer has touched or noted, and
 * turns these entries into the file's text and back. Apply finds or makes the components and reads
 * the recorded properties into them. A design run goes from BeginDesign, which takes a snapshot,
 * through NoteCreated and NoteEdited to EndDesign, which merges the differences from the snapshot
 * into the entry's changes. Text writes from those changes alone, so an open document's values do
 * not slip in from the controls.
 */
#include "designer/layout/layout_changes.h"

#include <QRegularExpression>

#include "controls/data/data_aware.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/form.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

using Properties = std::vector<FormProperty>;

/// Beside the bounds of an anchored control: the size that its parent had, since the next window may have another.
constexpr char kParentSize[] = "ParentSize";
const QStringList kBounds = {"Left", "Top", "Width", "Height"};

// With defaults, a property that was set back to its default still shows up as a difference from
// the snapshot. Without them, only what departs from the default is listed.
Properties StateOf(const TComponent& component, bool with_defaults) {
  const WriteOptions options{.nested = false, .defaults = with_defaults, .skip = {"ActiveControl", "ActivePage"}};
  return DescribeComponent(component, options).properties;
}

void Drop(Properties& properties, const QStringList& names) {
  std::erase_if(properties, [&](const FormProperty& each) { return names.contains(each.name); });
}

// Keeps one value per name: putting Left = 400 over Left = 360 leaves just the 400, now last in
// the list.
void Put(Properties& properties, const FormProperty& property) {
  Drop(properties, {property.name});
  properties.push_back(property);
}

/// What a copy brings along from the open document and from the user's rights.
QStringList PassingProperties(const TComponent& component) {
  QStringList names = {"Text", "Lines.Strings", "Checked", "State", "Value", "Enabled", "ReadOnly"};
  const auto* bound = dynamic_cast<const DataAware*>(&component);
  // A bound label's caption shows its field's value; that of an unbound label belongs to the
  // layout and is kept.
  if (bound && !bound->FieldName().isEmpty() && component.InheritsFrom("TCustomLabel")) names << "Caption";
  return names;
}

// An alTop control of height 40 keeps only its Height; the parent decides the rest.
QStringList BoundsGivenBy(TAlign align) {
  if (align == alTop || align == alBottom) return {"Left", "Top", "Width"};
  if (align == alLeft || align == alRight) return {"Left", "Top", "Height"};
  return align == alClient ? kBounds : QStringList();
}

/// Leaves out the bounds that follow from Align, and completes those that hang on the parent's size.
void SettleBounds(const TControl& control, const Properties& state, Properties& changed) {
  const auto any_of = [&](const QStringList& names) {
    return std::ranges::any_of(changed, [&](const FormProperty& each) { return names.contains(each.name); });
  };
  const bool anchored = control.Anchors() != TAnchors{akLeft, akTop};
  if (control.Parent() && (any_of({"Align", "Anchors"}) || (anchored && any_of(kBounds)))) {
    // All four bounds are stored, not just the changed one, since they belong together with the
    // parent size put beside them.
    for (const FormProperty& property : state)
      if (kBounds.contains(property.name)) Put(changed, property);
    Put(changed, {kParentSize,
                  ParseFormValue(QString("(%1 %2)").arg(control.Parent()->Width()).arg(control.Parent()->Height()))});
  }
  // Comes last, so that it also removes what the loop above has put in.
  Drop(changed, BoundsGivenBy(control.Align()));
}

/// Reads while the parent has the size that the bounds were meant for, so that the anchors do the rest.
void ReadEntry(TComponent& component, const FormObject& object) {
  const auto read = [&] { ReadComponent(component, object, {.on_error = [](const QString&) {}}); };
  const auto* control = dynamic_cast<TControl*>(&component);
  TWinControl* parent = control ? control->Parent() : nullptr;
  const FormProperty* size = object.Find(kParentSize);
  if (!parent || !size || size->value.items.size() != 2) return read();

  TWinControl* outer = parent->Parent();
  // Otherwise the grandparent could lay out the parent again while it has the borrowed size.
  if (outer) outer->DisableAlign();
  parent->DisableAlign();
  // Built before the resize, so that the real size comes back even if reading raises. A control
  // anchored to the right only, with Left 300 read in a parent 400 wide, ends at 400 when the real
  // width is 500.
  const ScopeExit restore([&, actual = parent->BoundsRect()] {
    parent->SetSize(actual.width(), actual.height());
    parent->EnableAlign();
    if (outer) outer->EnableAlign();
  });
  parent->SetSize(size->value.items[0].text.toInt(), size->value.items[1].text.toInt());
  read();
}

}  // namespace

LayoutChanges& LayoutChanges::Of(TWinControl& container) {
  for (TComponent* component : container.Components())
    if (auto* changes = dynamic_cast<LayoutChanges*>(component)) return *changes;
  return *Create<LayoutChanges>(&container);
}

const LayoutChanges::Entry* LayoutChanges::Find(const TComponent& component) const {
  const auto found = std::ranges::find_if(entries_, [&](const Entry& each) { return each.component == &component; });
  return found == entries_.end() ? nullptr : &*found;
}

LayoutChanges::Entry& LayoutChanges::Note(TComponent& component) {
  const Entry* entry = Find(component);
  return entry ? const_cast<Entry&>(*entry) : entries_.emplace_back(Entry{&component});
}

void LayoutChanges::Apply(const QString& text) {
  // Each outermost entry is parsed by itself, so that damage to one costs no other.
  static const QRegularExpression entry_start("^(?=inherited )", QRegularExpression::MultilineOption);
  // The pattern matches before a line that begins with "inherited " and consumes nothing, so each
  // part keeps its heading. Indented lines do not split.
  for (const QString& entry : text.split(entry_start, Qt::SkipEmptyParts)) {
    try {
      ApplyEntry(ParseFormObject(entry), nullptr);
    } catch (const Exception&) {
      continue;
    }
  }
}

void LayoutChanges::ApplyEntry(const FormObject& object, TWinControl* parent) {
  TComponent& root = RootOf(Container());
  TComponent* own = object.name == root.Name() ? &root : root.FindComponent(object.name);
  // With a parent, the entry is a control to be made. Without one, it names a component that the
  // form must already have, and an unknown name is skipped along with its children.
  TComponent* component = parent ? MakeControl(object, *parent) : own;
  if (!component) return;
  // Recorded before anything is read, so the entry stays in the text even if reading it fails.
  Entry& entry = Note(*component);
  entry.added = parent != nullptr;
  entry.changes = object.properties;
  FormObject itself = object;
  // The children are applied one by one below, so that each gets its own entry.
  itself.children.clear();
  ReadEntry(*component, itself);
  if (auto* holder = dynamic_cast<TWinControl*>(component))
    for (const FormObject& child : object.children) ApplyEntry(child, holder);
}

TComponent* LayoutChanges::MakeControl(const FormObject& object, TWinControl& parent) {
  const TClass* type = FindClass(object.class_name);
  if (!type || !type->InheritsFrom(TControl::Class()) || type->InheritsFrom(TForm::Class())) return nullptr;
  // Made without its properties: ReadEntry sets them later, when it can lend the parent the
  // recorded size.
  const FormObject bare{.name = object.name, .class_name = object.class_name};
  const auto made = ReadNewComponents(parent, {bare}, {.owner = &Container(), .on_error = [](const QString&) {}});
  return made.empty() ? nullptr : made.front();
}

FormObject LayoutChanges::Describe(const Entry& entry) const {
  FormObject object{.inherited = !entry.added,
                    .name = entry.component->Name(),
                    .class_name = entry.component->ClassName(),
                    .properties = entry.changes};
  for (const TComponent* nested : entry.component->NestedComponents())
    if (const Entry* inner = Find(*nested); inner && inner->added) object.children.push_back(Describe(*inner));
  return object;
}

QString LayoutChanges::Text() const {
  QString text;
  for (const Entry& entry : entries_) {
    if (!entry.component || entry.added) continue;
    const FormObject object = Describe(entry);
    // A holder with no change of its own is still written when it contains added controls, since
    // they are described inside it.
    if (!object.properties.empty() || !object.children.empty()) text += FormatFormObject(object);
  }
  return text;
}

void LayoutChanges::BeginDesign() {
  TComponent& root = RootOf(Container());
  Note(root);
  for (TComponent* component : root.Components())
    if (!component->Name().isEmpty()) Note(*component);
  // Covers entries from Apply and from earlier runs too. Their added flag and changes survive;
  // only the marks of the run and the snapshot start anew.
  for (Entry& entry : entries_) {
    entry.edited = entry.made_now = entry.bound_now = false;
    if (entry.component) entry.before = StateOf(*entry.component, true);
  }
}

void LayoutChanges::NoteCreated(TComponent& component) {
  // The template's text would otherwise show in this window only, and a form would save it as data.
  const std::unique_ptr<TComponent> fresh(CreateComponent(component.ClassType(), nullptr));
  // "Lines.Strings" is cut to "Lines", the published property that takes the text.
  for (const QString& name : PassingProperties(component))
    if (const PropertyInfo* info = component.ClassType().FindProperty(name.section('.', 0, 0)); info && fresh)
      info->SetText(component, info->GetText(*fresh));
  Entry& entry = Note(component);
  entry.added = entry.made_now = true;
  entry.changes = StateOf(component, false);
  Drop(entry.changes, PassingProperties(component));
  entry.before = StateOf(component, true);
  // With no bounds in the snapshot, EndDesign finds all four to differ, even those that the user
  // never touched.
  Drop(entry.before, kBounds);
}

void LayoutChanges::EndDesign(const TWinControl& stage) {
  for (Entry& entry : entries_) {
    const auto* control = dynamic_cast<const TControl*>(entry.component.get());
    if (!entry.component || !(entry.edited || stage.ContainsControl(control))) continue;
    const Properties state = StateOf(*entry.component, true);
    Properties changed = state;
    // With Left 10 before and 25 now, and Top 40 throughout, Left = 25 remains and Top is erased.
    std::erase_if(changed,
                  [&](const auto& each) { return std::ranges::find(entry.before, each) != entry.before.end(); });
    if (control) SettleBounds(*control, state, changed);
    entry.bound_now = entry.made_now || std::ranges::any_of(changed, [](const FormProperty& each) {
                        return each.name == "FieldName" || each.name == "Tag";
                      });
    // Merged over what the file and earlier runs recorded, whose other properties stay.
    for (const FormProperty& property : changed) Put(entry.changes, property);
  }
}

// Holds until the next BeginDesign clears the marks. Entries of destroyed components cast to null
// and drop out.
std::vector<TControl*> LayoutChanges::NewlyBound() const {
  std::vector<TControl*> bound;
  for (const Entry& entry : entries_) {
    auto* control = dynamic_cast<TControl*>(entry.component.get());
    const auto* data = dynamic_cast<const DataAware*>(control);
    if (entry.bound_now && data && !data->FieldName().isEmpty()) bound.push_back(control);
  }
  return bound;
}

}  // namespace pelmora
