// Bullet's memory from kept blocks: the broadphase frees and makes its tree's nodes again
// whenever it rebuilds the tree (after a collider joins) and its lists grow and shrink, so
// giving it blocks of a few fixed sizes that are kept once freed means play allocates nothing
// there. Blocks over 16 KiB, and any Bullet made before the pool was in place, go to the heap.
// The pool never gives memory back (it stays at what the busiest world needed).
#pragma once

#include <cstddef>

namespace eng::physics_detail {

// Hands Bullet's allocations to the pool from now on; the first call counts, later ones do
// nothing. Call it before making Bullet objects that should use it.
void UseBulletPool();

// The pool's own allocation and release, as given to Bullet (for tests).
void* PoolAlloc(size_t size);
void PoolFree(void* p);
// Heap allocations the pool made so far (its slabs and over-size blocks).
size_t PoolHeapCalls();

}  // namespace eng::physics_detail
