/*
 * Starts short effects by number on a fixed set of voices. The mute and restart rules and the
 * start counts apply even with no output set; the output loads, plays and stops the clips and
 * tells which voices are still busy.
 */
#include "platform/sound_board.hpp"

#include "platform/audio.hpp"

namespace nr {

SoundBoard::Id SoundBoard::add(std::string name, std::string clip) {
    if (Id known = find(name); known >= 0) return known;
    Effect e;
    e.name = std::move(name);
    e.clip = std::move(clip);
    if (output_) e.handle = output_->load_effect(e.clip);
    effects_.push_back(std::move(e));
    return size() - 1;
}

SoundBoard::Id SoundBoard::find(std::string_view name) const {
    for (int i = 0; i < size(); ++i)
        if (effects_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

const std::string& SoundBoard::name(Id id) const {
    static const std::string none;
    return id >= 0 && id < size() ? effects_[static_cast<std::size_t>(id)].name : none;
}

std::uint64_t SoundBoard::starts(Id id) const {
    return id >= 0 && id < size() ? effects_[static_cast<std::size_t>(id)].starts : 0;
}

int SoundBoard::pick_voice() const {
    // A voice whose sound has ended, else the one that started first.
    int oldest = 0;
    for (int v = 0; v < voice_count; ++v) {
        // With no output nothing counts as busy, so voice 0 is taken each time.
        if (voices_[v].effect < 0 || !output_ || !output_->effect_voice_busy(v)) return v;
        if (voices_[v].started < voices_[oldest].started) oldest = v;
    }
    return oldest;
}

bool SoundBoard::play(Id id, double now) {
    if (muted_ || id < 0 || id >= size()) return false;
    Effect& e = effects_[static_cast<std::size_t>(id)];
    // A refused call leaves last_start alone: asked at 0, 0.03 and 0.06 s, the second is refused
    // and the third starts.
    if (now - e.last_start < min_restart_seconds) return false;
    e.last_start = now;
    ++e.starts;
    const int v = pick_voice();
    voices_[v] = {id, now};
    if (output_ && e.handle >= 0) output_->play_effect(e.handle, v);
    if (listener_) listener_(listener_context_, id);
    return true;
}

void SoundBoard::set_muted(bool muted) {
    muted_ = muted;
    if (muted && output_) output_->stop_effects();
}

void SoundBoard::set_output(AudioOutput* output) {
    output_ = output;
    // Handles come from one output, so a new one has to load every clip again; -1 keeps play()
    // from using an old handle.
    for (Effect& e : effects_) e.handle = output_ ? output_->load_effect(e.clip) : -1;
}

}  // namespace nr
