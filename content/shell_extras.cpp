#include "content/shell_extras.hpp"

#include <string>

#include "content/need.hpp"
#include "content/speed_and_pause.hpp"
#include "content/ui_kit.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/hidden_1.hpp"
#include "game/shell/reward_ad.hpp"
#include "game/shell/sound_manager.hpp"
#include "game/shell/start_square.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

void add_music(Scene& scene) {
    SceneObject& player = make_root(scene, "Sound_Manager");
    player.add_component<AudioSource>();
    auto& sound = player.add_component<Sound_Manager>();
    sound.Background_Music = "Sound/bgm.wav";
    SceneObject& btn = need(scene, "Canvas/Menu/Sound_Btn");
    sound.Sound_Btn = btn.ref();
    sound.Sound_ON = player.services().resources().load_picture("Image/UI/Sound_ON");
    sound.Sound_OFF = player.services().resources().load_picture("Image/UI/Sound_OFF");
    Sound_Manager* s = &sound;
    button_of(btn).on_click([s] { s->Sound_ON_OFF(); });
}

// Children of the menu's background: drawn over it and under every button and title.
void add_drifters(Scene& scene) {
    SceneObject& sky = need(scene, "Canvas/Menu/Background");
    const Color soft{255, 255, 255, 190};
    for (int i = 0; i < 3; ++i)
        make_image(sky, "Cloud" + std::to_string(i), "Image/UI/Cloud", Size{200.0f, 120.0f}, Pos{}, soft)
            .add_component<Start_Square>();
    for (int i = 0; i < 2; ++i)
        make_image(sky, "Bat" + std::to_string(i), "Image/UI/Bat", Size{120.0f, 80.0f}, Pos{}).add_component<Hidden_1>();
}

void add_ads(Scene& scene, AdMode mode) {
    // The last child of the canvas, so the video covers every screen and dialog.
    SceneObject& holder = need(scene, "Canvas").create_child("Ads");
    set_draw_layer(holder, layer::top);
    auto& net = holder.add_component<SimulatedAdNetwork>();
    net.mode = mode;
    holder.services().set_ads(&net);

    // On an object of its own that is active from the start, so the first video loads at once.
    auto& ad = make_root(scene, "Reward_Ad").add_component<Reward_Ad>();
    // The ad network's published sample app and its test unit: this build never shows real ads.
    ad.appId = "ca-app-pub-3940256099942544~3347511713";
    ad.unitId = Reward_Ad::test_unit_id;
    ad.isTest = true;
    ad.game_manager = &need<Game_Manager>(scene, "Game_Manager");
    // The defeat dialog's watch button, wherever the match screen put the dialog.
    SceneObject& watch = need(need(ad.game_manager->Fail_Game_UI, "Game_Manager::Fail_Game_UI"), "Panel/Watch_Btn");
    Reward_Ad* a = &ad;
    button_of(watch).on_click([a] { a->OnBtnViewAdClicked(); });
}

}  // namespace

std::optional<AdMode> ad_mode_from_name(std::string_view name) {
    if (name == "ok") return AdMode::Ok;
    if (name == "fail") return AdMode::Fail;
    if (name == "slow") return AdMode::Slow;
    return std::nullopt;
}

void add_shell_extras(Scene& scene, AdMode ads_mode) {
    add_music(scene);
    add_drifters(scene);
    add_ads(scene, ads_mode);
}

}  // namespace nr
