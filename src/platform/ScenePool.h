#pragma once

#include <cstddef>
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

// Blocks are aligned for any object of at most 8-byte alignment, as shapes,
// their strings and shared pointers are.
void* Allocate(std::size_t bytes);
// bytes as given to Allocate.
void Release(void* block, std::size_t bytes) noexcept;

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
