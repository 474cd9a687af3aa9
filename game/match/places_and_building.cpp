// Places and building of Ingame_Manager: buying places, building towers on them, the information
// panel of a selected tower, selling, and rebuilding the stored towers of a restored match.
#include <charconv>
#include <string>

#include "game/data/balance.hpp"
#include "game/data/number_text.hpp"
#include "game/data/tower_panel_text.hpp"
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/sound_effects.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/data/kind_texts.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "game/match/range_ring.hpp"
#include "game/towers/tower_removal.hpp"
#include "platform/image.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

void set_text(Label* label, std::string text) { label->text = std::move(text); }

// The picture of a place or tower that may not be chosen (null then).
Image* image_of(ObjectRef r) {
    SceneObject* o = r.get();
    return o ? o->get_component<Image>() : nullptr;
}

// The tower's range as the ring shows it: its one circle trigger; beam towers have none.
const CircleTrigger* range_of(const SceneObject& tower) { return tower.get_component<CircleTrigger>(); }

}  // namespace

// Handles a press on a place and makes it the selection that Buy_Place and Install_Tower work on
// later. A place still showing Rock_Image or Cancel opens the purchase panel; other pictures open
// the building panel.
void Ingame_Manager::Click_Place() {
    SceneObject* place = selected_control().get();
    if (!place || place->child_count() > 0) return;  // a tower stands on it
    set_active(Tower_Information_UI, false);
    range_ring->hide();
    current_Place = place->ref();
    Image* img = place->get_component<Image>();
    Picture look = img ? img->picture : Picture{};
    // The picture itself tells whether the place is open for building; no setting is read here.
    // GameStart and Success_Buy_Place therefore have to put UnRock_Image on every opened place.
    if (look != Rock_Image && look != Cancel) {
        set_active(UnRock_UI, false);
        set_active(Tower_UI, true);
        return;
    }
    set_active(UnRock_UI, true);
    set_active(Tower_UI, false);
    const std::string& n = place->name();
    if (const int price = balance::place_price(n); price > 0) set_text(place_Price_Text, std::to_string(price));
    else if (n == "X") set_text(place_Price_Text, "X");
}

// Both refusals come before anything changes, so a refused press costs nothing. The price is
// looked up again from the place's name, not taken from the label that Click_Place filled.
void Ingame_Manager::Buy_Place() {
    SceneObject* place = current_Place.get();
    if (!place) return;
    const int price = balance::place_price(place->name());
    if (price <= 0) return refused(nullptr);  // not for sale
    if (Money < price) return refused(nullptr);
    Money -= price;
    Success_Buy_Place();
    Save_Money();
    play_sfx(services(), Sfx::Buy);
}

// Raises the count first because the stored places are numbered from 1: with two places bought,
// the third purchase stores its index under keys::place(3), and GameStart reads back 1 to
// UnRock_Count.
void Ingame_Manager::Success_Buy_Place() {
    Settings& s = settings();
    ++UnRock_Count;
    s.set_int(keys::unrock_count, UnRock_Count);
    s.set_int(keys::place(UnRock_Count), Find_Place());
    if (Image* img = image_of(current_Place)) img->picture = UnRock_Image;
    set_active(UnRock_UI, false);
    set_active(Tower_UI, true);
}

// Gives the index of current_Place among the current map's places. The result 0 stands both for
// the first place and for a selection that is not a place, so a caller that needs the difference
// must check the parent beforehand, as Install_Tower does.
int Ingame_Manager::Find_Place() {
    SceneObject* places = Current_Tower_Parents.get();
    SceneObject* selected = current_Place.get();
    if (!places || !selected) return 0;
    for (int i = 0; i < places->child_count(); ++i)
        if (places->child(i) == selected) return i;
    return 0;
}

void Ingame_Manager::Install_Tower() {
    SceneObject* place = current_Place.get();
    if (!place) {
        play_sfx(services(), Sfx::Refuse);
        Null_Place_Text->object().set_active(true);
        invoke("Null_Place_Text_Active", balance::notice_seconds, [this] { Null_Place_Text_Active(); });
        return;
    }
    // Only a place takes a tower: with a tower selected the press is ignored like a full place,
    // so a tower never gets another tower as a child (its children are its shots).
    if (place->parent() != Current_Tower_Parents.get()) return;
    SceneObject* pressed = selected_control().get();
    if (!pressed) return;
    for (const Tower_Information& entry : Tower_List) {
        // The child count is tested again for each record, so once a tower stands here the
        // remaining records are passed over and one press builds at most one tower.
        if (pressed->name() != entry.Name() || place->child_count() > 0) continue;
        if (Money < entry.Price()) {
            refused(pressed);
            continue;
        }
        Money -= entry.Price();
        SceneObject& tower = instantiate(*entry.Tower().get());
        tower.set_parent(place);
        tower.set_name(entry.Name());
        // Find_Place reads current_Place, so the index must be taken before Click_Tower below
        // turns the selection from the place to the new tower.
        const int p = Find_Place();
        // Place index and kind name form the key, and the index is also the value: a tower on
        // place 4 stores 4. Install_Towers reads the value to find the place again.
        settings().set_int(keys::tower(p, entry.Name()), p);
        Save_Money();
        play_sfx(services(), Sfx::Build);
        // Click_Tower looks up the kind by the selected control's name, which is still the pressed
        // button and equals the new tower's name.
        Click_Tower(place->child(0)->ref());
    }
}

// Buy_Place passes null because it has no button to point at, so an on_refused handler must accept
// null.
void Ingame_Manager::refused(const SceneObject* pressed) {
    play_sfx(services(), Sfx::Refuse);
    if (on_refused) on_refused(pressed);
}

void Ingame_Manager::Null_Place_Text_Active() { Null_Place_Text->object().set_active(false); }

// Fills the information panel from the record named like the selected control; the argument
// supplies the selection and the ring's centre.
void Ingame_Manager::Click_Tower(ObjectRef tower) {
    SceneObject* pressed = selected_control().get();
    bool matched = false;
    for (const Tower_Information& entry : Tower_List) {
        if (!pressed || pressed->name() != entry.Name()) continue;
        matched = true;
        image_of(Tower_Image)->color = image_of(entry.Tower())->color;
        const TowerKind kind = kind_named(entry.Name());
        // A name outside the kind table sells for 0. The figure is kept in Sell_Price, and
        // Sell_Tower pays exactly that.
        Sell_Price = kind == TowerKind::Count ? 0 : balance::sell_price(kind, entry.Price());
        show_number(Tower_Sell_Text, "", Sell_Price);
        show_text(Tower_Name_Text, kind_text_key(entry.Name(), "name"));
        show_tower_power_line(Tower_Power_Text, entry, settings(), Money);
        show_tower_speed_line(Tower_Speed_Text, entry);
        // From here current_Place holds a tower instead of a place, which is what Click_Sell_Btn
        // and Sell_Tower expect.
        current_Place = tower;
    }
    set_active(Tower_Information_UI, true);
    set_active(UnRock_UI, false);
    set_active(Tower_UI, false);

    SceneObject* t = tower.get();
    const CircleTrigger* range = t && matched ? range_of(*t) : nullptr;
    // Without a circle trigger the ring is hidden, so that the ring of a tower selected earlier
    // does not stay on the map.
    if (range) range_ring->show(*t, range->radius());
    else range_ring->hide();
}

void Ingame_Manager::Click_Sell_Btn() {
    set_active(Sell_Tower_UI, true);
    Image* tower = image_of(current_Place);
    if (tower) Sell_Tower_Image->color = tower->color;
}

// Looks for the place whose first child is the selection. If a place is selected instead of a
// tower, nothing matches and nothing is sold.
void Ingame_Manager::Sell_Tower() {
    SceneObject* places = Current_Tower_Parents.get();
    SceneObject* selected = current_Place.get();
    if (!places || !selected) return;
    for (int i = 0; i < places->child_count(); ++i) {
        SceneObject* place = places->child(i);
        if (place->child_count() == 0 || place->child(0) != selected) continue;
        // The key needs the tower's name, so the entry is cleared before Remove_Tower takes the
        // tower away.
        settings().set_int(keys::tower(i, selected->name()), keys::no_tower);
        Money = saturating_add(Money, Sell_Price);
        Remove_Tower(*selected);
        Save_Money();
        play_sfx(services(), Sfx::Sell);
        set_active(Tower_UI, true);
        set_active(Tower_Information_UI, false);
        range_ring->hide();
        // The emptied place becomes the selection, so the next building press can use it at once.
        current_Place = place->ref();
        set_active(Sell_Tower_UI, false);
        return;
    }
}

// GameStart calls this after removing the towers of the last restore. It charges no money and
// writes no settings. If two kinds are stored for one place, the one earlier in Tower_List wins.
void Ingame_Manager::Install_Towers() {
    SceneObject* places = Current_Tower_Parents.get();
    if (!places) return;
    const Settings& s = settings();
    const int place_count = places->child_count();
    for (int i = 0; i < place_count; ++i) {
        for (const Tower_Information& entry : Tower_List) {
            const std::string key = keys::tower(i, entry.Name());
            if (s.get_int(key, keys::no_tower) == keys::no_tower) continue;
            // A stored index that this map does not have (the map was changed without a new
            // game), or a place that already got a tower, builds nothing.
            SceneObject* place = places->child(s.get_int(key, 0));
            if (!place || place->child_count() > 0) continue;
            SceneObject& tower = instantiate(*entry.Tower().get());
            tower.set_parent(place);
            // Sell_Tower builds the stored key from this name, so it must match the record's name.
            tower.set_name(entry.Name());
        }
    }
}

}  // namespace nr
