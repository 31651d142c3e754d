#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// Memory for the shapes of the vector scene. Every redraw makes tens of
// thousands of small shapes and drops those of the redraw before; they are
// made side by side in large chunks instead of one by one on the general
// heap, and a chunk whose shapes are all gone is used again. Each thread has
// its own chunks; a block released on another thread is not used again. The
// chunks are kept for later scenes, never given back. Under AddressSanitizer
// every block comes from the general heap, so that the sanitizer sees each.
namespace ScenePool {

namespace Detail {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Pooled = false;
#else
inline constexpr bool Pooled = true;
#endif
#else
inline constexpr bool Pooled = true;
#endif

// Blocks are handed out one after the other from chunks of ChunkBytes, each
// aligned to its size, so that the shapes of a task lie side by side and a
// block finds its chunk from its address. A chunk counts its blocks in use
// and is taken again once the last of them is released. Blocks larger than
// Largest come from the general heap.
inline constexpr std::size_t Granule = 8;
inline constexpr std::size_t Largest = 1024;
inline constexpr std::size_t ChunkBytes = 64 * 1024;

struct Lists;

struct Chunk {
    Lists* owner;      // the thread's lists that hand out its blocks
    std::size_t live;  // blocks handed out and not released
    Chunk* nextSpare;
};

// A thread's chunks: the one blocks come from now and those left empty.
// Trivial, so that a thread needs no set-up or tear-down for them.
struct Lists {
    Chunk* current;
    char* next;
    char* end;
    Chunk* spare;
};

inline constinit thread_local Lists lists{};

inline Chunk* ChunkOf(void* block)
{
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(block) & (ChunkBytes - 1);
    return reinterpret_cast<Chunk*>(static_cast<char*>(block) - offset);
}

void* AllocateElsewhere(std::size_t bytes);
void ReleaseElsewhere(void* block, std::size_t bytes) noexcept;

}  // namespace Detail

// Blocks are aligned for any object of at most 8-byte alignment, as shapes,
// their strings and shared pointers are. The common cases are inline, as
// every shape of a scene takes one block.
inline void* Allocate(std::size_t bytes)
{
    using namespace Detail;
    if (Pooled && bytes != 0 && bytes <= Largest) {
        const std::size_t size = (bytes + Granule - 1) / Granule * Granule;
        Lists& own = lists;
        if (static_cast<std::size_t>(own.end - own.next) >= size) {
            own.current->live += 1;
            void* block = own.next;
            own.next += size;
            return block;
        }
    }
    return AllocateElsewhere(bytes);
}

// bytes as given to Allocate.
inline void Release(void* block, std::size_t bytes) noexcept
{
    using namespace Detail;
    if (Pooled && block && bytes != 0 && bytes <= Largest) {
        Chunk* chunk = ChunkOf(block);
        if (chunk->owner == &lists && chunk->live > 1) {
            chunk->live -= 1;
            return;
        }
    }
    ReleaseElsewhere(block, bytes);
}

template <class T>
struct Allocator {
    static_assert(alignof(T) <= 8, "scene blocks are 8-byte aligned");
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { Release(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

// A new shape held as make_shared would hold it, in a pooled block.
template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args)
{
    return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace ScenePool
