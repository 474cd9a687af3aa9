#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Label;

/// Pages of the map selection when more maps come than one screen holds: shows one page of map
/// cards at a time; the arrows turn the pages. With one page it shows every card and stays out
/// of sight.
class MapPages : public ComponentOf<MapPages> {
public:
    /// Every map card in map-number order.
    std::vector<ObjectRef> cards;
    /// Cards one page shows (set by the screen).
    int per_page = 1;
    /// The frame behind the chosen card; hidden while the chosen card is on another page.
    ObjectRef highlight;
    /// "2 / 3" (none when there is only one page).
    Label* page_text = nullptr;

    /// Number of pages.
    int page_count() const;
    /// The page shown, 0-based.
    int page() const { return page_; }
    /// Shows page `p` (held within the pages).
    void show_page(int p);
    /// The arrows.
    void next_page() { show_page(page_ + 1); }
    void prev_page() { show_page(page_ - 1); }

    /// Notes that `card` was chosen (the highlight follows it across pages).
    void chosen(ObjectRef card) { highlight_card_ = card; }

    /// Shows the first page.
    void start() override;
    /// Each time the screen opens it shows the map it will play: the stored map's card framed,
    /// its label lit and the others dark, on its page.
    void on_enable() override;

private:
    int page_ = 0;
    ObjectRef highlight_card_;  // the card the highlight marks, if any
};

}  // namespace nr
