#include "content/autoplay_bot.hpp"

#include <algorithm>
#include <ostream>
#include <string>

#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "game/units/monster.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/slider.hpp"

namespace nr {

namespace {

// Game time without a send, a removal or a wave end after which the run counts as stuck.
constexpr double stall_seconds = 300.0;

bool active(ObjectRef r) {
    SceneObject* o = r.get();
    return o && o->active_in_hierarchy();
}

}  // namespace

AutoplayBot::AutoplayBot(Scene& scene, int map, int waves, std::ostream& out)
    : scene_(scene), map_(map), waves_(waves), out_(out) {}

SceneObject* AutoplayBot::find_one(const char* path) const {
    auto found = scene_.find_all_by_suffix(path);
    return found.size() == 1 ? found.front() : nullptr;
}

bool AutoplayBot::press(const char* path) {
    SceneObject* o = find_one(path);
    return o && scene_.press(*o);
}

void AutoplayBot::start_game() {
    press("New_Game_Btn");
    if (SceneObject* w = find_one("Warning"); w && w->active_in_hierarchy()) press("OK_Btn");
    std::string map_button = "Map" + std::to_string(map_);
    if (!press(map_button.c_str())) {
        // A map not yet opened by unlocks: store the choice the button would have stored.
        out_ << "map " << map_ << " is locked; playing it anyway" << std::endl;
        scene_.settings().set_int(keys::gamelevel, map_);
    }
    press("Game_Start_Btn");
    started_ = true;
    last_progress_ = scene_.time();
}

// Compares the monsters on the road with the last frame: new ones were sent, gone ones were killed
// (their health bar is empty) or leaked at the road's end (it is not).
void AutoplayBot::watch_road(Ingame_Manager& im) {
    const std::vector<ObjectRef>& now = im.Monster_List;
    for (ObjectRef r : on_road_) {
        if (std::find(now.begin(), now.end(), r) != now.end()) continue;
        SceneObject* o = r.get();
        const Monster* m = o ? o->get_component<Monster>() : nullptr;
        bool killed = m && m->HP && m->HP->value() <= 0.0f;
        ++(killed ? wave_.killed : wave_.leaked);
        ++(killed ? total_.killed : total_.leaked);
        last_progress_ = scene_.time();
    }
    if (im.Current_Level != level_) finish_wave(im);
    for (ObjectRef r : now) {
        if (std::find(on_road_.begin(), on_road_.end(), r) != on_road_.end()) continue;
        ++wave_.sent;
        ++total_.sent;
        last_progress_ = scene_.time();
    }
    on_road_ = now;
}

void AutoplayBot::finish_wave(Ingame_Manager& im) {
    out_ << "wave " << level_ << " sent " << wave_.sent << " killed " << wave_.killed << " leaked " << wave_.leaked
         << " life " << im.Life << " money " << im.Money << std::endl;
    wave_ = {};
    level_ = im.Current_Level;
    ++waves_done_;
    last_progress_ = scene_.time();
    if (waves_done_ >= waves_) {
        summary(im, "waves done");
        return;
    }
    spend_money();
}

void AutoplayBot::on_defeat(Ingame_Manager& im, Game_Manager& gm) {
    ++defeats_;
    out_ << "defeat wave " << im.Current_Level << " sent " << wave_.sent << " killed " << wave_.killed << " leaked "
         << wave_.leaked << " life " << im.Life << " money " << im.Money << std::endl;
    wave_ = {};
    if (defeats_ == 1) {
        out_ << "retry at level " << im.Current_Level << std::endl;
        gm.Click_Buy_Restart();
    } else {
        out_ << "giving up" << std::endl;
        gm.Click_No_Restart();
        gave_up_ = true;
        summary(im, "defeated");
    }
    // The restart put the road's monsters back in the pool: not kills, not leaks.
    on_road_ = im.Monster_List;
    level_ = im.Current_Level;
    last_progress_ = scene_.time();
}

void AutoplayBot::summary(Ingame_Manager& im, const char* result) {
    out_ << "summary waves " << waves_done_ << " level " << im.Current_Level << " sent " << total_.sent << " killed "
         << total_.killed << " leaked " << total_.leaked << " life " << im.Life << " money " << im.Money
         << " defeats " << defeats_ << " result " << result << std::endl;
    done_ = true;
}

void AutoplayBot::before_frame() {
    if (done_) return;
    // Before the first frame the screens are not laid out yet.
    if (scene_.frame() == 0) return;
    Ingame_Manager* im = Ingame_Manager::Instance();
    Game_Manager* gm = Game_Manager::Instance();
    if (!im || !gm) return;
    if (!started_) {
        start_game();
        level_ = im->Current_Level;
        on_road_ = im->Monster_List;
        return;
    }
    watch_road(*im);
    if (done_) return;
    if (active(gm->Fail_Game_UI)) {
        on_defeat(*im, *gm);
        return;
    }
    if (!im->attack && active(im->Start_Btn)) {
        if (!im->auto_) press("Auto_Btn");
        spend_money();
        press("Start_Btn");
        last_progress_ = scene_.time();
    }
    if (scene_.time() - last_progress_ > stall_seconds) summary(*im, "stalled");
}

std::unique_ptr<AutoplayBot> make_autoplay_bot(Scene& scene, int map, int waves, std::ostream& out) {
    return std::make_unique<AutoplayBot>(scene, map, waves, out);
}

}  // namespace nr
