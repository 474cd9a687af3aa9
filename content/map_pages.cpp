/*
 * Splits the map cards into pages by switching cards on and off, and keeps the frame with the
 * chosen card. Opening the screen recolours the captions, moves the frame and turns to the stored
 * map's page; page changes all go through show_page, which also settles whether the frame is seen.
 */
#include "content/map_pages.hpp"

#include <algorithm>
#include <string>

#include "game/data/stored_reads.hpp"
#include "game/shell/select_map.hpp"
#include "platform/label.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"

namespace nr {

int MapPages::page_count() const {
    const int n = static_cast<int>(cards.size());
    // Rounds up: 10 cards at 9 a page give (10 + 8) / 9 = 2. No cards still give one page, so the
    // upper bound in show_page never drops below 0.
    return per_page > 0 ? std::max(1, (n + per_page - 1) / per_page) : 1;
}

void MapPages::start() { show_page(page_); }

void MapPages::on_enable() {
    if (cards.empty()) return;
    const int map = stored_map_number(services().settings(), static_cast<int>(cards.size()));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SceneObject* card = cards[i].get();
        SceneObject* caption = card ? card->child(0) : nullptr;
        if (Label* l = caption ? caption->get_component<Label>() : nullptr)
            l->color = static_cast<int>(i) == map ? Select_Map::chosen_color : Select_Map::other_color;
    }
    SceneObject* card = cards[static_cast<std::size_t>(map)].get();
    if (!card) return;
    // Must be set before show_page, which reads it to show or hide the frame.
    highlight_card_ = card->ref();
    if (SceneObject* h = highlight.get()) {
        // The card's position is relative to its parent, so the parent's offset is added.
        const Vec3 base = card->parent() ? card->parent()->local_position() : Vec3{};
        h->set_local_position(base + card->local_position());
    }
    show_page(per_page > 0 ? map / per_page : 0);
}

void MapPages::show_page(int p) {
    page_ = std::clamp(p, 0, page_count() - 1);
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (SceneObject* c = cards[i].get()) c->set_active(static_cast<int>(i) / per_page == page_);
    if (page_text) page_text->text = std::to_string(page_ + 1) + " / " + std::to_string(page_count());
    // The frame marks the chosen card only while that card is on the page shown.
    if (SceneObject* h = highlight.get()) {
        const SceneObject* card = highlight_card_.get();
        if (card && !card->active_self()) h->set_active(false);
        else if (card) h->set_active(true);
    }
}

}  // namespace nr
