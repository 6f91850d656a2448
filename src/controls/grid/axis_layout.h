// Where the columns or the rows of a grid lie on the screen. No widgets.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace pelmora {

/// The pixels of one column or row, without the line that follows it.
struct CellSpan {
  int index = 0;
  int start = 0;
  int size = 0;

  int End() const { return start + size; }
};

/// One axis of a grid: its fixed cells, then the scrolled ones from `first` on.
struct GridAxis {
  int count = 1;
  int fixed = 0;
  int first = 0;
  int offset = 0;  ///< pixels of the first scrolled cell that are scrolled away
  int line_width = 1;
  int available = 0;
  /// The size of a cell. A negative size hides it: it takes no pixels, not even a line.
  std::function<int(int)> extent;
};

/// The layout of one axis at one moment. It is cheap, so it is made when needed and never kept.
class TGridAxisDrawInfo {
 public:
  explicit TGridAxisDrawInfo(GridAxis axis);

  const GridAxis& Axis() const { return axis_; }
  /// The cells on the screen, fixed ones first; the last may be cut off.
  const std::vector<CellSpan>& Spans() const { return spans_; }
  std::optional<CellSpan> SpanOf(int index) const;
  /// The cell at a pixel position, counting on past the edge of the screen; -1 when there is none.
  int CellAt(int position) const;

  int FixedEnd() const { return fixed_end_; }
  int CellsEnd() const { return cells_end_; }
  /// The last cell shown whole (`first` when none is), and the position after it.
  int LastWhole() const { return last_whole_; }
  int WholeEnd() const { return whole_end_; }
  /// How many scrolled cells are shown whole; at least 1.
  int WholeCount() const;

  /// The smallest `first` that still shows the cell `last` whole.
  int FirstToShow(int last) const;
  /// `first`, changed as little as brings the cell into view.
  int FirstToReveal(int index) const;
  /// The shown scrolled cell that lies `steps` shown cells from `index`, or the last one reached.
  int Step(int index, int steps) const;

 private:
  GridAxis axis_;
  std::vector<CellSpan> spans_;
  int fixed_end_ = 0;
  int cells_end_ = 0;
  int last_whole_ = 0;
  int whole_end_ = 0;
  int whole_count_ = 0;
};

struct TGridDrawInfo {
  TGridAxisDrawInfo Horz;
  TGridAxisDrawInfo Vert;
};

}  // namespace pelmora
