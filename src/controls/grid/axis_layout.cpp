/*
 * Turns the cell sizes of one axis into pixel positions and answers scrolling questions from them.
 * The constructor lays out the fixed cells and then the scrolled ones up to the edge, and the
 * const methods work from that result. CellAt, FirstToShow and Step also ask `extent` themselves,
 * since they may pass cells that were not laid out.
 */
#include "controls/grid/axis_layout.h"

#include <algorithm>
#include <cstdlib>

namespace pelmora {

TGridAxisDrawInfo::TGridAxisDrawInfo(GridAxis axis) : axis_(std::move(axis)) {
  int position = 0;
  const auto place = [&](int index) {
    const int size = axis_.extent(index);
    if (size < 0) return false;
    spans_.push_back({index, position, size});
    position += size + axis_.line_width;
    return true;
  };
  for (int index = 0; index < std::min(axis_.fixed, axis_.count); ++index) place(index);
  fixed_end_ = whole_end_ = position;
  last_whole_ = axis_.first;
  position -= axis_.offset;
  for (int index = axis_.first; index < axis_.count && position < axis_.available; ++index) {
    // A cell counts as whole even when only the line after it is cut off. With 100 pixels
    // available and a line of 1, a cell that ends at 100 moves position to 101 and still counts.
    if (!place(index) || position > axis_.available + axis_.line_width) continue;
    last_whole_ = index;
    whole_end_ = position;
    ++whole_count_;
  }
  cells_end_ = std::min(position, axis_.available);
}

std::optional<CellSpan> TGridAxisDrawInfo::SpanOf(int index) const {
  const auto found = std::ranges::find(spans_, index, &CellSpan::index);
  return found == spans_.end() ? std::nullopt : std::optional(*found);
}

int TGridAxisDrawInfo::CellAt(int position) const {
  if (position < 0) return -1;
  const bool among_fixed = position < fixed_end_;
  int end = among_fixed ? 0 : fixed_end_ - axis_.offset;
  for (int index = among_fixed ? 0 : axis_.first; index < axis_.count; ++index) {
    const int size = axis_.extent(index);
    if (size < 0) continue;
    end += size + axis_.line_width;
    if (position < end) return index;
  }
  return -1;
}

int TGridAxisDrawInfo::WholeCount() const { return std::max(whole_count_, 1); }

int TGridAxisDrawInfo::FirstToShow(int last) const {
  // A room of 80 and cells of 30 with a line of 1 leave 49, 18 and then -13, so the cell before
  // `last` is the answer. A `last` too large for the room is itself the answer.
  int room = axis_.available + axis_.line_width - fixed_end_;
  int first = -1;
  for (int index = last; index >= axis_.fixed; --index) {
    const int size = axis_.extent(index);
    if (size < 0) continue;
    room -= size + axis_.line_width;
    if (room < 0) return first < 0 ? index : first;
    first = index;
  }
  return axis_.fixed;
}

int TGridAxisDrawInfo::FirstToReveal(int index) const {
  if (index < axis_.fixed) return axis_.first;
  if (index < axis_.first) return index;
  return index > last_whole_ ? std::max(axis_.first, FirstToShow(index)) : axis_.first;
}

int TGridAxisDrawInfo::Step(int index, int steps) const {
  const int direction = steps < 0 ? -1 : 1;
  int next = direction > 0 ? std::max(index + 1, axis_.fixed) : index - 1;
  for (int left = std::abs(steps); left > 0 && next >= axis_.fixed && next < axis_.count; next += direction) {
    if (axis_.extent(next) < 0) continue;
    index = next;
    --left;
  }
  return index;
}

}  // namespace pelmora
