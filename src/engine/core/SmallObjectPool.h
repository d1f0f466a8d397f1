#pragma once
// Blocks for the objects and components a scene makes and frees by the thousand (a board's cells).
// With a whole board's freed blocks in its bins, the general allocator takes its slow path for
// nearly every block; free lists per size class take a few instructions.
#include <cstddef>
#include <memory>
#include <vector>

namespace te {

/// Free lists of blocks in 16-byte size classes up to kMaxSize bytes; larger requests go to the
/// general allocator. Blocks are aligned for any ordinary type. Memory is kept for reuse, never
/// returned. One pool serves one thread at a time; shared() gives each thread its own.
class SmallObjectPool {
public:
    static constexpr size_t kMaxSize = 1024;  ///< bytes; larger blocks are not pooled
    static constexpr size_t kStep = 16;       ///< size-class width and block alignment

    SmallObjectPool() = default;
    SmallObjectPool(const SmallObjectPool&) = delete;
    SmallObjectPool& operator=(const SmallObjectPool&) = delete;

    /// A block of at least `size` bytes; throws std::bad_alloc like operator new.
    void* allocate(size_t size);
    /// Gives back a block from allocate with the same size.
    void deallocate(void* p, size_t size) noexcept;

    /// This thread's pool for the scene's objects. Never destroyed, so objects may outlive statics
    /// and threads; a block freed on another thread joins that thread's pool.
    static SmallObjectPool& shared();
    /// Carves free blocks, their memory touched, until each size class could hand out as many
    /// again as are in use now: for a scene about to make a second set of what it holds while the
    /// first still stands (a new board built before the old one goes), taken during loading.
    void reserveAsManyAgain();

private:
    static constexpr size_t kClasses = kMaxSize / kStep;
    static constexpr size_t kChunkBytes = 64 * 1024;
    void refill(size_t cls, bool touch = false);

    // Free blocks as stacks of addresses rather than lists linked through the blocks: a block
    // freed a frame ago is out of the caches, and reading its link would stall every allocation.
    std::vector<void*> m_free[kClasses];
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    size_t m_carved[kClasses] = {};  // blocks of each class ever carved from chunks
};

}  // namespace te
