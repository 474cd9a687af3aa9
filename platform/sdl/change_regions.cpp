/*
 * Compares two draw lists by object key and turns the differences into rects to repaint. The small
 * rect helpers treat right and bottom edges as exclusive, and changed_regions builds on them to
 * merge its result until the rects are disjoint.
 */
#include "platform/sdl/change_regions.hpp"

#include <algorithm>
#include <unordered_map>

namespace nr {

bool overlaps(const PixelRect& a, const PixelRect& b) {
    if (a.empty() || b.empty()) return false;
    // Strict comparisons: spans that just touch, such as 0..10 and 10..20, share no pixel and stay
    // separate.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect united(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersected(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> changed_regions(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after) {
    std::unordered_map<std::uint64_t, const DrawItem*> old;
    old.reserve(before.size());
    // The map points into `before`, so that list must stay untouched here. Of items with equal
    // keys the first is kept.
    for (const DrawItem& d : before) old.emplace(d.key, &d);

    std::vector<PixelRect> dirty;
    for (const DrawItem& d : after) {
        auto it = old.find(d.key);
        if (it == old.end()) {
            dirty.push_back(d.bounds);
            continue;
        }
        const DrawItem& was = *it->second;
        if (was.look != d.look || !(was.bounds == d.bounds)) {
            dirty.push_back(was.bounds);
            dirty.push_back(d.bounds);
        }
        // Matched items leave the map, so what remains after the loop are the objects that went
        // away.
        old.erase(it);
    }
    for (const auto& [key, d] : old) dirty.push_back(d->bounds);

    // Merge until no two rects overlap: a pixel is then drawn once, whatever covers it. A rect
    // that grew may reach one before it, hence the passes until nothing changes.
    std::erase_if(dirty, [](const PixelRect& r) { return r.empty(); });
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < dirty.size(); ++i)
            for (std::size_t j = i + 1; j < dirty.size();) {
                if (overlaps(dirty[i], dirty[j])) {
                    // The union may take in pixels neither rect had: {0,0,10,10} and {5,5,10,10}
                    // become {0,0,15,15}, 225 pixels instead of 175.
                    dirty[i] = united(dirty[i], dirty[j]);
                    // The order of the rects carries no meaning, so the last one fills the gap and
                    // nothing has to shift.
                    dirty[j] = dirty.back();
                    dirty.pop_back();
                    changed = true;
                    j = i + 1;  // the grown rect may now reach one already passed
                } else {
                    ++j;
                }
            }
    }
    return dirty;
}

}  // namespace nr
