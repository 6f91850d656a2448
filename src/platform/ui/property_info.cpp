// A published property's value as text, as a Variant and as a number.
#include <QKeySequence>

#include "platform/core/number_text.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"
#include "platform/core/variant.h"
#include "platform/ui/class_registry.h"
#include "platform/ui/collection.h"
#include "platform/ui/color.h"
#include "platform/ui/component.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

// Reading changes nothing, but the accessors of parts are not const.
TObject& Unconst(const TObject& object) { return const_cast<TObject&>(object); }

template <class T>
T Converted(const std::optional<T>& value, const PropertyInfo& info, const QString& text) {
  if (!value) throw EPropertyError(QString("'%1' is not a valid value for %2").arg(text, info.name));
  return *value;
}

std::optional<qint64> IndexOfName(const QStringList& names, const QString& name) {
  const auto found = std::ranges::find_if(names, [&](const QString& each) { return SameText(each, name); });
  return found == names.end() ? std::nullopt : std::optional<qint64>(found - names.begin());
}

std::optional<qint64> ParseInteger(const QString& text) {
  static const QStringList modal_results{"mrNone", "mrOk", "mrCancel", "mrAbort",   "mrRetry",   "mrIgnore",
                                         "mrYes",  "mrNo", "mrAll",    "mrNoToAll", "mrYesToAll"};
  const std::optional<int> number = TryStrToInt(text);
  return number ? std::optional<qint64>(number) : IndexOfName(modal_results, text);
}

std::optional<qint64> ParseMember(const QStringList& names, const QString& text) {
  const std::optional<qint64> ordinal = TryStrToInt64(text);
  return ordinal && *ordinal >= 0 && *ordinal < names.size() ? ordinal : IndexOfName(names, text);
}

QStringList ItemsOf(QString text) {
  static const QRegularExpression separators(R"([\[\](),\s]+)");
  return text.split(separators, Qt::SkipEmptyParts);
}

std::optional<qint64> ParseSet(const QStringList& names, const QString& text) {
  qint64 bits = 0;
  for (const QString& item : ItemsOf(text)) {
    const std::optional<qint64> member = IndexOfName(names, item);
    if (!member) return std::nullopt;
    bits |= qint64{1} << *member;
  }
  return bits;
}

std::optional<qint64> ParseShortCut(const QString& text) {
  if (text.isEmpty() || text == "0") return 0;
  const QKeySequence keys = QKeySequence::fromString(text);
  if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) return std::nullopt;
  return keys[0].toCombined();
}

std::optional<qint64> ParseOrdinal(const PropertyInfo& info, const QString& text) {
  switch (info.kind) {
    case PropertyKind::kBoolean:
    case PropertyKind::kEnumeration: return ParseMember(info.member_names, Trim(text));
    case PropertyKind::kSet: return ParseSet(info.member_names, text);
    case PropertyKind::kChar: return text.isEmpty() ? 0 : text[0].unicode();
    case PropertyKind::kColor: return StringToColor(Trim(text));
    case PropertyKind::kShortCut: return ParseShortCut(Trim(text));
    default: return ParseInteger(Trim(text));
  }
}

QString SetAsText(const QStringList& names, qint64 bits) {
  QStringList present;
  for (int i = 0; i < names.size(); ++i)
    if (bits >> i & 1) present << names[i];
  return '[' + present.join(',') + ']';
}

TComponent* RootFor(TObject& object) {
  auto* component = dynamic_cast<TComponent*>(&object);
  const auto* item = dynamic_cast<TCollectionItem*>(&object);
  if (item && item->Collection()) component = item->Collection()->Owner();
  return component ? &RootOf(*component) : nullptr;
}

}  // namespace

bool PropertyInfo::IsWritable() const { return kind != PropertyKind::kObject && kind != PropertyKind::kCollection; }

QString PropertyInfo::GetText(const TObject& object) const {
  switch (kind) {
    case PropertyKind::kInteger: return IntToStr(GetOrdinal(object));
    case PropertyKind::kBoolean:
    case PropertyKind::kEnumeration: return member_names.value(GetOrdinal(object));
    case PropertyKind::kChar: return GetOrdinal(object) ? QString(QChar(int(GetOrdinal(object)))) : QString();
    case PropertyKind::kSet: return SetAsText(member_names, GetOrdinal(object));
    case PropertyKind::kFloat: return FloatToStr(read(Unconst(object)).toDouble());
    case PropertyKind::kString: return read(Unconst(object)).toString();
    case PropertyKind::kColor: return ColorToString(TColor(GetOrdinal(object)));
    case PropertyKind::kShortCut: return QKeySequence(int(GetOrdinal(object))).toString();
    case PropertyKind::kIntegerList: return read(Unconst(object)).toStringList().join(',');
    case PropertyKind::kBinary: return read(Unconst(object)).toByteArray().toHex().toUpper();
    case PropertyKind::kStrings: return GetStrings(object)->Lines().join(kLineBreak);
    case PropertyKind::kObject:
    case PropertyKind::kCollection: return '(' + GetObject(object)->ClassName() + ')';
    case PropertyKind::kComponent: {
      const auto* target = dynamic_cast<TComponent*>(GetObject(object));
      return target ? target->Name() : QString();
    }
    case PropertyKind::kEvent: return GetEvent(object)->MethodName();
  }
  return {};
}

void PropertyInfo::SetText(TObject& object, const QString& text) const {
  switch (kind) {
    case PropertyKind::kString: return write(object, text);
    case PropertyKind::kFloat: return write(object, Converted(TryStrToDouble(text), *this, text));
    case PropertyKind::kBinary: return write(object, QByteArray::fromHex(text.toLatin1()));
    case PropertyKind::kIntegerList: {
      QVariantList numbers;
      for (const QString& item : ItemsOf(text)) numbers << Converted(TryStrToInt(item), *this, text);
      return write(object, numbers);
    }
    case PropertyKind::kStrings: return GetStrings(object)->SetText(text);
    case PropertyKind::kObject:
    case PropertyKind::kCollection: throw EPropertyError(QString("%1 cannot be set from a text").arg(name));
    case PropertyKind::kComponent: {
      const TComponent* root = RootFor(object);
      TComponent* target = root ? root->FindComponent(text) : nullptr;
      if (!target && !text.isEmpty()) throw EPropertyError(QString("There is no component %1").arg(text));
      return SetObject(object, target);
    }
    case PropertyKind::kEvent: {
      TComponent* root = RootFor(object);
      if (text.isEmpty()) return GetEvent(object)->Clear();
      if (!root || !root->ClassType().FindMethod(text))
        throw EPropertyError(QString("There is no method %1").arg(text));
      GetEvent(object)->Bind(*root, text);
      return;
    }
    default: return SetOrdinal(object, Converted(ParseOrdinal(*this, text), *this, text));
  }
}

Variant PropertyInfo::GetValue(const TObject& object) const {
  switch (kind) {
    case PropertyKind::kInteger:
    case PropertyKind::kColor: return GetOrdinal(object);
    case PropertyKind::kBoolean: return GetOrdinal(object) != 0;
    case PropertyKind::kFloat: return read(Unconst(object)).toDouble();
    default: return GetText(object);
  }
}

void PropertyInfo::SetValue(TObject& object, const Variant& value) const {
  if (value.IsText()) return SetText(object, value.ToText());
  switch (kind) {
    case PropertyKind::kBoolean: return SetOrdinal(object, value.ToBool());
    case PropertyKind::kInteger:
    case PropertyKind::kColor:
    case PropertyKind::kEnumeration:
    case PropertyKind::kSet: return SetOrdinal(object, value.ToInt64());
    case PropertyKind::kFloat: return write(object, value.ToDouble());
    default: return SetText(object, value.ToText());
  }
}

qint64 PropertyInfo::GetOrdinal(const TObject& object) const { return read ? read(Unconst(object)).toLongLong() : 0; }

void PropertyInfo::SetOrdinal(TObject& object, qint64 ordinal) const {
  const bool no_member = kind == PropertyKind::kEnumeration && (ordinal < 0 || ordinal >= member_names.size());
  if (!write || no_member) throw EPropertyError(QString("%1 is not a valid value for %2").arg(ordinal).arg(name));
  write(object, ordinal);
}

TObject* PropertyInfo::GetObject(const TObject& object) const {
  return object_class ? static_cast<TObject*>(locate(Unconst(object))) : nullptr;
}

void PropertyInfo::SetObject(TObject& object, TObject* value) const {
  if (!object_class || (value && !value->InheritsFrom(object_class())))
    throw EPropertyError(QString("%1 cannot take a %2").arg(name, value ? value->ClassName() : "reference"));
  if (refer) return refer(object, value);
  if (value) GetObject(object)->Assign(*value);
}

TStringList* PropertyInfo::GetStrings(const TObject& object) const {
  return kind == PropertyKind::kStrings ? static_cast<TStringList*>(locate(Unconst(object))) : nullptr;
}

EventBase* PropertyInfo::GetEvent(const TObject& object) const {
  return kind == PropertyKind::kEvent ? static_cast<EventBase*>(locate(Unconst(object))) : nullptr;
}

}  // namespace pelmora
