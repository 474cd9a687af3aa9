/*
 * Centres each row by its own count of buttons and uses one scale for the whole grid, so a
 * button's place needs no state from earlier calls. i must be below n.
 */
#include "content/kind_grid.hpp"

#include <algorithm>

namespace nr {

GridCell kind_grid_cell(std::size_t i, std::size_t n, Vec2 pitch, Vec2 area) {
    constexpr std::size_t least_per_row = 6;
    const std::size_t rows_fit = std::max<std::size_t>(1, static_cast<std::size_t>(area.y / pitch.y));
    // Fourteen buttons where two rows fit give (14 + 1) / 2 = 7 to a row; eight give 4, raised to
    // 6.
    const std::size_t per_row = std::max(least_per_row, (n + rows_fit - 1) / rows_fit);
    const std::size_t rows = std::max<std::size_t>(1, (n + per_row - 1) / per_row);
    const float scale = std::min({1.0f, area.x / (static_cast<float>(per_row) * pitch.x),
                                  area.y / (static_cast<float>(rows) * pitch.y)});
    const std::size_t row = i / per_row, col = i % per_row;
    const std::size_t in_row = std::min(per_row, n - row * per_row);
    const float x = (static_cast<float>(col) - static_cast<float>(in_row - 1) / 2.0f) * pitch.x * scale;
    const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * pitch.y * scale;
    return {{x, y}, scale};
}

}  // namespace nr
