#include "engine/physics/BulletPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using eng::physics_detail::PoolAlloc;
using eng::physics_detail::PoolFree;
using eng::physics_detail::PoolHeapCalls;

// Blocks of every size class hold their bytes apart from each other, and once freed they are
// handed out again: a second round of the same sizes asks the heap for nothing.
TEST(BulletPool, BlocksKeepTheirBytesAndAreReusedOnceFreed) {
    const std::vector<size_t> sizes = {1, 16, 17, 48, 100, 512, 513, 1024, 3000, 16384};
    auto round = [&](int seed) {
        std::vector<void*> blocks;
        for (int k = 0; k < 20; ++k) {
            for (size_t s : sizes) {
                void* p = PoolAlloc(s);
                EXPECT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
                std::memset(p, (seed + k) & 0xFF, s);
                blocks.push_back(p);
            }
        }
        size_t i = 0;
        for (int k = 0; k < 20; ++k) {
            for (size_t s : sizes) {
                const auto* b = static_cast<const unsigned char*>(blocks[i++]);
                EXPECT_EQ(b[0], (seed + k) & 0xFF);
                EXPECT_EQ(b[s - 1], (seed + k) & 0xFF);
            }
        }
        for (void* p : blocks) PoolFree(p);
    };
    round(1);
    const size_t heap = PoolHeapCalls();
    round(2);
    EXPECT_EQ(PoolHeapCalls(), heap);
}

// What the pool did not make (a block from before it took over, an over-size one) goes back
// to the heap; the sanitizer build would report a wrong free or a leak.
TEST(BulletPool, ForeignAndOverSizeBlocksGoBackToTheHeap) {
    void* before = std::malloc(64);
    PoolFree(before);
    void* big = PoolAlloc(1 << 20);
    ASSERT_NE(big, nullptr);
    std::memset(big, 7, 1 << 20);
    PoolFree(big);
    PoolFree(nullptr);
}

}  // namespace
