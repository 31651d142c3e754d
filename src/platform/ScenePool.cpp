#include "platform/ScenePool.h"

#include <cstdint>
#include <new>

namespace ScenePool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

// Blocks are handed out one after the other from chunks of ChunkBytes, each
// aligned to its size, so that the shapes of a task lie side by side and a
// block finds its chunk from its address. A chunk counts its blocks in use
// and is taken again once the last of them is released. Blocks larger than
// Largest come from the general heap.
constexpr std::size_t Granule = 8;
constexpr std::size_t Largest = 1024;
constexpr std::size_t ChunkBytes = 64 * 1024;

struct Lists;

struct Chunk {
    Lists* owner;        // the thread's lists that hand out its blocks
    std::size_t live;    // blocks handed out and not released
    Chunk* nextSpare;
};
constexpr std::size_t Header = (sizeof(Chunk) + 15) / 16 * 16;

// A thread's chunks: the one blocks come from now and those left empty.
// Trivial, so that a thread needs no set-up or tear-down for them.
struct Lists {
    Chunk* current;
    char* next;
    char* end;
    Chunk* spare;
};

thread_local Lists lists{};

Chunk* ChunkOf(void* block)
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(ChunkBytes - 1));
}

void Start(Lists& own)
{
    Chunk* chunk = own.spare;
    if (chunk) own.spare = chunk->nextSpare;
    else chunk = static_cast<Chunk*>(::operator new(ChunkBytes, std::align_val_t(ChunkBytes)));
    ::new (chunk) Chunk{&own, 0, nullptr};
    // The chunk left behind becomes spare when its last block goes, or now.
    if (own.current && own.current->live == 0) {
        own.current->nextSpare = own.spare;
        own.spare = own.current;
    }
    own.current = chunk;
    own.next = reinterpret_cast<char*>(chunk) + Header;
    own.end = reinterpret_cast<char*>(chunk) + ChunkBytes;
}

}  // namespace

void* Allocate(std::size_t bytes)
{
    if (!Pooled || bytes > Largest) return ::operator new(bytes);
    const std::size_t size = bytes == 0 ? Granule : (bytes + Granule - 1) / Granule * Granule;
    Lists& own = lists;
    if (static_cast<std::size_t>(own.end - own.next) < size) Start(own);
    own.current->live += 1;
    void* block = own.next;
    own.next += size;
    return block;
}

void Release(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (!Pooled || bytes > Largest) {
        ::operator delete(block);
        return;
    }
    Lists& own = lists;
    Chunk* chunk = ChunkOf(block);
    // A block released on another thread than the one that made it stays
    // taken: its chunk is never reused, rather than counted from two threads.
    if (chunk->owner != &own) return;
    if (--chunk->live != 0) return;
    if (chunk == own.current) {
        own.next = reinterpret_cast<char*>(chunk) + Header;
        return;
    }
    chunk->nextSpare = own.spare;
    own.spare = chunk;
}

}  // namespace ScenePool
