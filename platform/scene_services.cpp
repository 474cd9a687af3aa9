/*
 * Sets up the shared services and keeps the sound board on the current audio output.
 */
#include "platform/scene_services.hpp"

#include "platform/audio.hpp"
#include "platform/physics_world.hpp"

namespace nr {

SceneServices::SceneServices(Settings& settings, std::uint32_t seed)
    : settings_(&settings),
      random_(seed),
      physics_(std::make_unique<PhysicsWorld>()),
      silent_audio_(std::make_unique<SilentAudio>()),
      audio_(silent_audio_.get()) {
    sounds_.set_output(audio_);
}

// Defined here because unique_ptr needs the complete PhysicsWorld to delete it.
SceneServices::~SceneServices() = default;

void SceneServices::set_audio(AudioOutput* audio) {
    // Null goes back to the owned silent output, so audio() can still dereference.
    audio_ = audio ? audio : silent_audio_.get();
    sounds_.set_output(audio_);
}

}  // namespace nr
