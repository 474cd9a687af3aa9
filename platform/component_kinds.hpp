#pragma once
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.hpp"

namespace nr {

/// Tells which of the component types `Kinds...` a component is (as dynamic_cast does: a derived
/// type counts as each of its bases), asking dynamic_cast once per dynamic type met and
/// remembering the answer. For walks that look at every component of a scene for a few types:
/// the thousand pooled copies share a handful of types, so most answers are a look-up by the
/// type's identity instead of one dynamic_cast per type and component.
template <class... Kinds>
class ComponentKinds {
    static_assert(sizeof...(Kinds) >= 1 && sizeof...(Kinds) <= 32, "one bit a kind in a 32-bit mask");

public:
    using Mask = std::uint32_t;
    static constexpr std::size_t count = sizeof...(Kinds);
    /// The I-th kind.
    template <std::size_t I>
    using Kind = std::tuple_element_t<I, std::tuple<Kinds...>>;
    /// The bit of the I-th kind in a mask.
    template <std::size_t I>
    static constexpr Mask bit = Mask{1} << I;

    /// Bit I is set when `c` is a Kind<I>.
    Mask of(const Component& c) {
        const std::type_info* type = &typeid(c);
        // Copies of one template come one after another: the last answer first.
        if (last_ < seen_.size() && seen_[last_].type == type) return seen_[last_].kinds;
        for (std::size_t i = 0; i < seen_.size(); ++i)
            if (seen_[i].type == type) {
                last_ = i;
                return seen_[i].kinds;
            }
        // A type met for the first time. (Two type_info objects for one type would only give it
        // two entries with the same answer.)
        const Mask kinds = cast_all(c, std::index_sequence_for<Kinds...>{});
        last_ = seen_.size();
        seen_.push_back({type, kinds});
        return kinds;
    }

private:
    template <std::size_t... I>
    static Mask cast_all(const Component& c, std::index_sequence<I...>) {
        return ((dynamic_cast<const Kind<I>*>(&c) ? bit<I> : Mask{0}) | ...);
    }

    struct Seen {
        const std::type_info* type;
        Mask kinds;
    };
    std::vector<Seen> seen_;
    std::size_t last_ = 0;
};

}  // namespace nr
