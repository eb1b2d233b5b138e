#include "engine/core/BlockPool.h"

#include <mutex>
#include <new>

namespace eng {

namespace {

struct Block {
    Block* next;
};

struct Lists {
    static constexpr size_t kClasses = BlockPool::kMaxPooled / BlockPool::kGrain + 1;
    std::mutex mutex;
    Block* free[kClasses] = {};
    size_t waiting[kClasses] = {};
};

Lists& TheLists() {
    static Lists* lists = new Lists;  // never destroyed, on purpose (see the header)
    return *lists;
}

size_t ClassOf(size_t size) {
    return (size + BlockPool::kGrain - 1) / BlockPool::kGrain;
}

}  // namespace

void* BlockPool::Take(size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxPooled) return ::operator new(size);
    const size_t c = ClassOf(size);
    Lists& l = TheLists();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        if (Block* b = l.free[c]) {
            l.free[c] = b->next;
            --l.waiting[c];
            return b;
        }
    }
    return ::operator new(c* kGrain);
}

void BlockPool::Give(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxPooled) {
        ::operator delete(block);
        return;
    }
    const size_t c = ClassOf(size);
    Lists& l = TheLists();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto* b = static_cast<Block*>(block);
    b->next = l.free[c];
    l.free[c] = b;
    ++l.waiting[c];
}

size_t BlockPool::Waiting(size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxPooled) return 0;
    Lists& l = TheLists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.waiting[ClassOf(size)];
}

}  // namespace eng
