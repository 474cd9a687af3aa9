// Composes and renders the game's music at build time, so no audio is kept in the source tree.
// Usage: gen_music <assets_dir>  ->  <assets>/Sound/bgm.wav
//
// The loop is 20 bars of 4/4 at 120 beats a minute in D major: exactly 40 seconds. Every voice is
// written into a circular buffer, so tails that run past the end fall onto the beginning and the
// loop has no seam.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wav_file.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBpm = 120;
constexpr double kBeat = 60.0 / kBpm;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 20;
constexpr double kLoopSeconds = kBars * 4 * kBeat;
constexpr int kFrames = static_cast<int>(kLoopSeconds * kRate + 0.5);

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A stereo loop whose writes wrap around its end.
struct Loop {
    std::vector<float> left = std::vector<float>(kFrames, 0.f), right = std::vector<float>(kFrames, 0.f);
    void add(long i, float v, float pan) {  // pan -1 (left) .. 1 (right), equal power
        int k = static_cast<int>(((i % kFrames) + kFrames) % kFrames);
        double a = (pan + 1) * kPi / 4;
        left[k] += static_cast<float>(v * std::cos(a));
        right[k] += static_cast<float>(v * std::sin(a));
    }
};

// A repeatable white-noise source.
struct Noise {
    std::uint32_t state = 0x1234567u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) / 8388608.0 - 1.0);
    }
};

// Attack, decay to a sustain level, hold while the gate is open, then release.
double adsr(double t, double gate, double a, double d, double s, double r) {
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1 - (1 - s) * (t - a) / d;
    else
        level = s;
    if (t > gate) {
        double at_gate = gate < a ? gate / a : gate < a + d ? 1 - (1 - s) * (gate - a) / d : s;
        level = at_gate * std::max(0.0, 1 - (t - gate) / r);
    }
    return level;
}

// Band-limited step correction for the saw and pulse oscillators.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// ---------------------------------------------------------------- the score

// Chords as root pitch class (0 = C) and quality.
struct Chord {
    int root;
    bool minor;
};
// D F#m G A | Bm G E A | G D Em Bm | G A F#m Bm | Bb C D A
const std::array<Chord, kBars> kChords{{{2, false}, {6, true}, {7, false}, {9, false},
                                        {11, true}, {7, false}, {4, false}, {9, false},
                                        {7, false}, {2, false}, {4, true}, {11, true},
                                        {7, false}, {9, false}, {6, true}, {11, true},
                                        {10, false}, {0, false}, {2, false}, {9, false}}};

// One melody note: MIDI pitch (0 = rest) and length in eighths.
struct Note {
    int pitch, eighths;
};

constexpr int A4 = 69, B4 = 71, C5s = 73, D5 = 74, E5 = 76, F5 = 77, F5s = 78, G5 = 79, G5s = 80, A5 = 81,
              B5b = 82, B5 = 83, C6 = 84, C6s = 85, D6 = 86, E6 = 88, R = 0;

// The lead tune, bar by bar (each bar adds up to eight eighths).
const std::array<std::vector<Note>, kBars> kTune{{
    {{A4, 1}, {D5, 1}, {F5s, 2}, {E5, 1}, {D5, 1}, {F5s, 1}, {A5, 1}},
    {{A5, 3}, {F5s, 1}, {E5, 2}, {C5s, 2}},
    {{D5, 1}, {E5, 1}, {G5, 2}, {B5, 3}, {A5, 1}},
    {{A5, 2}, {G5, 1}, {F5s, 1}, {E5, 4}},
    {{F5s, 1}, {B5, 1}, {D6, 2}, {C6s, 1}, {B5, 1}, {F5s, 2}},
    {{G5, 3}, {A5, 1}, {B5, 2}, {G5, 2}},
    {{B5, 2}, {G5s, 2}, {E5, 1}, {F5s, 1}, {G5s, 2}},
    {{A5, 5}, {R, 1}, {A4, 1}, {C5s, 1}},
    {{D5, 2}, {B5, 4}, {A5, 1}, {G5, 1}},
    {{F5s, 2}, {A5, 2}, {D5, 4}},
    {{E5, 1}, {G5, 1}, {B5, 2}, {A5, 1}, {G5, 1}, {E5, 2}},
    {{F5s, 4}, {D5, 2}, {F5s, 1}, {A5, 1}},
    {{B5, 2}, {D6, 2}, {C6s, 1}, {B5, 1}, {G5, 2}},
    {{A5, 2}, {E5, 1}, {F5s, 1}, {G5, 2}, {C6s, 2}},
    {{C6s, 3}, {A5, 1}, {F5s, 2}, {A5, 2}},
    {{B5, 4}, {R, 1}, {D5, 1}, {E5, 1}, {F5, 1}},
    {{F5, 1}, {B5b, 1}, {D6, 3}, {C6, 1}, {B5b, 2}},
    {{C6, 2}, {G5, 1}, {C6, 1}, {E6, 3}, {D6, 1}},
    {{D6, 4}, {A5, 2}, {F5s, 2}},
    {{E5, 2}, {G5, 1}, {F5s, 1}, {E5, 2}, {C5s, 2}},
}};

double bar_start(int bar) { return bar * 4 * kBeat; }
long frame_at(double seconds) { return std::lround(seconds * kRate); }

std::array<int, 3> triad(const Chord& c, int base) {  // root placed at or above base
    int root = base + ((c.root - base) % 12 + 12) % 12;
    return {root, root + (c.minor ? 3 : 4), root + 7};
}

// ---------------------------------------------------------------- voices

// The lead: a soft pulse with a little vibrato and a ping-pong echo.
void lead(Loop& out, Loop& echo_send) {
    for (int bar = 0; bar < kBars; ++bar) {
        double t0 = bar_start(bar);
        for (const Note& n : kTune[bar]) {
            double len = n.eighths * kEighth;
            if (n.pitch != R) {
                double hz = midi_hz(n.pitch), phase = 0, lp = 0;
                double gate = len * 0.88, total = gate + 0.12;
                long f0 = frame_at(t0);
                for (long i = 0; i < frame_at(total); ++i) {
                    double t = double(i) / kRate;
                    double vib = t > 0.18 ? 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, (t - 0.18) * 4) : 0;
                    double dt = hz * (1 + vib) / kRate;
                    phase += dt;
                    if (phase >= 1) phase -= 1;
                    double duty = 0.32;
                    double sq = (phase < duty ? 1.0 : -1.0) + blep(phase, dt) - blep(std::fmod(phase + 1 - duty, 1.0), dt) -
                                (2 * duty - 1);  // a narrow pulse is off-centre; keep it on zero
                    double tri = 1 - 4 * std::fabs(phase - 0.5);
                    double raw = 0.55 * sq + 0.6 * tri;
                    lp += (raw - lp) * 0.35;  // takes the edge off the pulse
                    double v = lp * adsr(t, gate, 0.012, 0.15, 0.72, 0.1) * 0.3;
                    out.add(f0 + i, static_cast<float>(v), 0.15f);
                    echo_send.add(f0 + i, static_cast<float>(v), 0.f);
                }
            }
            t0 += len;
        }
    }
}

// Plucked eighth-note arpeggios through each bar's chord.
void arpeggio(Loop& out) {
    static const std::array<int, 8> order{0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < kBars; ++bar) {
        auto tri = triad(kChords[bar], 62);
        std::array<int, 4> tones{tri[0], tri[1], tri[2], tri[0] + 12};
        for (int step = 0; step < 8; ++step) {
            double hz = midi_hz(tones[order[step]]);
            long f0 = frame_at(bar_start(bar) + step * kEighth);
            double accent = step % 2 == 0 ? 1.0 : 0.75;
            for (long i = 0; i < frame_at(0.45); ++i) {
                double t = double(i) / kRate;
                double ph = hz * t;
                double tone = std::sin(2 * kPi * ph) + 0.3 * std::sin(4 * kPi * ph) * std::exp(-t * 18);
                double env = std::min(1.0, t / 0.004) * std::exp(-t * 7.5);
                out.add(f0 + i, static_cast<float>(tone * env * 0.085 * accent), -0.45f);
            }
        }
    }
}

// A quiet, slow pad holding each chord.
void pad(Loop& out) {
    for (int bar = 0; bar < kBars; ++bar) {
        auto tri = triad(kChords[bar], 55);
        long f0 = frame_at(bar_start(bar));
        double len = 4 * kBeat;
        for (int v = 0; v < 3; ++v) {
            for (int d = 0; d < 2; ++d) {
                double hz = midi_hz(tri[v]) * (d ? 1.004 : 0.996);
                double phase = 0.37 * v + 0.5 * d, lp = 0;
                float pan = d ? 0.5f : -0.5f;
                for (long i = 0; i < frame_at(len + 0.4); ++i) {
                    double t = double(i) / kRate;
                    double dt = hz / kRate;
                    phase += dt;
                    if (phase >= 1) phase -= 1;
                    double saw = 2 * phase - 1 - blep(phase, dt);
                    lp += (saw - lp) * 0.08;
                    double env = adsr(t, len, 0.35, 0.5, 0.8, 0.4);
                    out.add(f0 + i, static_cast<float>(lp * env * 0.028), pan);
                }
            }
        }
    }
}

// A round, bouncing bass on roots, octaves and fifths.
void bass(Loop& out) {
    struct Step {
        int at, len, interval;
    };
    static const std::array<Step, 6> pattern{{{0, 2, 0}, {2, 1, 12}, {3, 1, 0}, {4, 2, 7}, {6, 1, 12}, {7, 1, 0}}};
    for (int bar = 0; bar < kBars; ++bar) {
        int root = 38 + ((kChords[bar].root - 2) % 12 + 12) % 12;  // D2 .. C#3
        for (const Step& s : pattern) {
            double hz = midi_hz(root + s.interval);
            double gate = s.len * kEighth * 0.85;
            long f0 = frame_at(bar_start(bar) + s.at * kEighth);
            for (long i = 0; i < frame_at(gate + 0.06); ++i) {
                double t = double(i) / kRate;
                double ph = 2 * kPi * hz * t;
                double tone = std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph);
                double env = adsr(t, gate, 0.006, 0.2, 0.6, 0.05);
                out.add(f0 + i, static_cast<float>(std::tanh(tone * 0.9) * env * 0.16), 0.f);
            }
        }
    }
}

void kick(Loop& out, double at, double gain) {
    long f0 = frame_at(at);
    double phase = 0;
    for (long i = 0; i < frame_at(0.35); ++i) {
        double t = double(i) / kRate;
        double hz = 45 + 95 * std::exp(-t * 30);
        phase += 2 * kPi * hz / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t * 9);
        out.add(f0 + i, static_cast<float>(std::sin(phase) * env * 0.3 * gain), 0.f);
    }
}

void snare(Loop& out, Noise& noise, double at, double gain) {
    long f0 = frame_at(at);
    double prev = 0;
    for (long i = 0; i < frame_at(0.25); ++i) {
        double t = double(i) / kRate;
        double n = noise.next();
        double hp = n - prev * 0.6;  // brighter noise
        prev = n;
        double body = std::sin(2 * kPi * 185 * t) * std::exp(-t * 40);
        double env = std::min(1.0, t / 0.001) * std::exp(-t * 22);
        out.add(f0 + i, static_cast<float>((hp * 0.55 * env + body * 0.35) * 0.3 * gain), 0.05f);
    }
}

void hat(Loop& out, Noise& noise, double at, double gain, double decay) {
    long f0 = frame_at(at);
    double a = 0, b = 0;
    for (long i = 0; i < frame_at(decay * 6); ++i) {
        double t = double(i) / kRate;
        double n = noise.next();
        double hp = n - a;  // two differences keep only the hiss
        a = n;
        double hp2 = hp - b;
        b = hp;
        double env = std::exp(-t / decay);
        out.add(f0 + i, static_cast<float>(hp2 * env * 0.045 * gain), 0.3f);
    }
}

void crash(Loop& out, Noise& noise, double at) {
    long f0 = frame_at(at);
    double a = 0;
    for (long i = 0; i < frame_at(1.6); ++i) {
        double t = double(i) / kRate;
        double n = noise.next();
        double hp = n - a;
        a = n;
        double env = std::min(1.0, t / 0.003) * std::exp(-t * 2.6);
        out.add(f0 + i, static_cast<float>(hp * env * 0.05), -0.25f);
    }
}

void drums(Loop& out) {
    Noise noise;
    for (int bar = 0; bar < kBars; ++bar) {
        double t0 = bar_start(bar);
        bool drive = bar >= 8;  // the second half pushes a little harder
        kick(out, t0, 1.0);
        kick(out, t0 + 2 * kBeat, 0.9);
        if (drive) kick(out, t0 + 3.5 * kBeat, 0.6);
        if (bar == kBars - 1) {
            // A fill leading back to the top of the loop.
            snare(out, noise, t0 + kBeat, 1.0);
            for (int s = 0; s < 8; ++s) snare(out, noise, t0 + 2 * kBeat + s * kBeat / 4, 0.45 + 0.07 * s);
        } else {
            snare(out, noise, t0 + kBeat, 1.0);
            snare(out, noise, t0 + 3 * kBeat, 1.0);
        }
        for (int s = 0; s < 8; ++s) hat(out, noise, t0 + s * kEighth, s % 2 ? 1.0 : 0.6, s % 2 ? 0.05 : 0.025);
        if (bar % 8 == 0 || bar == 16) crash(out, noise, t0);
    }
}

// Ping-pong echo of a send, three eighths late, folded into the mix (wrapping, like everything).
void echo(Loop& out, const Loop& send) {
    long d = frame_at(3 * kEighth);
    for (long i = 0; i < kFrames; ++i) {
        float v = send.left[i] + send.right[i];
        out.add(i + d, v * 0.28f, -0.7f);
        out.add(i + 2 * d, v * 0.12f, 0.7f);
        out.add(i + 3 * d, v * 0.05f, -0.7f);
    }
}

// ---------------------------------------------------------------- WAV

bool write_wav(const fs::path& file, const std::vector<float>& samples, int channels) {
    return wav::write(file, samples, channels, kRate, "gen_music");
}

std::vector<float> render_music() {
    Loop mix, send;
    lead(mix, send);
    echo(mix, send);
    arpeggio(mix);
    pad(mix);
    bass(mix);
    drums(mix);
    // A gentle high-pass keeps the kicks from pushing the wave off centre. Two laps round the loop
    // let the filter settle, so the kept second lap joins its own start.
    for (std::vector<float>* ch : {&mix.left, &mix.right}) {
        std::vector<float>& x = *ch;
        std::vector<float> y(x.size());
        double prev_in = x[kFrames - 1], prev_out = 0;
        for (long n = 0; n < 2L * kFrames; ++n) {
            long i = n % kFrames;
            double out = x[i] - prev_in + 0.995 * prev_out;
            prev_in = x[i];
            prev_out = out;
            if (n >= kFrames) y[i] = static_cast<float>(out);
        }
        x = std::move(y);
    }
    // Scale so the loudest sample sits at -1 dBFS: loud enough, never clipped.
    float peak = 1e-6f;
    for (int i = 0; i < kFrames; ++i) peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    float gain = 0.89f / peak;
    std::vector<float> out(static_cast<std::size_t>(kFrames) * 2);
    for (int i = 0; i < kFrames; ++i) {
        out[2 * i] = mix.left[i] * gain;
        out[2 * i + 1] = mix.right[i] * gain;
    }
    return out;
}

bool check_score() {
    for (int bar = 0; bar < kBars; ++bar) {
        int sum = 0;
        for (const Note& n : kTune[bar]) sum += n.eighths;
        if (sum != 8) {
            std::fprintf(stderr, "gen_music: bar %d of the tune has %d eighths\n", bar + 1, sum);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_music <assets_dir>\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    if (!check_score()) return 1;
    fs::path sound = fs::path(argv[1]) / "Sound";
    const bool ok = write_wav(sound / "bgm.wav", render_music(), 2);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("gen_music: %.0f s loop in %s (%.0f ms)\n", kLoopSeconds, sound.c_str(), ms);
    return ok ? 0 : 1;
}
