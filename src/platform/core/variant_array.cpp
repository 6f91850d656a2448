/*
 * Keeps the elements of an array of one or more dimensions in a single flat list, the first index
 * running fastest. Resize checks new bounds before it takes memory for them, and OffsetOf turns
 * indexes into a place in the list, raising when they do not fit. An array stored by Set goes in
 * as a copy.
 */
#include <set>

#include "platform/core/exception.h"
#include "platform/core/variant.h"

namespace pelmora {
namespace {

/// Keeps a script's mistake from taking all memory.
constexpr qint64 kMostElements = 10'000'000;
/// Arrays in arrays are taken down by recursion.
constexpr int kDeepestNesting = 100;

// Both bounds count: 0 to 2 is 3, and 0 to -1 is an empty dimension of 0. Less than that comes out
// negative, which Resize refuses.
qint64 SizeOf(VarArray::Bounds bounds) { return qint64(bounds.high) - bounds.low + 1; }

[[noreturn]] void RaiseOutOfBounds() { throw EVariantError("Variant array index out of bounds"); }

// Goes down one level of nesting at a time; the set visits an array that several elements share
// once per level. 99 levels pass, 100 raise.
void RequireShallow(const VarArray& array) {
  std::set<const VarArray*> level = {&array};
  for (int depth = 1; !level.empty(); ++depth) {
    if (depth == kDeepestNesting) throw EVariantError("Variant arrays are nested too deeply");
    for (const VarArray* outer : std::exchange(level, {}))
      for (const Variant& element : outer->Elements())
        if (element.IsArray()) level.insert(&element.AsArray());
  }
}

}  // namespace

VarArray::VarArray(QList<Bounds> bounds, VarType element_type) : element_type_(element_type) {
  Resize(std::move(bounds));
}

VarArray VarArray::Of(QList<Variant> elements) {
  VarArray array({{0, int(elements.size()) - 1}});
  array.elements_ = std::move(elements);
  return array;
}

VarArray::Bounds VarArray::BoundsOf(int dimension) const {
  if (dimension < 1 || dimension > DimensionCount()) RaiseOutOfBounds();
  return bounds_[dimension - 1];
}

const Variant& VarArray::Get(const QList<int>& indexes) const { return elements_[OffsetOf(indexes)]; }

Variant VarArray::ElementReference(const QList<int>& indexes) {
  Variant& element = elements_[OffsetOf(indexes)];  // no longer shared with the copies of this array
  return element.IsArray() ? element.ArrayReference() : element;
}

void VarArray::Set(const QList<int>& indexes, const Variant& value) {
  if (value.IsArray()) RequireShallow(value.AsArray());
  // An element never refers to an array, so that no array can hold itself.
  Variant element = value.IsArray() ? Variant(value.AsArray()) : value;
  // The cast comes before the store, so a value that cannot be cast leaves the old element in
  // place.
  elements_[OffsetOf(indexes)] = element.CastTo(element_type_);
}

// Only the last dimension can change, because its index runs slowest: from 2 x 3 to 2 x 4, the six
// old elements keep their offsets and two are added behind them.
void VarArray::Redim(int high) {
  QList<Bounds> bounds = bounds_;
  bounds.last().high = high;
  Resize(std::move(bounds));
}

void VarArray::Resize(QList<Bounds> bounds) {
  qint64 count = bounds.isEmpty() ? -1 : 1;
  for (const Bounds& dimension : std::as_const(bounds)) {
    count = SizeOf(dimension) < 0 ? -1 : count * SizeOf(dimension);
    // Stopping at the first excess also keeps the product of further dimensions from overflowing.
    if (count < 0 || count > kMostElements) break;
  }
  if (count < 0 || count > kMostElements) throw EVariantError("Error creating variant array");
  elements_.resize(count, Variant().CastTo(element_type_));
  // Comes last, so that a refused size leaves the old bounds and elements.
  bounds_ = std::move(bounds);
}

qsizetype VarArray::OffsetOf(const QList<int>& indexes) const {
  if (indexes.size() != bounds_.size()) RaiseOutOfBounds();
  qsizetype offset = 0;
  // With bounds 0 to 1 and 0 to 2, the indexes (1, 2) give 2, then 2 * 2 + 1 = 5, the last of six.
  for (qsizetype i = bounds_.size() - 1; i >= 0; --i) {
    if (indexes[i] < bounds_[i].low || indexes[i] > bounds_[i].high) RaiseOutOfBounds();
    offset = offset * SizeOf(bounds_[i]) + (indexes[i] - bounds_[i].low);
  }
  return offset;
}

}  // namespace pelmora
