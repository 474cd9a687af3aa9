#include "content/map_pages.hpp"

#include <algorithm>
#include <string>

#include "platform/label.hpp"
#include "platform/scene_object.hpp"

namespace nr {

int MapPages::page_count() const {
    const int n = static_cast<int>(cards.size());
    return per_page > 0 ? std::max(1, (n + per_page - 1) / per_page) : 1;
}

void MapPages::start() { show_page(page_); }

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
