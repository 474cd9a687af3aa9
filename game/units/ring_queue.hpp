#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace nr {

/// First-in, first-out queue on a ring buffer. Unlike std::deque it never gives memory back or
/// takes more while its size stays within the capacity it reached, so pools that cycle items
/// through it allocate nothing in steady play. Grows by doubling when full.
template <class T>
class RingQueue {
public:
    /// Forward iterator from the front to the back.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        /// An iterator at position `i` counted from the front.
        const_iterator(const RingQueue* q, std::size_t i) : q_(q), i_(i) {}
        /// The item.
        const T& operator*() const { return (*q_)[i_]; }
        /// Member access of the item.
        const T* operator->() const { return &(*q_)[i_]; }
        /// Next item.
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        /// Next item (postfix).
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        /// Same queue and position.
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.q_ == b.q_ && a.i_ == b.i_;
        }

    private:
        const RingQueue* q_;
        std::size_t i_;
    };

    /// Number of items.
    std::size_t size() const { return count_; }
    /// True when there is no item.
    bool empty() const { return count_ == 0; }
    /// Items it holds without allocating.
    std::size_t capacity() const { return buf_.size(); }
    /// Makes room for `n` items at once.
    void reserve(std::size_t n) {
        if (n > buf_.size()) regrow(n);
    }
    /// The item put in longest ago. Only on a non-empty queue.
    T& front() { return buf_[head_]; }
    /// The item put in longest ago. Only on a non-empty queue.
    const T& front() const { return buf_[head_]; }
    /// The item put in last. Only on a non-empty queue.
    T& back() { return (*this)[count_ - 1]; }
    /// The item put in last. Only on a non-empty queue.
    const T& back() const { return (*this)[count_ - 1]; }
    /// Item `i` counted from the front.
    T& operator[](std::size_t i) { return buf_[(head_ + i) % buf_.size()]; }
    /// Item `i` counted from the front.
    const T& operator[](std::size_t i) const { return buf_[(head_ + i) % buf_.size()]; }
    /// Puts an item at the back.
    void push_back(T v) {
        if (count_ == buf_.size()) regrow(buf_.empty() ? 16 : buf_.size() * 2);
        buf_[(head_ + count_) % buf_.size()] = std::move(v);
        ++count_;
    }
    /// Removes the front item. Only on a non-empty queue.
    void pop_front() {
        buf_[head_] = T();
        head_ = (head_ + 1) % buf_.size();
        --count_;
    }
    /// Removes every item; the capacity stays.
    void clear() {
        for (std::size_t i = 0; i < count_; ++i) (*this)[i] = T();
        head_ = 0;
        count_ = 0;
    }
    /// From the front.
    const_iterator begin() const { return const_iterator(this, 0); }
    /// Past the back.
    const_iterator end() const { return const_iterator(this, count_); }

private:
    void regrow(std::size_t n) {
        std::vector<T> grown(n);
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
        buf_ = std::move(grown);
        head_ = 0;
    }

    std::vector<T> buf_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace nr
