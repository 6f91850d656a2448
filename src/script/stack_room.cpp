/*
 * Stops scripts that nest too deeply before the stack runs out, by comparing the current frame's
 * address with a limit worked out once per thread.
 */
#include "script/stack_room.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>

#include "script/errors.h"

namespace pelmora {
namespace {

constexpr size_t kLargestStack = 8 << 20;

uintptr_t LowestAllowedAddress() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - kLargestStack / 8;
  void* bottom = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attributes, &bottom, &size);
  pthread_attr_destroy(&attributes);
  // The stack grows down from its top: 8 MiB allow 4 MiB of use, and larger ones no more.
  return reinterpret_cast<uintptr_t>(bottom) + size - std::min(size, kLargestStack) / 2;
}

}  // namespace

void EnsureStackRoom() {
  thread_local const uintptr_t lowest = LowestAllowedAddress();
  if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < lowest)
    throw EMathParserError("The script is nested too deeply");
}

}  // namespace pelmora
