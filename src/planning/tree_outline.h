// The outline of a grid whose rows form a tree of products, assemblies and parts.
#pragma once

namespace pelmora {

class TkvGrid;

/// From the rows' levels: their parents, and the first icon of the image list for assemblies, the second for parts.
void ShowBranches(TkvGrid& tree);

bool HasChildren(const TkvGrid& tree, int row);

}  // namespace pelmora
