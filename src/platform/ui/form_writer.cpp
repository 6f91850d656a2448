/*
 * Turns live components and collections into the tree that the printer writes and the reader can
 * apply again. The properties of an object are listed with their present values, and those equal
 * to the values of a fresh sample of the same class are dropped. That sample is made once for each
 * class and its list is kept, so both sides of the comparison pass through the same
 * ListProperties.
 */
#include "platform/core/string_list.h"
#include "platform/ui/collection.h"
#include "platform/ui/form.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

using Kind = FormValue::Kind;
using Properties = std::vector<FormProperty>;

Properties StoredProperties(const TObject& object, const WriteOptions& options);

FormValue ListOf(Kind kind, Kind item_kind, const QStringList& texts) {
  FormValue value{kind};
  for (const QString& text : texts) value.items.push_back({item_kind, text});
  return value;
}

FormValue DescribeItems(const TCollection& collection, const WriteOptions& options) {
  FormValue value{Kind::kCollection};
  for (int i = 0; i < collection.Count(); ++i)
    value.items.push_back({.kind = Kind::kItem, .properties = StoredProperties(*collection.Item(i), options)});
  return value;
}

FormValue DescribeValue(const TObject& object, const PropertyInfo& info, const WriteOptions& options) {
  const QString text = info.GetText(object);
  switch (info.kind) {
    case PropertyKind::kString:
    case PropertyKind::kChar:
    case PropertyKind::kShortCut: return {Kind::kText, text};
    case PropertyKind::kSet:
      // The text comes with its brackets, which are cut off before splitting: "[akLeft,akRight]"
      // gives two words and "[]" gives none.
      return ListOf(Kind::kSet, Kind::kWord, text.mid(1, text.size() - 2).split(',', Qt::SkipEmptyParts));
    case PropertyKind::kIntegerList: return ListOf(Kind::kList, Kind::kWord, text.split(',', Qt::SkipEmptyParts));
    case PropertyKind::kStrings: return ListOf(Kind::kList, Kind::kText, info.GetStrings(object)->Lines());
    case PropertyKind::kBinary: return {Kind::kBinary, text};
    case PropertyKind::kCollection:
      // Names in skip are meant for the outer object, so only the choice about events is handed
      // down to the items.
      return DescribeItems(static_cast<const TCollection&>(*info.GetObject(object)), {.events = options.events});
    // The parser needs a word after the equals sign, and the reader takes nil as no component or
    // event.
    default: return {Kind::kWord, text.isEmpty() ? "nil" : text};
  }
}

/// `every` takes in even those that their class would not store just now.
void ListProperties(const TObject& object, const QString& prefix, const WriteOptions& options, bool every,
                    Properties& list) {
  for (const PropertyInfo* info : object.ClassType().Properties()) {
    const QString name = prefix + info->name;
    if (!every && info->stored && !info->stored(object)) continue;
    // The full dotted name is compared before going deeper: skipping Font leaves out all of its
    // parts, skipping Font.Color just the one.
    if (options.skip.contains(name, Qt::CaseInsensitive) || (info->kind == PropertyKind::kEvent && !options.events))
      continue;
    if (info->kind == PropertyKind::kObject) {
      // Inner objects are flattened into dotted names, so each part is later compared with its
      // default by itself.
      ListProperties(*info->GetObject(object), name + '.', options, every, list);
    } else {
      list.push_back(
          {info->kind == PropertyKind::kStrings ? name + ".Strings" : name, DescribeValue(object, *info, options)});
    }
  }
}

/// A form is only constructed: its files and its Construct are no defaults.
std::unique_ptr<TObject> NewSample(const TClass& type) {
  if (!type.InheritsFrom(TComponent::Class()) || type.InheritsFrom(TForm::Class())) return type.NewInstance();
  return std::unique_ptr<TObject>(CreateComponent(type, nullptr));
}

const Properties& DefaultsOf(const TClass& type) {
  static std::map<const TClass*, Properties> known;
  // The entry exists before the sample is listed. Describing a collection in it can lead back
  // here: the same class then finds an empty list instead of recursing without end, and other
  // entries do not move this one. A class that cannot be created keeps an empty list, so nothing
  // of it is dropped as a default.
  const auto [entry, is_new] = known.try_emplace(&type);
  if (is_new && type.CanCreate()) {
    Properties defaults;
    // All properties are taken, since one that the sample would not store may be stored by the
    // object and must still find its default here.
    ListProperties(*NewSample(type), {}, {}, true, defaults);
    entry->second = std::move(defaults);
  }
  return entry->second;
}

Properties StoredProperties(const TObject& object, const WriteOptions& options) {
  Properties list;
  ListProperties(object, {}, options, false, list);
  if (options.defaults) return list;
  const Properties& defaults = DefaultsOf(object.ClassType());
  // Name and value must both match; the line is no part of the comparison. A list or set that
  // differs in one item is written whole.
  std::erase_if(list, [&](const FormProperty& each) { return std::ranges::find(defaults, each) != defaults.end(); });
  return list;
}

}  // namespace

FormObject DescribeComponent(const TComponent& component, const WriteOptions& options) {
  // inherited stays false and index stays -1, so the text makes new components, and the order of
  // the children alone gives their places.
  FormObject object{.name = component.Name(), .class_name = component.ClassName()};
  object.properties = StoredProperties(component, options);
  if (!options.nested) return object;
  // Those without a name are inner parts, which their control makes itself.
  for (const TComponent* nested : component.NestedComponents())
    if (!nested->Name().isEmpty()) object.children.push_back(DescribeComponent(*nested, options));
  return object;
}

QString WriteComponent(const TComponent& component, const WriteOptions& options) {
  return FormatFormObject(DescribeComponent(component, options));
}

QString WriteCollection(const TCollection& collection) { return FormatFormValue(DescribeItems(collection, {})); }

}  // namespace pelmora
