/*
 * Turns a line-based test script into steps and plays them against a live scene, stopping at the
 * first failure. Parsing checks the form of the whole script first and throws with the line
 * number, so a malformed line is found before a frame is played. Running then takes the steps in
 * order: frames and seconds advance the game, press acts on the scene at once, back waits for the
 * next frame, and the expect steps compare state without advancing time. Action steps also note
 * how often each sound has started, which is the baseline expect-sound later compares with.
 */
#include "platform/scenario.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <iostream>
#include <ostream>

#include "platform/button.hpp"
#include "platform/number_chars.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/quoted.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"
#include "platform/translation_check.hpp"

namespace nr {

ScenarioError::ScenarioError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

namespace {

constexpr std::string_view kBlanks = " \t";
// How many candidates a "which object?" message lists.
constexpr std::size_t kMaxCandidates = 10;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_left(std::string_view s) {
    auto p = s.find_first_not_of(kBlanks);
    // Text made of blanks alone gives an empty view; without this test substr(npos) would throw
    // std::out_of_range.
    return p == std::string_view::npos ? std::string_view() : s.substr(p);
}

std::string_view trim_right(std::string_view s) {
    auto p = s.find_last_not_of(kBlanks);
    return p == std::string_view::npos ? std::string_view() : s.substr(0, p + 1);
}

std::string_view trim(std::string_view s) { return trim_right(trim_left(s)); }

// A path or key that is either the whole (trimmed) text or one double-quoted string.
std::string whole_or_quoted(std::string_view s, int line, std::string_view what) {
    // Trimming comes before the quotes are removed, so blanks inside quotes survive: " A " in
    // quotes keeps both of its blanks.
    s = trim(s);
    if (!s.empty() && s.front() == '"') {
        // The next quote closes the string, as there is no escape for a quote inside it.
        auto close = s.find('"', 1);
        if (close == std::string_view::npos) throw ScenarioError(line, "the quoted " + std::string(what) + " has no closing '\"'");
        if (!trim(s.substr(close + 1)).empty())
            throw ScenarioError(line, "unexpected text after the quoted " + std::string(what));
        s = s.substr(1, close - 1);
    }
    // Catches an empty pair of quotes as well as missing text.
    if (s.empty()) throw ScenarioError(line, "the " + std::string(what) + " is empty");
    return std::string(s);
}

// Splits "BEFORE LAST" at the last blank; false when there is only one word.
bool split_last_word(std::string_view s, std::string_view& before, std::string_view& last) {
    // "Best Score 12" gives "Best Score" and "12", so a key or path may contain blanks without
    // being quoted. Trimming first makes sure the last blank found lies between two words and not
    // at the end.
    s = trim(s);
    auto p = s.find_last_of(kBlanks);
    if (p == std::string_view::npos) return false;
    before = trim_right(s.substr(0, p));
    last = s.substr(p + 1);
    return !before.empty();
}

// "\n" becomes a line break and "\\" a backslash; any other backslash stays as written.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both characters of a pair are consumed together. Two backslashes followed by n therefore
        // give one backslash and the letter n, not a line break. A single backslash at the end of
        // the text has no partner and is copied.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Shows a text on one line: line breaks as "\n", as a script would write it.
std::string escape(std::string_view s) {
    std::string out;
    // Reverses unescape: backslashes are doubled too, so a literal backslash followed by n in a
    // label can be told from a real line break.
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decides from the spelling whether a value is meant as a float: 5 is an int, while 5.0, 5e0 and
// -inf are floats. A word such as "hello" also lands on the float side because of its e, and is
// then refused by the number parser.
bool looks_like_float(std::string_view tok) {
    if (tok.find_first_of(".eE") != std::string_view::npos) return true;
    std::string l = lower(tok);
    if (!l.empty() && (l[0] == '-' || l[0] == '+')) l.erase(0, 1);
    return l == "nan" || l == "inf" || l == "infinity";
}

std::variant<int, double> parse_value(std::string_view tok, int line) {
    std::string_view digits = tok;
    // std::from_chars does not accept a leading plus sign, so it is dropped here to let +5 mean 5.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    if (looks_like_float(tok)) {
        double v = 0.0;
        auto [p, ec] = double_from_chars(digits.data(), end, v);
        if (ec != std::errc() || p != end) throw ScenarioError(line, nr::quoted(tok) + " is not a number");
        return v;
    }
    int v = 0;
    auto [p, ec] = std::from_chars(digits.data(), end, v);
    // Tested before the general failure so that 3000000000 is reported as too large and not as
    // something other than a number.
    if (ec == std::errc::result_out_of_range)
        throw ScenarioError(line, nr::quoted(tok) + " does not fit in an int");
    // The end pointer must reach the end of the word: for 12px the parser succeeds but stops at p,
    // so the word is refused.
    if (ec != std::errc() || p != end || digits.empty())
        throw ScenarioError(line, nr::quoted(tok) + " is not a number");
    return v;
}

std::string format_number(double v) {
    std::array<char, 64> buf{};
    auto [p, ec] = double_to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), p) : std::string("?");
}

// Takes the float unwidened; as a double, 0.1f would become 0.10000000149011612 and make failure
// messages harder to read.
std::string format_number(float v) {
    std::array<char, 64> buf{};
    auto [p, ec] = float_to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), p) : std::string("?");
}

// Expects a line with at least one non-blank character, which parse_scenario ensures. It checks
// the form of a step alone; whether a path, key or sound exists is found out when the step runs.
// Just the fields that belong to the verb are filled in.
ScenarioStep parse_line(std::string_view raw, int line) {
    // The right end is kept for expect-text, whose text may end in blanks.
    std::string_view body = trim_left(raw);
    // A verb with nothing after it gives npos, which min turns into the length of the line,
    // leaving an empty rest.
    auto verb_end = std::min(body.find_first_of(kBlanks), body.size());
    ScenarioStep step;
    step.line = line;
    step.verb = std::string(body.substr(0, verb_end));
    step.source = std::string(trim_right(body));
    std::string_view rest_raw = body.substr(verb_end);
    std::string_view rest = trim(rest_raw);
    const std::string& v = step.verb;

    if (v == "press") {
        if (rest.empty()) throw ScenarioError(line, "press needs a PATH");
        step.path = whole_or_quoted(rest, line, "PATH");
    } else if (v == "frames") {
        // A failed std::from_chars leaves n untouched, so -1 stays and counts as invalid.
        std::int64_t n = -1;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        // Numbers too big for 64 bits and numbers above kMaxFrames get the same message. This must
        // come before the next test, which would call an overflowing number not whole.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && n > kMaxFrames))
            throw ScenarioError(line, "frames " + printable(rest) + " is more than the runner can count (at most " +
                                          std::to_string(kMaxFrames) + ")");
        if (rest.empty() || ec != std::errc() || p != rest.data() + rest.size() || n < 0)
            throw ScenarioError(line, "frames needs a whole number of frames, 0 or more, not " + nr::quoted(rest));
        step.frames = n;
    } else if (v == "seconds") {
        double s = -1.0;
        auto [p, ec] = double_from_chars(rest.data(), rest.data() + rest.size(), s);
        // The finite test is needed beside the sign test: NaN < 0.0 is false, so NaN would
        // otherwise pass as a duration. The upper limit depends on the frame time, which is not
        // known here, so run() checks it.
        if (rest.empty() || ec != std::errc() || p != rest.data() + rest.size() || !std::isfinite(s) || s < 0.0)
            throw ScenarioError(line, "seconds needs a duration of 0 or more, not " + nr::quoted(rest));
        step.seconds = s;
    } else if (v == "back") {
        if (!rest.empty()) throw ScenarioError(line, "back takes nothing after it");
    } else if (v == "expect-key") {
        // The last word is the value and all before it is the key. The spelling of the value also
        // fixes the type expected in storage: 12 asks for an int, 12.0 for a float.
        std::string_view key, value;
        if (!split_last_word(rest, key, value)) throw ScenarioError(line, "expect-key needs KEY VALUE");
        step.key = whole_or_quoted(key, line, "KEY");
        step.value = parse_value(value, line);
    } else if (v == "expect-text") {
        // Starts from the untrimmed rest so that blanks at the end of the line remain part of the
        // expected text.
        std::string_view r = trim_left(rest_raw);
        if (r.empty()) throw ScenarioError(line, "expect-text needs PATH TEXT");
        std::size_t path_end;
        if (r.front() == '"') {
            auto close = r.find('"', 1);
            if (close == std::string_view::npos) throw ScenarioError(line, "the quoted PATH has no closing '\"'");
            step.path = std::string(r.substr(1, close - 1));
            path_end = close + 1;
            // Without this test the character right after the closing quote would be skipped as if
            // it were the separator, and the text would lose its first letter.
            if (path_end < r.size() && !is_blank(r[path_end]))
                throw ScenarioError(line, "a blank must follow the quoted PATH");
        } else {
            // An unquoted path ends at the first blank, unlike in expect-active, because the text
            // after it may hold blanks itself. With two blanks after the path, the second one
            // starts the text. With nothing after the path, the expected text is empty.
            path_end = std::min(r.find_first_of(kBlanks), r.size());
            step.path = std::string(r.substr(0, path_end));
        }
        if (step.path.empty()) throw ScenarioError(line, "the PATH is empty");
        // Exactly one blank separates PATH and TEXT; any further blanks belong to the text.
        step.text = path_end < r.size() ? unescape(r.substr(path_end + 1)) : std::string();
    } else if (v == "expect-active") {
        std::string_view path, state;
        if (!split_last_word(rest, path, state)) throw ScenarioError(line, "expect-active needs PATH true|false");
        if (state != "true" && state != "false")
            throw ScenarioError(line, "expect-active needs true or false at the end, not " + nr::quoted(state));
        step.path = whole_or_quoted(path, line, "PATH");
        step.active = state == "true";
    } else if (v == "screenshot") {
        if (rest.empty()) throw ScenarioError(line, "screenshot needs a FILE");
        step.file = whole_or_quoted(rest, line, "FILE");
    } else if (v == "print-position") {
        if (rest.empty()) throw ScenarioError(line, "print-position needs a PATH");
        step.path = whole_or_quoted(rest, line, "PATH");
    } else if (v == "expect-fit") {
        if (!rest.empty()) throw ScenarioError(line, "expect-fit takes nothing after it");
    } else if (v == "expect-translated") {
        if (!rest.empty()) throw ScenarioError(line, "expect-translated takes nothing after it");
    } else if (v == "expect-sound") {
        // The name is taken as one bare word; quotes are not removed from it.
        if (rest.empty() || rest.find_first_of(" \t") != std::string_view::npos)
            throw ScenarioError(line, "expect-sound needs one NAME, not " + nr::quoted(rest));
        step.text = std::string(rest);
    } else {
        // A new verb needs a branch here and one in run_step, and its name belongs in this list.
        throw ScenarioError(line, "unknown step " + nr::quoted(v) +
                                      " (steps: press, frames, seconds, back, expect-key, expect-text, "
                                      "expect-active, expect-sound, screenshot, print-position, expect-fit, expect-translated)");
    }
    return step;
}

// Lists full paths, one a line, at most kMaxCandidates; "#N" tells apart siblings of one name.
std::string list_objects(const std::vector<SceneObject*>& objects) {
    std::string out;
    std::vector<std::string> paths;
    // Paths are collected for all objects, not just the ones listed, so an entry is marked as a
    // duplicate even when its twin falls beyond kMaxCandidates.
    for (auto* o : objects) paths.push_back(o->full_path());
    for (std::size_t i = 0; i < objects.size() && i < kMaxCandidates; ++i) {
        out += "\n  " + paths[i];
        if (std::count(paths.begin(), paths.end(), paths[i]) > 1)
            out += "  (child #" + std::to_string(objects[i]->sibling_index()) + ")";
    }
    if (objects.size() > kMaxCandidates)
        out += "\n  ... and " + std::to_string(objects.size() - kMaxCandidates) + " more";
    return out;
}

// Why an object is not active in hierarchy: the topmost object switched off on its way up.
std::string inactive_reason(const SceneObject& o) {
    const SceneObject* off = nullptr;
    // The climb goes on to the root and overwrites off each time, so the highest switched-off
    // object wins. If both a button and its panel are off, the panel is named.
    for (const SceneObject* a = &o; a; a = a->parent())
        if (!a->active_self()) off = a;
    // An empty result lets callers append the reason without first checking whether the object is
    // active.
    if (!off) return "";
    if (off == &o) return " (it is switched off)";
    return " (" + off->full_path() + " is switched off)";
}

}  // namespace

std::vector<ScenarioStep> parse_scenario(std::string_view text) {
    std::vector<ScenarioStep> steps;
    int line = 0;
    while (!text.empty()) {
        // Blank lines and comments are counted too, so the number in an error matches the line in
        // the script.
        ++line;
        auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Scripts with Windows line ends would otherwise carry a carriage return into the text of
        // expect-text and fail to match.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view body = trim_left(raw);
        // A # starts a comment only as the first non-blank character. In "frames 5 # wait" it
        // belongs to the argument, and the line is refused as not a whole number.
        if (body.empty() || body.front() == '#') continue;
        // Passes raw, not a trimmed copy, since parse_line needs the blanks at the right end.
        steps.push_back(parse_line(raw, line));
    }
    return steps;
}

// Converts a duration to whole frames, rounding a part of a frame up: 0.01 s at 1/60 s a frame is
// about 0.6 and gives 1. Returns nullopt when the count is above kMaxFrames.
std::optional<std::int64_t> ScenarioRunner::frames_for(double seconds) const {
    // Round up, with a little slack so that 1 s of 1/60 s frames is 60 frames, not 61.
    const double n = std::ceil(seconds / static_cast<double>(frame_time_) - 1e-6);
    // Written as a negated <= so that NaN is refused too, as every comparison with it is false.
    // The bound must be checked before the cast below, because converting a double out of range to
    // an integer is undefined.
    if (!(n <= static_cast<double>(kMaxFrames))) return std::nullopt;
    // For 0 seconds the slack gives ceil(-0.000001), which is negative zero, and this returns a
    // plain 0.
    return n > 0.0 ? static_cast<std::int64_t>(n) : 0;
}

ScenarioRunner::ScenarioRunner(Scene& scene, Runner& runner, float frame_time, ScreenshotFn screenshot)
    : scene_(scene), runner_(runner), frame_time_(frame_time), screenshot_(std::move(screenshot)) {}

int ScenarioRunner::run(const std::vector<ScenarioStep>& steps, std::ostream& out) { return run(steps, out, out); }

// Returns 0 when all steps pass or the game quits, and 1 on a failed step, an interruption or a
// duration that is too long. Progress goes to out and the reason for a failure to err.
int ScenarioRunner::run(const std::vector<ScenarioStep>& steps, std::ostream& out, std::ostream& err) {
    interrupted_ = false;
    // A duration the frame counter cannot hold is an error before anything runs, not a cast
    // that overflows into a step that runs nothing.
    for (const ScenarioStep& step : steps)
        if (step.verb == "seconds" && !frames_for(step.seconds)) {
            err << "line " << step.line << ": seconds " << format_number(step.seconds)
                << " is more than the runner can count at " << format_number(frame_time_) << " s a frame\n";
            return 1;
        }
    // A scene that has had no frame gets one before the first step. With the default loop this is
    // where begin_play happens, so the first press or expect looks at a started scene.
    if (scene_.frame() == 0) {
        run_frames(1);
        if (interrupted_) {
            err << "interrupted before the first step\n";
            return 1;
        }
        if (scene_.quit_requested()) {
            out << "the game quit before the first step\n";
            return 0;
        }
    }
    int done = 0;
    // run_step is not handed a stream, so print_position reaches this run's output through out_;
    // it has to be set before the first step.
    out_ = &out;
    for (const ScenarioStep& step : steps) {
        // Echoed and flushed before the step runs, so if the program hangs or dies the last line
        // shown names the step at work.
        out << "> " << printable(step.source) << '\n' << std::flush;
        Outcome o = run_step(step);
        // Has to be tested before the outcome: run_step ignores what run_frames returns, so an
        // interrupted frames step still reports ok.
        if (interrupted_) {
            err << "line " << step.line << ": interrupted during " << step.verb << '\n';
            return 1;
        }
        if (!o.ok) {
            // Names what the step was about: its path, else its key, else its file. Steps with
            // none of these, such as expect-sound, show just the verb and the reason.
            std::string subject = !step.path.empty() ? step.path : !step.key.empty() ? step.key : step.file;
            err << "line " << step.line << ": " << step.verb << (subject.empty() ? "" : " " + printable(subject)) << ": "
                << o.reason << '\n';
            return 1;
        }
        ++done;
        // A quit ends the script as a success, and the steps after it are not run. The step that
        // caused it is already in the count.
        if (scene_.quit_requested()) {
            out << "the game quit at line " << step.line << " (" << done << (done == 1 ? " step" : " steps")
                << " run)\n";
            return 0;
        }
    }
    out << "scenario passed: " << done << (done == 1 ? " step" : " steps") << '\n';
    return 0;
}

// Plays up to n frames and returns true when all of them ran. It stops early when before_frame_
// returns false, which also marks the run as interrupted, or when the game asks to quit.
bool ScenarioRunner::run_frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        if (before_frame_ && !before_frame_()) {
            interrupted_ = true;
            return false;
        }
        // The back key is set right before the frame that should see it, since the frame loop ends
        // the input's frame once it has handled the presses. The flag is a single bool, so two
        // back steps in a row reach the next frame as one press.
        if (back_pending_) {
            scene_.input().back_pressed = true;
            back_pending_ = false;
        }
        // A caller may supply its own frame function; it then replaces runner_.frame and has to
        // advance the game itself.
        if (run_frame_)
            run_frame_(frame_time_);
        else
            runner_.frame(frame_time_);
        ++frames_run_;
        // Called before the quit test, so the hook also sees the frame in which the game quit.
        if (after_frame_) after_frame_();
        if (scene_.quit_requested()) return false;
    }
    return true;
}

ScenarioRunner::Outcome ScenarioRunner::run_step(const ScenarioStep& step) {
    const std::string& v = step.verb;
    // Records the start counts before each acting step. Expect steps leave the marks alone, so
    // several expect-sound lines can follow one press. In press, frames 1, expect-sound, the marks
    // are taken again at frames, so a sound counted during the press itself no longer satisfies
    // the check.
    if (v == "press" || v == "frames" || v == "seconds" || v == "back") {
        const SoundBoard& sounds = scene_.sounds();
        sound_marks_.resize(static_cast<std::size_t>(sounds.size()));
        for (int i = 0; i < sounds.size(); ++i) sound_marks_[static_cast<std::size_t>(i)] = sounds.starts(i);
    }
    if (v == "press") return press(step);
    if (v == "frames") {
        run_frames(step.frames);
        return {};
    }
    if (v == "seconds") {
        // run() has already refused durations without a frame count, so the fallback of 0 does not
        // come into play there.
        run_frames(frames_for(step.seconds).value_or(0));
        return {};
    }
    if (v == "back") {
        // Plays no frame; the press is delivered by the first frame of a later step.
        back_pending_ = true;
        return {};
    }
    if (v == "expect-key") return expect_key(step);
    if (v == "expect-text") return expect_text(step);
    if (v == "expect-active") return expect_active(step);
    if (v == "expect-sound") return expect_sound(step);
    if (v == "screenshot") return screenshot(step);
    if (v == "print-position") return print_position(step, out_ ? *out_ : std::cout);
    if (v == "expect-fit") return expect_fit();
    if (v == "expect-translated") return expect_translated();
    return {false, "unknown step"};
}

// Succeeds only when exactly one object matches, and leaves found null otherwise. Several matches
// are a failure with a list, not a silent choice of the first, so a script cannot act on the wrong
// object.
ScenarioRunner::Outcome ScenarioRunner::find_one(std::string_view path, SceneObject*& found) const {
    found = nullptr;
    auto all = scene_.find_all_by_suffix(path);
    if (all.size() == 1) {
        found = all.front();
        return {};
    }
    if (all.size() > 1)
        return {false, std::to_string(all.size()) + " objects match " + nr::quoted(path) + ":" + list_objects(all)};

    // Nothing matched: offer what the shorter ends of the path match, the nearest first.
    std::string why = "no object matches " + nr::quoted(path);
    std::string_view tail = path;
    while (true) {
        auto slash = tail.find('/');
        if (slash == std::string_view::npos) break;
        // Drops one leading name at a time: for Canvas/Panel/Start it tries Panel/Start, then
        // Start, and reports the first that matches something. That shows which parent in the path
        // was wrong.
        tail = tail.substr(slash + 1);
        auto near = scene_.find_all_by_suffix(tail);
        if (!near.empty()) return {false, why + "; objects matching " + nr::quoted(tail) + ":" + list_objects(near)};
    }
    // By now tail is the last name in the path. It is searched for inside object names without
    // regard to case, so Start also suggests RestartButton.
    std::string needle = lower(tail);
    std::vector<SceneObject*> alike;
    // A path ending in a slash leaves an empty needle, which would be found in each name and list
    // the whole scene.
    if (!needle.empty())
        scene_.walk([&](SceneObject& o) {
            if (lower(o.name()).find(needle) != std::string::npos) alike.push_back(&o);
            return true;
        });
    if (!alike.empty()) return {false, why + "; objects named like " + nr::quoted(tail) + ":" + list_objects(alike)};
    return {false, why + " (and no object is named like " + nr::quoted(tail) + ")"};
}

// Tests the likely obstacles one by one so the message can say which applies, then leaves the
// press to the scene. No frame is run here, so effects that need an update require a frames or
// seconds step before they can be expected.
ScenarioRunner::Outcome ScenarioRunner::press(const ScenarioStep& step) {
    SceneObject* o = nullptr;
    if (Outcome f = find_one(step.path, o); !f.ok) return f;
    const std::string where = "\"" + o->full_path() + "\"";
    auto* button = o->get_component<Button>();
    if (!button) return {false, where + " has no Button"};
    if (!o->active_in_hierarchy()) return {false, where + " is not active" + inactive_reason(*o)};
    if (!button->interactable) return {false, where + " is not interactable"};
    if (!scene_.press(*o)) return {false, where + " could not be pressed"};
    return {};
}

ScenarioRunner::Outcome ScenarioRunner::expect_key(const ScenarioStep& step) const {
    Settings& s = scene_.settings();
    // What the file holds after the frame's commit, not the cache: a script cannot pass while
    // saves fail.
    s.flush();
    const ReadBack stored = s.read_stored(step.key);
    // Read after the flush, so a failure of that very save is included. It is added to the
    // messages below, where a wrong value may come from a failed save and not from the game.
    const std::string problem = s.save_problem();
    const std::string why = problem.empty() ? "" : " (saving fails: " + problem + ")";
    const int* as_int = std::get_if<int>(&stored);
    const float* as_float = std::get_if<float>(&stored);
    // Types must agree as well as values: a script that says 5 fails on a stored float 5.0, and
    // the message names both types.
    if (const int* want = std::get_if<int>(&step.value)) {
        if (as_int) {
            if (*as_int == *want) return {};
            return {false, "expected " + std::to_string(*want) + ", got " + std::to_string(*as_int) + why};
        }
        if (as_float) return {false, "expected the int " + std::to_string(*want) + ", got the float " + format_number(*as_float) + why};
        return {false, "expected " + std::to_string(*want) + ", but the key is not stored" + why};
    }
    const double want = std::get<double>(step.value);
    if (!as_float) {
        if (as_int) return {false, "expected the float " + format_number(want) + ", got the int " + std::to_string(*as_int) + why};
        return {false, "expected " + format_number(want) + ", but the key is not stored" + why};
    }
    const float f1 = *as_float;
    bool ok;
    // NaN is unequal to itself, so an expected NaN needs its own test.
    if (std::isnan(want)) {
        ok = std::isnan(f1);
    } else if (std::isinf(want)) {
        // Infinities are compared directly, because subtracting equal ones gives NaN and the
        // tolerance test would fail. The sign must match too.
        ok = static_cast<double>(f1) == want;
    } else {
        // 1e-4, or one float step where floats are coarser than that.
        const double tolerance = std::max(1e-4, std::abs(want) * 1.2e-7);
        // For 0.5 the tolerance is 0.0001, so 0.50005 passes and 0.5002 fails. Above about 833 the
        // relative part takes over: for 1000000 it is 0.12, while neighbouring floats there are
        // 0.0625 apart.
        ok = std::isfinite(f1) && std::abs(static_cast<double>(f1) - want) <= tolerance;
    }
    if (ok) return {};
    return {false, "expected " + format_number(want) + ", got " + format_number(f1) + why};
}

ScenarioRunner::Outcome ScenarioRunner::expect_text(const ScenarioStep& step) const {
    SceneObject* o = nullptr;
    if (Outcome f = find_one(step.path, o); !f.ok) return f;
    auto* label = o->get_component<Label>();
    // Falls back to a label below the object, so a path may name a button whose caption is a
    // child.
    if (!label) label = o->get_component_in_children<Label>();
    if (!label) return {false, "\"" + o->full_path() + "\" has no Label, nor has any object below it"};
    if (label->text == step.text) return {};
    // Both texts are escaped, so the message stays on one line and the text found can be copied
    // into a script.
    return {false, "expected \"" + escape(step.text) + "\", got \"" + escape(label->text) + "\""};
}

ScenarioRunner::Outcome ScenarioRunner::expect_active(const ScenarioStep& step) const {
    SceneObject* o = nullptr;
    // The object must exist even when false is expected; one that cannot be found is a failure,
    // not an inactive object.
    if (Outcome f = find_one(step.path, o); !f.ok) return f;
    const bool active = o->active_in_hierarchy();
    if (active == step.active) return {};
    return {false, std::string("expected ") + (step.active ? "true" : "false") + ", got " + (active ? "true" : "false") +
                       inactive_reason(*o)};
}

ScenarioRunner::Outcome ScenarioRunner::expect_sound(const ScenarioStep& step) const {
    const SoundBoard& sounds = scene_.sounds();
    const SoundBoard::Id id = sounds.find(step.text);
    // An unknown name gets the list of effects, so a misspelling is not mistaken for a sound that
    // did not play.
    if (id < 0) {
        std::string known;
        for (int i = 0; i < sounds.size(); ++i) known += (i ? ", " : "") + sounds.name(i);
        return {false, "no sound effect is named " + nr::quoted(step.text) + " (effects: " + (known.empty() ? "none" : known) +
                           ")"};
    }
    const auto i = static_cast<std::size_t>(id);
    // An effect added after the marks were taken, or a check before the first acting step, has no
    // mark and counts from 0.
    const std::uint64_t before = i < sound_marks_.size() ? sound_marks_[i] : 0;
    // With a mark of 3, a count of 4 passes; a count still at 3 fails.
    if (sounds.starts(id) > before) return {};
    return {false, step.text + " did not start during the last step" +
                       (sounds.muted() ? " (the sound is switched off)" : "") + "; it started " +
                       std::to_string(sounds.starts(id)) + " times in all"};
}

ScenarioRunner::Outcome ScenarioRunner::screenshot(const ScenarioStep& step) const {
    if (!screenshot_) return {false, "screenshots are not available in this run"};
    if (!screenshot_(step.file)) return {false, "could not write the picture"};
    return {};
}

ScenarioRunner::Outcome ScenarioRunner::print_position(const ScenarioStep& step, std::ostream& out) const {
    if (!window_point_) return {false, "positions are not available in this run"};
    SceneObject* o = nullptr;
    if (Outcome f = find_one(step.path, o); !f.ok) return f;
    const Vec3 c = o->scene_position();
    const Vec2 w = window_point_({c.x, c.y});
    // Prints the path as the script wrote it, then whole window coordinates. std::lround rounds
    // halves away from zero, so 12.5 becomes 13.
    out << "position " << step.path << ' ' << static_cast<long>(std::lround(w.x)) << ' '
        << static_cast<long>(std::lround(w.y)) << '\n';
    return {};
}

ScenarioRunner::Outcome ScenarioRunner::expect_translated() const {
    const std::vector<std::string> problems = untranslated_labels(scene_);
    if (problems.empty()) return {};
    std::string why = std::to_string(problems.size()) + (problems.size() == 1 ? " label" : " labels") +
                      " not in the language shown:";
    for (const std::string& p : problems) why += "\n  " + p;
    return {false, why};
}

ScenarioRunner::Outcome ScenarioRunner::expect_fit() const {
    // The overflow check is an optional hook; without it this step covers button sizes alone.
    std::vector<std::string> problems = overflow_ ? overflow_() : std::vector<std::string>{};
    scene_.walk([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        const auto* b = o.get_component<Button>();
        // Both sides must reach min_touch_size; a side exactly that long passes.
        if (b && (o.size().x < min_touch_size || o.size().y < min_touch_size))
            problems.push_back("\"" + o.full_path() + "\" is a button of " + format_number(o.size().x) + " x " +
                               format_number(o.size().y) + ", under " + format_number(min_touch_size) + " a side");
        return true;
    });
    // Problems from both checks are gathered first, so one run reports them together.
    if (problems.empty()) return {};
    std::string why = std::to_string(problems.size()) + (problems.size() == 1 ? " problem:" : " problems:");
    for (const std::string& p : problems) why += "\n  " + p;
    return {false, why};
}

}  // namespace nr
