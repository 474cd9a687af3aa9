#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace nr {

class SceneObject;

/// The children of an object (or a scene's roots), in order: a vector whose front may lie past
/// the start of its storage. Taking an object out shifts the shorter side, so a pool that lends
/// out the front of a long list of parked objects (the monsters, parked before the shots) moves
/// none of the others.
class ChildList {
public:
    using value_type = SceneObject*;
    using const_iterator = SceneObject* const*;
    using iterator = const_iterator;
    using size_type = std::size_t;

    const_iterator begin() const { return items_.data() + front_; }
    const_iterator end() const { return items_.data() + items_.size(); }
    std::size_t size() const { return items_.size() - front_; }
    bool empty() const { return items_.size() == front_; }
    SceneObject* operator[](std::size_t i) const { return items_[front_ + i]; }
    SceneObject* front() const { return items_[front_]; }
    SceneObject* back() const { return items_.back(); }
    /// How many objects the list holds without allocating (room freed at the front is used again).
    std::size_t capacity() const { return items_.capacity(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void push_back(SceneObject* o) {
        // Full with room freed at the front: use that room rather than grow.
        if (front_ && items_.size() == items_.capacity()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
            front_ = 0;
        }
        items_.push_back(o);
    }
    void clear() {
        items_.clear();
        front_ = 0;
    }
    /// Takes out the object at `i`, the others keeping their order.
    void erase_at(std::size_t i) {
        const auto at = items_.begin() + static_cast<std::ptrdiff_t>(front_ + i);
        if (i < size() / 2) {
            std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(front_), at, at + 1);
            ++front_;
        } else {
            items_.erase(at);
        }
        if (empty()) clear();
    }

    friend bool operator==(const ChildList& a, const std::vector<SceneObject*>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<SceneObject*> items_;
    std::size_t front_ = 0;  // where the list starts in items_
};

}  // namespace nr
