#include "platform/ScenePool.h"

#include <new>

namespace ScenePool::Detail {

namespace {

constexpr std::size_t Header = (sizeof(Chunk) + 15) / 16 * 16;

// A chunk for the blocks to come: a spare one, or a new one.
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

void* AllocateElsewhere(std::size_t bytes)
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

void ReleaseElsewhere(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (!Pooled || bytes > Largest) {
        ::operator delete(block);
        return;
    }
    Lists& own = lists;
    Chunk* chunk = ChunkOf(block);
    // A block released on another thread than the one that made it stays
    // taken: its chunk is never used again, rather than counted from two
    // threads.
    if (chunk->owner != &own) return;
    if (--chunk->live != 0) return;
    if (chunk == own.current) {
        own.next = reinterpret_cast<char*>(chunk) + Header;
        return;
    }
    chunk->nextSpare = own.spare;
    own.spare = chunk;
}

}  // namespace ScenePool::Detail
