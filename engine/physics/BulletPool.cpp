#include "engine/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng::physics_detail {
namespace {

// A block's header keeps its size class; the block's memory follows it, 16-byte aligned.
constexpr size_t kHeader = 16;
// Classes: 16-byte steps up to 512 bytes, then powers of two up to 16 KiB.
constexpr size_t kStepLimit = 512, kLargest = 16384;
constexpr int kStepClasses = static_cast<int>(kStepLimit / 16);  // 16, 32, ... 512
constexpr int kClasses = kStepClasses + 5;                       // 1K, 2K, 4K, 8K, 16K
constexpr size_t kSlab = 64 * 1024;

size_t ClassSize(int c) {
    return c < kStepClasses ? static_cast<size_t>(c + 1) * 16
                            : kStepLimit << (c - kStepClasses + 1);
}
int ClassOf(size_t size) {
    if (size <= kStepLimit) return static_cast<int>((std::max<size_t>(size, 1) + 15) / 16) - 1;
    int c = kStepClasses;
    while (ClassSize(c) < size) ++c;
    return c;
}

struct Pool {
    std::mutex mutex;
    std::array<void*, kClasses> free{};  // each free block's first word links to the next
    std::vector<std::pair<uintptr_t, uintptr_t>> slabs;  // [begin, end), in no order
    char* cursor = nullptr;
    char* end = nullptr;
    size_t heapCalls = 0;

    bool Owns(const void* p) const {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (const auto& [b, e] : slabs) {
            if (a >= b && a < e) return true;
        }
        return false;
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: Bullet may free blocks at exit
    return *pool;
}

}  // namespace

void* PoolAlloc(size_t size) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (size > kLargest) {
        ++pool.heapCalls;
        return std::malloc(size);
    }
    const int c = ClassOf(size);
    if (void* p = pool.free[static_cast<size_t>(c)]) {
        pool.free[static_cast<size_t>(c)] = *static_cast<void**>(p);
        return p;
    }
    const size_t need = kHeader + ClassSize(c);
    if (pool.cursor == nullptr || static_cast<size_t>(pool.end - pool.cursor) < need) {
        auto* slab = static_cast<char*>(std::aligned_alloc(16, kSlab));
        ++pool.heapCalls;
        if (!slab) return nullptr;
        pool.slabs.emplace_back(reinterpret_cast<uintptr_t>(slab),
                                reinterpret_cast<uintptr_t>(slab) + kSlab);
        pool.cursor = slab;
        pool.end = slab + kSlab;
    }
    char* block = pool.cursor;
    pool.cursor += need;
    *reinterpret_cast<int*>(block) = c;
    return block + kHeader;
}

void PoolFree(void* p) {
    if (!p) return;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.Owns(p)) {  // over-size, or made before the pool took over
        std::free(p);
        return;
    }
    const int c = *reinterpret_cast<int*>(static_cast<char*>(p) - kHeader);
    *static_cast<void**>(p) = pool.free[static_cast<size_t>(c)];
    pool.free[static_cast<size_t>(c)] = p;
}

size_t PoolHeapCalls() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.heapCalls;
}

void UseBulletPool() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(&PoolAlloc, &PoolFree); });
}

}  // namespace eng::physics_detail
