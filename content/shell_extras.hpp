#pragma once
#include <optional>
#include <string_view>

#include "platform/simulated_ad_network.hpp"

namespace nr {

class Scene;

/// The ad mode named on the command line ("ok", "fail", "slow"); none for any other text.
std::optional<AdMode> ad_mode_from_name(std::string_view name);

/// Adds the shell's extras to a scene made by build_main_scene (which registers the sound effects
/// and the click of every button itself): the music and its switch on
/// Sound_Btn, drifting clouds and bats behind the main menu, the simulated ad network over
/// everything (set as the scene's ad service, answering loads as `ads_mode` says) and the
/// rewarded-video retry on the defeat dialog's Watch_Btn. Call once, right after
/// build_main_scene and before the first frame. Throws WiringError when an object it
/// needs is missing.
void add_shell_extras(Scene& scene, AdMode ads_mode = AdMode::Ok);

}  // namespace nr
