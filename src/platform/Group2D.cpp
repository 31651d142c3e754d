#include "platform/Group2D.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/ScenePool.h"

Group2D::Group2D(const Group2D& other) : Object2D(other)
{
    Reserve(other.count_);
    for (const Held& item : other.Items()) Append(item);
}

Group2D& Group2D::operator=(const Group2D& other)
{
    if (this == &other) return *this;
    Object2D::operator=(other);
    // The items of other stay alive while they are copied, even where this
    // group held the last reference to other.
    Group2D kept(other);
    Clear();
    Reserve(kept.count_);
    for (const Held& item : kept.Items()) Append(item);
    return *this;
}

Group2D::~Group2D()
{
    Release();
}

const std::shared_ptr<const Object2D>& Group2D::Item(std::size_t index) const
{
    if (index >= count_) throw std::out_of_range("Group2D::Item");
    return items_[index];
}

void Group2D::Clear()
{
    for (std::uint32_t i = 0; i < count_; ++i) items_[i].~Held();
    count_ = 0;
}

void Group2D::Grow(std::size_t capacity)
{
    if (capacity > std::numeric_limits<std::uint32_t>::max() / 2) throw std::length_error("Group2D");
    auto* grown = static_cast<Held*>(ScenePool::Allocate(capacity * sizeof(Held)));
    for (std::uint32_t i = 0; i < count_; ++i) {
        ::new (static_cast<void*>(grown + i)) Held(std::move(items_[i]));
        items_[i].~Held();
    }
    if (items_ != Inline()) ScenePool::Release(items_, capacity_ * sizeof(Held));
    items_ = grown;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void Group2D::Release()
{
    // A dropped scene is mostly out of the cache: ask for the shapes a few
    // items ahead while releasing the ones at hand.
    constexpr std::uint32_t Ahead = 4;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (i + Ahead < count_) __builtin_prefetch(items_[i + Ahead].get());
        items_[i].~Held();
    }
    count_ = 0;
    if (items_ != Inline()) ScenePool::Release(items_, capacity_ * sizeof(Held));
    items_ = Inline();
    capacity_ = InlineItems;
}
