// Reused memory blocks for small objects made and dropped again and again while a match plays
// (sequence frames, tween states): a freed block waits in a list of its size class for the next
// request of that class, so once the lists hold what a match needs at most, nothing more is
// allocated. One pool for the process, shared by its threads (a lock around each list
// operation); it is never destroyed, so a block freed during static destruction still has
// somewhere to go. Blocks of more than kMaxPooled bytes go to the heap as usual.
// Costs: a lock and a list operation per request; the blocks kept are never given back.
#pragma once

#include <cstddef>

namespace eng {

class BlockPool {
  public:
    static constexpr size_t kGrain = 64;        // size classes are multiples of this
    static constexpr size_t kMaxPooled = 2048;  // larger blocks are not kept

    // `size` bytes (aligned for any fundamental type); throws std::bad_alloc like new.
    static void* Take(size_t size);
    // A block from Take of the same `size`.
    static void Give(void* block, size_t size) noexcept;
    // Blocks of `size`'s class waiting for reuse (for tests).
    static size_t Waiting(size_t size);
};

// An allocator on the pool, for std::allocate_shared and containers of small nodes.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
