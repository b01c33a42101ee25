// BehaviourPool: size-class free lists for behaviour storage.
//
// Behaviours made one after another sit next to each other in memory, so the frame loop walks
// them like an array instead of chasing objects scattered between scene objects. Main thread
// only. Under AddressSanitizer the pool steps aside so use-after-free is still caught.
#pragma once

#include <cstddef>

namespace cm {

class BehaviourPool {
 public:
  static void* Allocate(size_t size);
  static void Free(void* p, size_t size) noexcept;
};

}  // namespace cm
