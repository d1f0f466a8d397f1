#include "engine/core/SmallObjectPool.h"

#include <cstring>
#include <mutex>
#include <new>

namespace te {

namespace {
size_t classOf(size_t size) {
    return (size + SmallObjectPool::kStep - 1) / SmallObjectPool::kStep - 1;
}
}  // namespace

SmallObjectPool& SmallObjectPool::shared() {
    // Per thread, so that no lock is taken per block; every pool stays listed (and its memory
    // reachable) after its thread ends, since its blocks may still be in use.
    thread_local SmallObjectPool* pool = [] {
        static std::mutex mutex;
        static auto* all = new std::vector<std::unique_ptr<SmallObjectPool>>;
        std::lock_guard<std::mutex> lock(mutex);
        all->push_back(std::make_unique<SmallObjectPool>());
        return all->back().get();
    }();
    return *pool;
}

void* SmallObjectPool::allocate(size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxSize) return ::operator new(size);
    const size_t cls = classOf(size);
    std::vector<void*>& stack = m_free[cls];
    if (stack.empty()) refill(cls);
    void* b = stack.back();
    stack.pop_back();
    // The blocks handed out next are cold too: start fetching one a few calls ahead.
    constexpr size_t kAhead = 4;
    if (stack.size() >= kAhead) __builtin_prefetch(stack[stack.size() - kAhead], 1);
    return b;
}

void SmallObjectPool::deallocate(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kMaxSize) {
        ::operator delete(p);
        return;
    }
    try {
        m_free[classOf(size)].push_back(p);
    } catch (...) {
        // Out of memory for the stack itself: the block is simply not reused.
    }
}

void SmallObjectPool::reserveAsManyAgain() {
    for (size_t cls = 0; cls < kClasses; ++cls) {
        const size_t inUse = m_carved[cls] - m_free[cls].size();
        m_free[cls].reserve(m_free[cls].size() + inUse);
        while (m_free[cls].size() < inUse) refill(cls, true);
    }
}

void SmallObjectPool::refill(size_t cls, bool touch) {
    const size_t block = (cls + 1) * kStep;
    // operator new[] of std::byte is aligned for any ordinary type, and blocks are multiples of 16.
    m_chunks.push_back(std::unique_ptr<std::byte[]>(new std::byte[kChunkBytes]));
    std::byte* base = m_chunks.back().get();
    if (touch) std::memset(base, 0, kChunkBytes);  // its pages faulted in now, not when used
    m_carved[cls] += kChunkBytes / block;
    // Stacked so that the first blocks handed out are the lowest addresses: neighbours in time are
    // neighbours in memory.
    std::vector<void*>& stack = m_free[cls];
    for (size_t n = kChunkBytes / block; n-- > 0;) stack.push_back(base + n * block);
}

}  // namespace te
