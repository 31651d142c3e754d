#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Object2D.h"

// A group of shapes and groups. Its position (X, Y) moves its local origin.
class Group2D : public Object2D {
public:
    void Append(std::shared_ptr<Object2D> item);
    // Room for count items, for a group whose size is known before it fills.
    void Reserve(std::size_t count) { items_.reserve(count); }
    std::size_t Count() const { return items_.size(); }
    const std::shared_ptr<Object2D>& Item(std::size_t index) const { return items_.at(index); }
    const std::vector<std::shared_ptr<Object2D>>& Items() const { return items_; }
    void Clear() { items_.clear(); }

    void Dump(SceneWriter& out) const override;

private:
    std::vector<std::shared_ptr<Object2D>> items_;
};
