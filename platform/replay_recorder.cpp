/*
 * Writes the game of a scene as replay text while it is played. The constructor writes the header
 * and starts collecting direct presses, before_frame() writes the inputs and gathers time steps,
 * after_frame() adds a hash now and then, and finish() closes the file. Time steps wait in
 * pending_ so that equal ones can share an entry, and they must be written before any other
 * record, because the reader ties each record to the frames listed before it.
 */
#include "platform/replay_recorder.hpp"

#include <bit>

#include "platform/input.hpp"
#include "platform/object_path.hpp"
#include "platform/replay_file.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/state_hash.hpp"
#include "platform/bit_copy.hpp"

namespace nr {

namespace {

// Time steps a frames line holds before a new line starts (windowed play has a new one each frame).
constexpr std::size_t kStepsPerLine = 20;

std::string point(Vec2 p) { return replay_float(p.x) + " " + replay_float(p.y); }

}  // namespace

ReplayRecorder::ReplayRecorder(std::ostream& out, Scene& scene, std::uint32_t seed,
                               const std::vector<std::pair<std::string, std::string>>& flags)
    : out_(out), scene_(scene) {
    line("nineroads-replay " + std::to_string(Replay::version));
    for (const auto& [name, value] : flags) line("flag " + name + " " + replay_quote(value));
    line("seed " + std::to_string(seed));
    for (const StoredValue& v : scene.settings().entries()) {
        if (const int* i = std::get_if<int>(&v.value))
            line("store int " + replay_quote(v.key) + " " + std::to_string(*i));
        else
            line("store float " + replay_quote(v.key) + " " + replay_float(std::get<float>(v.value)));
    }
    out_.flush();
    // The path is kept as text, so the object need not exist any more when the tap is written. The
    // callback holds `this`, which is why the destructor has to remove it.
    scene.set_direct_press_listener([this](const SceneObject& o) { taps_.push_back(exact_path(o)); });
}

// Does not finish the file: without a call of finish(), the waiting frames and the end line are
// not written.
ReplayRecorder::~ReplayRecorder() { scene_.set_direct_press_listener({}); }

void ReplayRecorder::line(const std::string& text) {
    // After a failed write nothing more is added, so the file has no gap in the middle followed by
    // later records.
    if (!out_.good()) return;
    out_ << text << '\n';
}

// With first frame 10 and the pairs (0.5, 3) and (0.25, 1), this writes "frames 10 0.5*3 0.25".
void ReplayRecorder::flush_frames() {
    if (pending_.empty()) return;
    std::string text = "frames " + std::to_string(pending_first_);
    for (auto [dt, count] : pending_) {
        text += ' ' + replay_float(dt);
        if (count > 1) text += '*' + std::to_string(count);
    }
    line(text);
    pending_.clear();
}

void ReplayRecorder::before_frame(const Input& input, std::string_view keys, const Runner& runner, float dt) {
    const std::string f = std::to_string(frame_);
    // Done before the comparison below, so that a pointer line is written only if the pointer is
    // not where the last edge put it.
    for (const PointerEdge& e : input.edges) {
        pointer_down_ = e.down;
        pointer_ = e.at;
    }
    // Only a held pointer's place changes the game (a held button and what it shows); a mouse
    // wandering with no button down would only fill the file.
    const bool pointer_moved = pointer_down_ && (bit_copy<std::uint32_t>(input.pointer.x) != bit_copy<std::uint32_t>(pointer_.x) ||
                                                 bit_copy<std::uint32_t>(input.pointer.y) != bit_copy<std::uint32_t>(pointer_.y));
    const bool has_inputs = pointer_moved || !taps_.empty() || !input.presses.empty() || !input.edges.empty() ||
                            input.back_pressed || (input.keyboard_used && !keyboard_used_) || !keys.empty() ||
                            runner.speed() != speed_ ||
                            runner.paused() != paused_;
    if (has_inputs) {
        // If frames 10 to 14 are waiting and a press comes at 15, the reader accepts the press
        // only after those five are listed.
        flush_frames();
        for (const std::string& t : taps_) line("tap " + f + " " + replay_quote(t));
        taps_.clear();
        for (const PointerEdge& e : input.edges) line((e.down ? "press " : "release ") + f + " " + point(e.at));
        if (pointer_moved) {
            pointer_ = input.pointer;
            line("pointer " + f + " " + point(pointer_));
        }
        for (Vec2 p : input.presses) line("click " + f + " " + point(p));
        if (input.back_pressed) line("back " + f);
        // Any key at all, not only the recorded letters, changes what the hints say.
        if (input.keyboard_used && !keyboard_used_) {
            keyboard_used_ = true;
            line("keyboard " + f);
        }
        for (char k : keys) line("key " + f + " " + std::string(1, k));
        // Assigns while writing, so only changes are recorded. The starting values, speed 1 and
        // not paused, are the same as in ReplayPlayer.
        if (runner.speed() != speed_) line("speed " + f + " " + std::to_string(speed_ = runner.speed()));
        if (runner.paused() != paused_) line("pause " + f + " " + ((paused_ = runner.paused()) ? "on" : "off"));
    }
    if (pending_.empty()) pending_first_ = frame_;
    // Comparing bits keeps 0.0 and -0.0 apart, which == would treat as equal.
    if (!pending_.empty() && bit_copy<std::uint32_t>(pending_.back().first) == bit_copy<std::uint32_t>(dt))
        ++pending_.back().second;
    else if (pending_.size() < kStepsPerLine)
        pending_.emplace_back(dt, 1);
    else {
        // The line is full and this step differs from the last one, so it opens a new line that
        // starts at the current frame.
        flush_frames();
        pending_first_ = frame_;
        pending_.emplace_back(dt, 1);
    }
    ++frame_;
}

void ReplayRecorder::after_frame() {
    // before_frame() has already counted the frame: after the 60th, frame_ is 60 and the hash line
    // names frame 59.
    if (frame_ % hash_every != 0) return;
    flush_frames();
    line("hash " + std::to_string(frame_ - 1) + " " + replay_hash(state_hash(scene_)));
    out_.flush();
}

void ReplayRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    // The order matters: the taps name frame_, one past the last frame, and the end line must come
    // after every other record.
    flush_frames();
    // Presses after the last frame (a script's last steps) still changed the game.
    for (const std::string& t : taps_) line("tap " + std::to_string(frame_) + " " + replay_quote(t));
    taps_.clear();
    line("end " + std::to_string(frame_) + " " + replay_hash(state_hash(scene_)));
    out_.flush();
}

}  // namespace nr
