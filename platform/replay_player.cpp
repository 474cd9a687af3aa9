/*
 * Feeds the recorded inputs to a live scene and compares the game with the recording as it goes.
 * begin_frame() applies the events of the current frame and checks speed and pause, end_frame()
 * checks hashes and moves on to the next frame, and finish() deals with what follows the last one.
 * The positions in the events and runs only move forward, so the calls must keep that order.
 */
#include "platform/replay_player.hpp"

#include "platform/object_path.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/state_hash.hpp"

namespace nr {

namespace {

[[noreturn]] void diverged(int line, const std::string& what) {
    throw ReplayError(line, what + ": this game went another way than the recorded one");
}

}  // namespace

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {}

// Stops at a hash event, which must stay unread until end_frame() can compare it with the state
// after the frame.
void ReplayPlayer::apply_inputs(Scene& scene, std::string& keys) {
    using Kind = ReplayEvent::Kind;
    keys.clear();
    Input& input = scene.input();
    input.presses.clear();
    input.edges.clear();
    input.back_pressed = false;
    for (; event_ < replay_.events.size() && replay_.events[event_].frame == frame_ &&
           replay_.events[event_].kind != Kind::Hash;
         ++event_) {
        const ReplayEvent& e = replay_.events[event_];
        switch (e.kind) {
        case Kind::Tap: {
            // Looked up in the scene as the taps before it left it, so the order of taps counts.
            SceneObject* o = resolve_exact_path(scene, e.path);
            if (!o) diverged(e.line, "no object at \"" + e.path + "\"");
            if (!scene.press(*o)) diverged(e.line, "\"" + e.path + "\" cannot be pressed");
            break;
        }
        // The pointer is where its last edge or pointer line left it, as in the window it was
        // where its last button event or motion left it: a held button's look, and what the game
        // shows for it, depend on that.
        case Kind::Press:
            input.edges.push_back({true, e.point});
            pointer_ = e.point;
            break;
        case Kind::Release:
            input.edges.push_back({false, e.point});
            pointer_ = e.point;
            break;
        case Kind::Pointer: pointer_ = e.point; break;
        case Kind::Click: input.presses.push_back(e.point); break;
        case Kind::Back: input.back_pressed = true; break;
        case Kind::Keyboard: input.keyboard_used = true; break;
        case Kind::Key: keys += e.key; break;
        case Kind::Speed:
            // Only the expected value is stored; the runner is not changed. begin_frame() compares
            // the two, and the line number is kept for errors in later frames too.
            speed_ = e.number;
            speed_line_ = e.line;
            break;
        case Kind::Pause:
            paused_ = e.number != 0;
            pause_line_ = e.line;
            break;
        case Kind::Hash: break;
        }
    }
    // Set every frame: in a window the mouse over it must not move the replay's pointer.
    input.pointer = pointer_;
}

float ReplayPlayer::begin_frame(Scene& scene, const Runner& runner, std::string& keys) {
    if (done()) throw ReplayError(replay_.end_line, "the replay has no frame left to play");
    apply_inputs(scene, keys);
    while (run_ < replay_.runs.size() && replay_.runs[run_].first + replay_.runs[run_].count <= frame_) ++run_;
    // Runs have no gaps and done() was false, so this run contains frame_. With runs of frames 0
    // to 2 and 3 to 5, frame 3 skips the first because 0 + 3 <= 3.
    const ReplayRun& run = replay_.runs[run_];
    if (runner.speed() != speed_)
        diverged(speed_line_ ? speed_line_ : run.line, "at frame " + std::to_string(frame_) + " the game runs at x" + std::to_string(runner.speed()) +
                           ", the recording at x" + std::to_string(speed_));
    if (runner.paused() != paused_)
        diverged(pause_line_ ? pause_line_ : run.line, "at frame " + std::to_string(frame_) + " the game is " + (runner.paused() ? "paused" : "running") +
                           ", the recording " + (paused_ ? "paused" : "running"));
    return run.dt;
}

void ReplayPlayer::end_frame(const Scene& scene) {
    for (; event_ < replay_.events.size() && replay_.events[event_].frame == frame_ &&
           replay_.events[event_].kind == ReplayEvent::Kind::Hash;
         ++event_) {
        const ReplayEvent& e = replay_.events[event_];
        if (state_hash(scene) != e.hash) diverged(e.line, "the state after frame " + std::to_string(frame_) + " differs");
    }
    // Moves on only after the hashes, since their events carry the number of the frame that just
    // ran.
    ++frame_;
}

void ReplayPlayer::finish(Scene& scene) {
    std::string keys;
    // frame_ now equals the frame count, the number given to taps made after the last frame.
    // Letter keys are collected but not used.
    apply_inputs(scene, keys);
    // A file without an end line has no final hash to compare.
    if (replay_.complete && state_hash(scene) != replay_.final_hash)
        diverged(replay_.end_line, "the state at the end differs");
}

}  // namespace nr
