#include "script/builtins/array_locks.h"

#include <cstring>
#include <map>

#include "platform/core/variant.h"
#include "script/builtins/byte_text.h"
#include "script/builtins/script_memory.h"
#include "script/runtime/operators.h"

namespace pelmora {
namespace {

struct Lock {
  VarType type;
  QByteArray before;
  int address;
  int count = 0;
};

std::map<const VarArray*, Lock> locks;

int SizeOf(VarType type) {
  using enum VarType;
  if (type == kByte) return 1;
  if (type == kSmallint || type == kBoolean) return 2;
  if (type == kInteger || type == kSingle) return 4;
  return type == kDouble || type == kDate || type == kCurrency || type == kInt64 ? 8 : 0;
}

template <class T>
QByteArray BytesOf(T value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

template <class T>
T ValueAt(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

QByteArray Encode(const Variant& element) {
  if (element.Type() == VarType::kSingle) return BytesOf(float(element.ToDouble()));
  if (element.IsReal() || element.IsDate()) return BytesOf(element.ToDouble());
  return BytesOf(element.IsCurrency() ? element.ToCurrencyUnits() : element.ToInt64()).first(SizeOf(element.Type()));
}

Variant Decode(VarType type, const char* bytes) {
  switch (type) {
    case VarType::kByte: return int(ValueAt<quint8>(bytes));
    case VarType::kBoolean:
    case VarType::kSmallint: return int(ValueAt<qint16>(bytes));
    case VarType::kInteger: return ValueAt<int>(bytes);
    case VarType::kInt64: return ValueAt<qint64>(bytes);
    case VarType::kCurrency: return Variant::FromCurrencyUnits(ValueAt<qint64>(bytes));
    case VarType::kSingle: return RealResult(ValueAt<float>(bytes));
    default: return RealResult(ValueAt<double>(bytes));
  }
}

QList<int> IndexesAt(const VarArray& array, int offset) {
  QList<int> indexes;
  for (int dimension = 1; dimension <= array.DimensionCount(); ++dimension) {
    const auto [low, high] = array.BoundsOf(dimension);
    indexes += low + offset % (high - low + 1);
    offset /= high - low + 1;
  }
  return indexes;
}

Lock NewLock(const VarArray& array) {
  QByteArray bytes;
  if (SizeOf(array.ElementType()) > 0)
    for (const Variant& element : array.Elements()) bytes += Encode(element);
  const int address = AllocMem(CheckedSize(bytes.size()));
  std::ranges::copy(bytes, MemoryAt(address, int(bytes.size())).begin());
  return {array.ElementType(), bytes, address};
}

/// A script may have put another array in the place of one it left locked.
bool Fits(const Lock& lock, const VarArray& array) {
  return lock.type == array.ElementType() && lock.before.size() == array.Elements().size() * SizeOf(lock.type);
}

}  // namespace

int LockArray(const VarArray& array) {
  auto lock = locks.find(&array);
  if (lock == locks.end() || !Fits(lock->second, array)) lock = locks.insert_or_assign(&array, NewLock(array)).first;
  ++lock->second.count;
  return lock->second.address;
}

void UnlockArray(VarArray& array) {
  const auto found = locks.find(&array);
  if (found == locks.end() || --found->second.count > 0) return;
  const Lock lock = std::move(locks.extract(found).mapped());
  const std::span<char> bytes = MemoryAt(lock.address, int(lock.before.size()));
  const int size = SizeOf(lock.type);
  for (int at = 0; Fits(lock, array) && at < lock.before.size(); at += size)
    if (std::memcmp(&bytes[at], lock.before.data() + at, size) != 0)
      array.Set(IndexesAt(array, at / size), Decode(lock.type, &bytes[at]));
  ReallocMem(lock.address, 0);
}

}  // namespace pelmora
