/*
 * Turns replay text into a Replay, and formats the floats, quoted texts and hashes that such a
 * text is made of. parse_replay() runs a Reader, which cuts the text into lines, checks the first
 * one, and passes the words of the others to record(). Header records fill the flags, seed and
 * store; later ones add to the runs and events. The reader counts the frames listed so far and
 * checks the frame number of each later record against that count, so the order of the lines
 * matters. Bad input ends the parse with a ReplayError that carries the line number.
 */
#include "platform/replay_file.hpp"
#include "platform/number_chars.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace nr {

namespace {

// A file can hold no more: a damaged count must not make the replay run for ever.
constexpr std::int64_t kMaxFrames = std::int64_t(1) << 40;
constexpr std::string_view kMagic = "nineroads-replay";

// Splits a line into words; a double-quoted word keeps its blanks and its escapes resolved.
std::vector<std::string> words_of(std::string_view line, int n) {
    // A quote has meaning only at the start of a word, so ab"c is one plain word, while "" gives
    // an empty word that still counts as a field.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    w += c;
                    continue;
                }
                // A backslash as the last character leaves `closed` false, so the line is reported
                // as an unclosed quote.
                if (i >= line.size()) break;
                char e = line[i++];
                // With fewer than two characters left after the x, this test fails and the escape
                // ends up as an unknown one below.
                if (e == 'x' && i + 2 <= line.size()) {
                    unsigned v = 0;
                    // Both characters must be hex digits: \x0a gives byte 10, while \x4g stops
                    // after the 4 and is refused by the check of p.
                    auto [p, ec] = std::from_chars(line.data() + i, line.data() + i + 2, v, 16);
                    if (ec != std::errc() || p != line.data() + i + 2) throw ReplayError(n, "a bad \\x escape");
                    w += static_cast<char>(v);
                    i += 2;
                } else if (e == '"' || e == '\\') {
                    w += e;
                } else {
                    throw ReplayError(n, std::string("an unknown escape \\") + e);
                }
            }
            if (!closed) throw ReplayError(n, "a quoted text has no closing '\"'");
            // Without this check, "a"b would quietly become the two words a and b.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw ReplayError(n, "text right after a closing '\"'");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

template <class T>
T whole_number(const std::string& w, int n, std::string_view what) {
    // from_chars skips no blanks, takes no plus sign and reports overflow, and comparing p with
    // the end refuses leftovers. For the 32-bit seed, 4294967295 passes, but 4294967296, -1 and
    // 12x throw.
    T v{};
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || w.empty())
        throw ReplayError(n, std::string(what) + " \"" + w.substr(0, 40) + "\" is not a whole number in range");
    return v;
}

// Has no check for nan or infinity, because a stored setting may hold one; coordinates and time
// steps go through finite_number() instead.
float float_number(std::string_view w, int n, std::string_view what) {
    float v = 0.0f;
    auto [p, ec] = float_from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || w.empty())
        throw ReplayError(n, std::string(what) + " \"" + std::string(w.substr(0, 40)) + "\" is not a number");
    return v;
}

float finite_number(std::string_view w, int n, std::string_view what) {
    float v = float_number(w, n, what);
    if (!std::isfinite(v)) throw ReplayError(n, std::string(what) + " must be a finite number");
    return v;
}

std::uint64_t hash_number(const std::string& w, int n) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    // 16 hex digits fill the 64 bits, so a longer text is refused even when leading zeros would
    // keep its value in range.
    if (ec != std::errc() || p != w.data() + w.size() || w.empty() || w.size() > 16)
        throw ReplayError(n, "the hash \"" + w.substr(0, 40) + "\" is not 16 hex digits");
    return v;
}

// Good for one parse: read() moves the result out, so parse_replay() makes a new Reader each time.
class Reader {
public:
    Replay read(std::string_view text) {
        int n = 0;
        bool first = true;
        while (!text.empty()) {
            const auto nl = text.find('\n');
            // When no newline is left, nl is npos and substr takes the whole rest, so a last line
            // without a newline is still read.
            std::string_view line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            ++n;
            // Files with CRLF line ends parse the same way as those with LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Comes before the skipping of blanks and comments, so neither may stand above the
            // format line.
            if (first) {
                magic(line, n);
                first = false;
                continue;
            }
            const auto start = line.find_first_not_of(" \t");
            // A comment needs a line of its own. In "seed 5 # x" the # and x are two more words,
            // and the record fails its word count.
            if (start == std::string_view::npos || line[start] == '#') continue;
            if (r_.complete) throw ReplayError(n, "a record after the end line");
            record(words_of(line, n), n);
        }
        // Still true only when the text had no line at all. A file that merely lacks its end line
        // is returned with `complete` false.
        if (first) throw ReplayError(1, "the file is empty, not a Nine Roads replay");
        return std::move(r_);
    }

private:
    void magic(std::string_view line, int n) {
        // The name must end there or be followed by a blank, so a longer word that starts with the
        // same letters does not pass.
        if (line.substr(0, kMagic.size()) != kMagic || (line.size() > kMagic.size() && line[kMagic.size()] != ' '))
            throw ReplayError(n, "not a Nine Roads replay (the first line should be \"nineroads-replay " +
                                     std::to_string(Replay::version) + "\")");
        auto words = words_of(line, n);
        if (words.size() != 2) throw ReplayError(n, "the first line should be \"nineroads-replay VERSION\"");
        int v = whole_number<int>(words[1], n, "the version");
        if (v != Replay::version)
            throw ReplayError(n, "this replay is version " + words[1] + "; this game plays version " +
                                     std::to_string(Replay::version) + " only");
    }

    void record(const std::vector<std::string>& w, int n) {
        // Exists because read() passes on only lines with something other than blanks in them.
        const std::string& verb = w[0];
        auto need = [&](std::size_t count, const char* form) {
            if (w.size() != count) throw ReplayError(n, verb + " takes the form \"" + form + "\"");
        };
        if (verb == "flag" || verb == "seed" || verb == "store") {
            if (body_) throw ReplayError(n, verb + " belongs before the first frame");
            if (verb == "flag") {
                need(3, "flag NAME VALUE");
                r_.flags.emplace_back(w[1], w[2]);
            } else if (verb == "seed") {
                need(2, "seed N");
                // A second seed record replaces the first, while repeated flags are all kept and
                // Replay::flag() picks the first.
                r_.seed = whole_number<std::uint32_t>(w[1], n, "the seed");
            } else {
                need(4, "store int|float \"KEY\" VALUE");
                if (w[1] == "int")
                    r_.store.push_back({w[2], whole_number<int>(w[3], n, "the value")});
                else if (w[1] == "float")
                    r_.store.push_back({w[2], float_number(w[3], n, "the value")});
                else
                    throw ReplayError(n, "a stored value is int or float, not \"" + w[1].substr(0, 40) + "\"");
            }
            return;
        }
        // From here on the header is closed, whichever body record came first; even an input
        // before frame 0 shuts out later flag, seed and store lines.
        body_ = true;
        if (w.size() < 2) throw ReplayError(n, verb + " needs a frame number");
        const auto f = whole_number<std::int64_t>(w[1], n, "the frame");
        if (verb == "frames") return frames(w, f, n);
        if (verb == "end") {
            need(3, "end FRAMES HASH");
            // The end line holds a count, not a frame number: after frames 0 to 119 it must say
            // 120.
            if (f != frames_)
                throw ReplayError(n, "the end line counts " + w[1] + " frames, the file holds " + std::to_string(frames_));
            r_.final_hash = hash_number(w[2], n);
            r_.complete = true;
            r_.end_line = n;
            return;
        }
        ReplayEvent e;
        e.frame = f;
        e.line = n;
        if (verb == "hash") {
            need(3, "hash FRAME HASH");
            // A hash describes the last frame listed. After "frames 0 0.5*60" frames_ is 60, so
            // the hash line must name frame 59.
            if (f != frames_ - 1)
                throw ReplayError(n, "a hash for frame " + w[1] + " after frame " + std::to_string(frames_ - 1));
            e.kind = ReplayEvent::Kind::Hash;
            e.hash = hash_number(w[2], n);
            r_.events.push_back(std::move(e));
            return;
        }
        // An input, speed or pause belongs to the first frame not yet listed: after frames 0 to 59
        // it must name frame 60. A writer therefore has to put out its collected frames before
        // such a record.
        if (f != frames_)
            throw ReplayError(n, verb + " for frame " + w[1] + " where frame " + std::to_string(frames_) + " comes next");
        if (verb == "press" || verb == "release" || verb == "click" || verb == "pointer") {
            need(4, "press|release|click|pointer FRAME X Y");
            e.kind = verb == "press"     ? ReplayEvent::Kind::Press
                     : verb == "release" ? ReplayEvent::Kind::Release
                     : verb == "click"   ? ReplayEvent::Kind::Click
                                         : ReplayEvent::Kind::Pointer;
            e.point = {finite_number(w[2], n, "x"), finite_number(w[3], n, "y")};
        } else if (verb == "key") {
            need(3, "key FRAME LETTER");
            if (w[2].size() != 1 || w[2][0] < 'a' || w[2][0] > 'z')
                throw ReplayError(n, "a key is one letter a to z, not \"" + w[2].substr(0, 40) + "\"");
            e.kind = ReplayEvent::Kind::Key;
            e.key = w[2][0];
        } else if (verb == "back") {
            need(2, "back FRAME");
            e.kind = ReplayEvent::Kind::Back;
        } else if (verb == "keyboard") {
            need(2, "keyboard FRAME");
            e.kind = ReplayEvent::Kind::Keyboard;
        } else if (verb == "tap") {
            need(3, "tap FRAME \"PATH\"");
            e.kind = ReplayEvent::Kind::Tap;
            e.path = w[2];
        } else if (verb == "speed") {
            need(3, "speed FRAME N");
            e.kind = ReplayEvent::Kind::Speed;
            e.number = whole_number<int>(w[2], n, "the speed");
            if (e.number < 1) throw ReplayError(n, "the speed must be 1 or more");
        } else if (verb == "pause") {
            need(3, "pause FRAME on|off");
            if (w[2] != "on" && w[2] != "off") throw ReplayError(n, "pause is on or off, not \"" + w[2].substr(0, 40) + "\"");
            e.kind = ReplayEvent::Kind::Pause;
            // Kept as a number because ReplayEvent has no field of its own for it; the player
            // reads anything but 0 as paused.
            e.number = w[2] == "on" ? 1 : 0;
        } else {
            throw ReplayError(n, "unknown record \"" + verb.substr(0, 40) +
                                     "\" (records: flag, seed, store, frames, press, release, click, pointer, key, back, keyboard, tap, "
                                     "speed, pause, hash, end)");
        }
        r_.events.push_back(std::move(e));
    }

    // Adds the steps of one line to the runs. "frames 0 0.5*3 0.25" gives a run of 3 frames from
    // frame 0 and a run of 1 frame from frame 3, and leaves frames_ at 4.
    void frames(const std::vector<std::string>& w, std::int64_t f, int n) {
        if (f != frames_)
            throw ReplayError(n, "frames from " + w[1] + " where frame " + std::to_string(frames_) + " comes next");
        if (w.size() < 3) throw ReplayError(n, "frames takes the form \"frames FRAME DT DT*N ...\"");
        for (std::size_t i = 2; i < w.size(); ++i) {
            std::string_view tok = w[i];
            std::int64_t count = 1;
            if (auto star = tok.find('*'); star != std::string_view::npos) {
                // An empty part on either side of the star is refused: "0.5*" has no count and
                // "*3" has no step.
                count = whole_number<std::int64_t>(std::string(tok.substr(star + 1)), n, "the repeat count");
                if (count < 1) throw ReplayError(n, "a repeat count must be 1 or more");
                tok = tok.substr(0, star);
            }
            // The finite check has to come first, since a nan would pass both comparisons of the
            // range test below.
            const float dt = finite_number(tok, n, "the time step");
            if (dt < 0.0f || dt > 1.0f) throw ReplayError(n, "a time step is 0 to 1 seconds, not " + std::string(tok));
            // Written as a subtraction because frames_ + count could overflow with a huge count.
            // frames_ never exceeds kMaxFrames, so the difference is not negative.
            if (count > kMaxFrames - frames_) throw ReplayError(n, "more frames than a replay can hold");
            // Equal steps join the run before them, even across lines; the joined run keeps the
            // line number where it started.
            if (!r_.runs.empty() && r_.runs.back().dt == dt && r_.runs.back().first + r_.runs.back().count == frames_)
                r_.runs.back().count += count;
            else
                r_.runs.push_back({frames_, count, dt, n});
            frames_ += count;
        }
    }

    Replay r_;
    // Frames listed so far, which is also the number of the next one.
    std::int64_t frames_ = 0;
    bool body_ = false;
};

}  // namespace

ReplayError::ReplayError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

std::string Replay::flag(std::string_view name, std::string fallback) const {
    // The first match wins when a name occurs more than once.
    for (const auto& [k, v] : flags)
        if (k == name) return v;
    return fallback;
}

Replay parse_replay(std::string_view text) { return Reader().read(text); }

std::string replay_float(float v) {
    char buf[64];
    auto [p, ec] = float_to_chars(buf, buf + sizeof buf, v);
    // If the conversion fails, the range is empty and so is the returned text.
    return std::string(buf, ec == std::errc() ? p : buf);
}

// The counterpart of the quoted branch in words_of(). Line breaks must be escaped because the
// reader splits lines before it looks at quotes: a newline is written as \x0a.
std::string replay_quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters. As unsigned they are copied unchanged, which keeps UTF-8 text whole.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string replay_hash(std::uint64_t h) {
    char buf[20];
    // Pads with zeros, so 255 gives 00000000000000ff. The cast makes the argument fit %llx
    // whatever type std::uint64_t stands for.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace nr
