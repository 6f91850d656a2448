// CMake wants a source file in every target, also in one that only holds a precompiled header.
