// The outline of a grid whose rows form a tree of products, assemblies and parts.
#pragma once

#include <span>

namespace pelmora {

class TkvGrid;

/// From the rows' levels: their parents, and the first icon of the image list for assemblies, the second for parts.
/// A row that begins a tree of its own is nobody's child.
void ShowBranches(TkvGrid& tree);
/// The same from the levels of the rows from 1 on, which whoever has just given them to the rows knows.
void ShowBranches(TkvGrid& tree, std::span<const int> levels);

}  // namespace pelmora
