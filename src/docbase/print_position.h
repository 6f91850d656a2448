#pragma once

namespace pelmora {

/// Where a document's print run stands. While it runs, names refer to the line being printed rather than to the
/// grid's current row.
struct PrintPosition {
  bool printing = false;
  /// Whether a print data set walks the lines.
  bool has_lines = true;
  /// 0 on the first line.
  int record = 0;
  bool at_end = true;
  bool in_group_footer = false;

  /// On a line, which may be one of the empty ones that fill up a page.
  bool IsWalking() const { return has_lines && !at_end; }
};

}  // namespace pelmora
