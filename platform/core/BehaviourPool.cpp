/*
 * Hands out behaviour storage from one free list per size class, falling back to a cursor that
 * advances through 64 KiB chunks. Free must get the same size as Allocate did, since the class is
 * recomputed from it and blocks carry no header.
 */
#include "platform/core/BehaviourPool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CM_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CM_POOL_OFF 1
#endif
#endif

namespace cm {

namespace {
[[maybe_unused]] constexpr size_t kGrain = 16;
constexpr size_t kClasses = 64;  // up to 1 KiB; larger ones go to the global heap
[[maybe_unused]] constexpr size_t kChunk = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct Pool {
  FreeNode* heads[kClasses] = {};
  char* cursor = nullptr;
  char* end = nullptr;
  std::vector<char*> chunks;
  // Chunks live as long as the program: behaviours may outlive any owner of the pool.
};

[[maybe_unused]] Pool& ThePool() {
  // Never deleted, so behaviours destroyed during static teardown can still hand back their
  // blocks.
  static Pool* p = new Pool;
  return *p;
}
}  // namespace

void* BehaviourPool::Allocate(size_t size) {
#ifdef CM_POOL_OFF
  return ::operator new(size);
#else
  // Rounds up to whole grains: 40 bytes give (40 + 15) / 16 = 3, a 48-byte block.
  size_t cls = (size + kGrain - 1) / kGrain;
  if (cls == 0 || cls >= kClasses) return ::operator new(size);
  Pool& p = ThePool();
  if (FreeNode* n = p.heads[cls]) {
    p.heads[cls] = n->next;
    return n;
  }
  size_t bytes = cls * kGrain;
  if (p.cursor + bytes > p.end || !p.cursor) {
    char* c = static_cast<char*>(::operator new(kChunk));
    p.chunks.push_back(c);
    p.cursor = c;
    p.end = c + kChunk;
  }
  void* r = p.cursor;
  p.cursor += bytes;
  return r;
#endif
}

void BehaviourPool::Free(void* ptr, [[maybe_unused]] size_t size) noexcept {
  if (!ptr) return;
#ifdef CM_POOL_OFF
  ::operator delete(ptr);
#else
  size_t cls = (size + kGrain - 1) / kGrain;
  if (cls == 0 || cls >= kClasses) {
    ::operator delete(ptr);
    return;
  }
  Pool& p = ThePool();
  FreeNode* n = static_cast<FreeNode*>(ptr);
  // The link is written into the freed block itself, so the next Allocate of this class returns
  // this block first.
  n->next = p.heads[cls];
  p.heads[cls] = n;
#endif
}

}  // namespace cm
