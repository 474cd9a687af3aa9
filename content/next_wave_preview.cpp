/*
 * Builds the line announcing the coming wave and keeps a label equal to it on each update, blank
 * while the attack flag is set.
 */
#include "content/next_wave_preview.hpp"

#include <algorithm>

#include "game/match/ingame_manager.hpp"
#include "game/match/wave_table.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

// Monster levels stop at 49: a draw of 50 or more is drawn again.
constexpr int top_monster_level = 49;

}  // namespace

std::string next_wave_text(const TextTable& texts, int level) {
    const MonsterLevelBounds b = monster_level_bounds(level);
    const int lo = std::clamp(b.lo, 1, top_monster_level);
    // hi_exclusive is one past the highest level, so bounds 8 and 11 read Lv8-10. The inner max
    // keeps hi from dropping below lo on an empty range, which then shows a single level.
    const int hi = std::clamp(std::max(b.lo, b.hi_exclusive - 1), 1, top_monster_level);
    std::string levels = "Lv" + std::to_string(lo);
    if (hi > lo) levels += "-" + std::to_string(hi);
    return texts.format("match.next", {std::to_string(wave_monster_count(level)), levels});
}

void NextWavePreview::update(float /*dt*/) {
    if (!ingame || !text) return;
    std::string want = ingame->attack ? std::string() : next_wave_text(services().texts(), ingame->Current_Level);
    if (text->text != want) text->text = std::move(want);
}

}  // namespace nr
