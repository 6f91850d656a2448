// Turns runaway nesting and recursion in scripts into an error before the stack overflows.
#pragma once

namespace pelmora {

/// Raises EMathParserError when half of this thread's stack is used up. The other half is for the
/// functions a script calls and for taking down what was built.
void EnsureStackRoom();

}  // namespace pelmora
