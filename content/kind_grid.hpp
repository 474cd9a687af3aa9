#pragma once
#include <cstddef>

#include "platform/vec.hpp"

namespace nr {

/// Where one button of a row layout sits, and how much its parts shrink to let the rows fit.
struct GridCell {
    /// Centre, relative to the grid's centre.
    Vec2 pos;
    /// Factor for the button's sizes, positions of its parts and font sizes (1 when all fit).
    float scale;
};

/// Button i of n laid out in centred rows, first row on top: `pitch` apart at full size, at least
/// six to a row, as many rows as `area` holds at full size; when more kinds than that come, the
/// rows grow longer and everything shrinks to keep inside `area`.
GridCell kind_grid_cell(std::size_t i, std::size_t n, Vec2 pitch, Vec2 area);

}  // namespace nr
