#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/Object2D.h"

// A group of shapes and groups. Its position (X, Y) moves its local origin.
// Most groups hold one or two items (a drawn cell: its outline and its
// text), so that many are held in the group itself. A shape, once appended,
// may be shared by other groups and scenes: it is set up before it is
// appended, and a group gives its items out only to read.
class Group2D final : public Object2D {
public:
    Group2D() = default;
    // A copy holds the same items.
    Group2D(const Group2D& other);
    Group2D& operator=(const Group2D& other);
    ~Group2D() override;

    void Append(std::shared_ptr<const Object2D> item)
    {
        if (!item) return;
        if (count_ == capacity_) Grow(2 * static_cast<std::size_t>(capacity_));
        ::new (static_cast<void*>(items_ + count_)) Held(std::move(item));
        count_ += 1;
    }
    // Room for count items, for a group whose size is known before it fills.
    void Reserve(std::size_t count)
    {
        if (count > capacity_) Grow(count);
    }
    std::size_t Count() const { return count_; }
    // Throws std::out_of_range past the last item.
    const std::shared_ptr<const Object2D>& Item(std::size_t index) const;
    std::span<const std::shared_ptr<const Object2D>> Items() const { return {items_, count_}; }
    void Clear();

    void Dump(SceneWriter& out) const override;

private:
    using Held = std::shared_ptr<const Object2D>;
    static constexpr std::uint32_t InlineItems = 2;

    Held* Inline() { return reinterpret_cast<Held*>(inline_); }
    void Grow(std::size_t capacity);
    // Drops every item and any room beyond the inline one.
    void Release();

    Held* items_ = Inline();
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = InlineItems;
    alignas(Held) unsigned char inline_[InlineItems * sizeof(Held)];
};
