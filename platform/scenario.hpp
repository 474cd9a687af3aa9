#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vec.hpp"

namespace nr {

class Scene;
class Runner;
class SceneObject;

/// A script line that cannot be read; what() is "line N: reason".
class ScenarioError : public std::runtime_error {
public:
    /// An error at 1-based `line`.
    ScenarioError(int line, const std::string& reason);
    /// The 1-based line of the script.
    int line() const { return line_; }

private:
    int line_;
};

/// One step of a scenario script, already checked.
///
/// Script lines (blank lines and lines starting with '#' are skipped):
///   press PATH                   presses the button at PATH
///   frames N                     runs N frames
///   seconds S                    runs frames until S seconds of game time passed (rounded up)
///   back                         the back key goes down in the next frame
///   expect-key KEY VALUE         stored setting; VALUE is the last token, KEY all before it;
///                                an int VALUE compares get_int, a float one (with '.', 'e',
///                                "nan" or "inf") get_float within 1e-4
///   expect-text PATH TEXT        the Label at PATH (or its first Label below) shows TEXT: the
///                                rest of the line after PATH and one space, spaces kept;
///                                "\n" is a line break and "\\" a backslash
///   expect-active PATH true|false  active in hierarchy
///   expect-sound NAME            the sound effect NAME started during the last step that ran
///                                frames or pressed (press, frames, seconds, back); no audio
///                                device is needed
///   screenshot FILE              writes a PNG
///   print-position PATH          prints "position PATH X Y": the window point of the object's
///                                centre (where a click lands on it)
///   expect-fit                   every label on screen fits its rect (no word cut across lines,
///                                no more lines than the rect holds) and every button on screen
///                                is at least 110 x 110 canvas units
///   expect-translated            while another language than the text table's first is shown,
///                                no label on screen still shows the first one's text (numbers
///                                and symbols aside)
/// PATH is object names joined by '/' ("#N" is child N), matched against the end of full paths.
/// For press, print-position and expect-active PATH is the whole rest of the line (names may hold spaces); for
/// expect-text it is the first word, or a double-quoted string ("Tower_UI/Wood Tower"), which
/// press, expect-active and expect-key accept too.
/// Most frames one `frames` or `seconds` step may run: far past any real script, and far from
/// the end of the frame counter.
inline constexpr std::int64_t kMaxFrames = std::int64_t{1} << 53;

struct ScenarioStep {
    /// 1-based line in the script.
    int line = 0;
    /// "press", "frames", "seconds", "back", "expect-key", "expect-text", "expect-active",
    /// "expect-sound", "screenshot", "print-position", "expect-fit", "expect-translated".
    std::string verb;
    /// The object path (press, expect-text, expect-active).
    std::string path;
    /// The expected text of expect-text, escapes resolved; the effect name of expect-sound.
    std::string text;
    /// The settings key of expect-key.
    std::string key;
    /// The expected value of expect-key: int compares get_int, double compares get_float.
    std::variant<int, double> value;
    /// The file of screenshot, as written.
    std::string file;
    /// The count of frames.
    std::int64_t frames = 0;
    /// The duration of seconds.
    double seconds = 0.0;
    /// The expected state of expect-active.
    bool active = false;
    /// The line as written, without the blanks around it (echoed before the step runs).
    std::string source;
};

/// Reads a whole script; throws ScenarioError at the first line that is not a valid step.
std::vector<ScenarioStep> parse_scenario(std::string_view text);

/// Runs scenario steps against a scene and its frame loop, echoing each step.
class ScenarioRunner {
public:
    /// Writes a PNG of the current scene to the file; false when it could not.
    using ScreenshotFn = std::function<bool(const std::filesystem::path&)>;
    /// Called before each frame; returning false interrupts the run (exit 1).
    using BeforeFrameFn = std::function<bool()>;
    /// Called after each frame (the windowed app presents the picture here).
    using AfterFrameFn = std::function<void()>;
    /// Maps a canvas point to the window point a click must go to.
    using WindowPointFn = std::function<Vec2(Vec2 canvas)>;
    /// The labels on screen whose text does not fit their rect, one description each.
    using OverflowFn = std::function<std::vector<std::string>()>;

    /// A runner that advances `runner` (which drives `scene`) by `frame_time` seconds a frame.
    /// Without `screenshot`, screenshot steps fail.
    ScenarioRunner(Scene& scene, Runner& runner, float frame_time = 1.0f / 60.0f, ScreenshotFn screenshot = {});

    /// Sets the hook called before each frame (the app pumps events, audio and ads there).
    void set_before_frame(BeforeFrameFn fn) { before_frame_ = std::move(fn); }
    /// Replaces how a frame runs (default: the runner's frame()); the app records replays there.
    void set_run_frame(std::function<void(float dt)> fn) { run_frame_ = std::move(fn); }
    /// Sets the hook called after each frame.
    void set_after_frame(AfterFrameFn fn) { after_frame_ = std::move(fn); }
    /// Sets how print-position maps canvas points (without it, the step fails).
    void set_window_point(WindowPointFn fn) { window_point_ = std::move(fn); }
    /// Sets how expect-fit measures text (without it, only button sizes are checked).
    void set_overflow_check(OverflowFn fn) { overflow_ = std::move(fn); }

    /// Smallest button side, in canvas units, that expect-fit accepts: a comfortable touch.
    static constexpr float min_touch_size = 110.0f;

    /// Runs the steps, echoing "> step" to `out` before each. Returns 0 when every step passed
    /// or the game quit during the script, 1 at the first failed step (the reason goes to `err`).
    /// When the scene has not run a frame yet, one frame runs first, so every component has
    /// started before the first step, as a player sees the first frame before pressing.
    int run(const std::vector<ScenarioStep>& steps, std::ostream& out, std::ostream& err);
    /// Same, with failures written to `out` too.
    int run(const std::vector<ScenarioStep>& steps, std::ostream& out);

    /// Frames run by this runner so far.
    std::int64_t frames_run() const { return frames_run_; }

private:
    // Frames that `seconds` of game time take at this runner's frame time; none past kMaxFrames.
    std::optional<std::int64_t> frames_for(double seconds) const;
    // Outcome of one step: empty when it passed, else what differed.
    struct Outcome {
        bool ok = true;
        std::string reason;
    };
    Outcome run_step(const ScenarioStep& step);
    bool run_frames(std::int64_t n);
    Outcome find_one(std::string_view path, SceneObject*& found) const;
    Outcome press(const ScenarioStep& step);
    Outcome expect_key(const ScenarioStep& step) const;
    Outcome expect_text(const ScenarioStep& step) const;
    Outcome expect_active(const ScenarioStep& step) const;
    Outcome expect_sound(const ScenarioStep& step) const;
    Outcome screenshot(const ScenarioStep& step) const;
    Outcome print_position(const ScenarioStep& step, std::ostream& out) const;
    Outcome expect_fit() const;
    Outcome expect_translated() const;

    Scene& scene_;
    Runner& runner_;
    float frame_time_;
    ScreenshotFn screenshot_;
    BeforeFrameFn before_frame_;
    AfterFrameFn after_frame_;
    std::function<void(float)> run_frame_;
    WindowPointFn window_point_;
    OverflowFn overflow_;
    std::ostream* out_ = nullptr;
    bool back_pending_ = false;
    bool interrupted_ = false;
    // How often each sound effect had started when the last acting step began.
    std::vector<std::uint64_t> sound_marks_;
    std::int64_t frames_run_ = 0;
};

}  // namespace nr
