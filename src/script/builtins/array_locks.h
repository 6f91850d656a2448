// Lets a script reach the elements of an array of numbers as memory, to fill them or read a file into them.
#pragma once

namespace pelmora {

class VarArray;

/// The address of a copy of the elements; 0 for texts and Variants, which have no bytes to show.
int LockArray(const VarArray& array);
/// The last unlock stores the elements that were changed through that address.
void UnlockArray(VarArray& array);

}  // namespace pelmora
