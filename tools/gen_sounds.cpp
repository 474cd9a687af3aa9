// Renders the game's sound effects at build time from a few oscillators and filtered noise, so
// no audio is kept in the source tree.
// Usage: gen_sounds <assets_dir>  ->  <assets>/Sound/sfx/<name>.wav, one short mono clip an effect.
//
// Each effect is a list of voices (a tone gliding from one pitch to another, or a noise burst)
// with its own start, length and envelope; the mix is scaled to a common peak so that no effect
// is much louder than another.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "wav_file.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

double note_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One sounding part of an effect.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;          // seconds into the effect
    double length = 0.1;       // seconds
    double from_hz = 440;      // pitch at the start (noise: low-pass cut-off)
    double to_hz = 440;        // pitch at the end, glided exponentially
    double gain = 1;
    double attack = 0.003;     // seconds to full level
    double decay_rate = 8;     // exponential fall per second after the attack
    double vibrato_hz = 0;     // pitch wobble (frost, magic)
    double vibrato_depth = 0;  // share of the pitch
};

struct Effect {
    const char* name;
    std::vector<Voice> voices;
    double peak = 0.8;  // loudest sample after scaling
};

// A repeatable white-noise source.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

double oscillator(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Noise: return 0;
    }
    return 0;
}

void render_voice(std::vector<double>& out, const Voice& v, Noise& noise) {
    const int first = static_cast<int>(v.start * kRate);
    const int n = static_cast<int>(v.length * kRate);
    if (first + n > static_cast<int>(out.size())) out.resize(static_cast<std::size_t>(first + n), 0.0);
    double phase = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = static_cast<double>(i) / n;
        double hz = v.from_hz * std::pow(v.to_hz / v.from_hz, along);
        if (v.vibrato_hz > 0) hz *= 1 + v.vibrato_depth * std::sin(2 * kPi * v.vibrato_hz * t);
        double env = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) * v.decay_rate);
        // A short fade at the very end, so no clip ends in a click.
        env *= std::min(1.0, (v.length - t) / 0.004);
        double s;
        if (v.wave == Wave::Noise) {
            // One-pole low-pass: the cut-off glides like a pitch.
            const double a = 1 - std::exp(-2 * kPi * hz / kRate);
            low += a * (noise.next() - low);
            s = low * 2.5;
        } else {
            phase += hz / kRate;
            s = oscillator(v.wave, phase);
        }
        out[static_cast<std::size_t>(first + i)] += s * env * v.gain;
    }
}

std::vector<float> render(const Effect& e) {
    std::vector<double> mix;
    Noise noise;
    for (const Voice& v : e.voices) render_voice(mix, v, noise);
    double peak = 1e-9;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] / peak * e.peak);
    return out;
}

// A short rising or falling run of notes, each a plucked tone with a soft octave above it.
std::vector<Voice> run(std::initializer_list<double> notes, double step, double length, Wave w, double decay,
                       double gain = 1) {
    std::vector<Voice> vs;
    double at = 0;
    for (double m : notes) {
        vs.push_back({w, at, length, note_hz(m), note_hz(m), gain, 0.004, decay});
        vs.push_back({Wave::Sine, at, length, note_hz(m + 12), note_hz(m + 12), gain * 0.3, 0.004, decay * 1.5});
        at += step;
    }
    return vs;
}

std::vector<Effect> effects() {
    std::vector<Effect> list;
    // Shots, one family a sound.
    list.push_back({"shot_arrow",
                    {{Wave::Noise, 0, 0.07, 6000, 2500, 0.7, 0.001, 40},
                     {Wave::Triangle, 0, 0.09, 950, 380, 0.8, 0.002, 30}},
                    0.55});
    list.push_back({"shot_frost",
                    {{Wave::Sine, 0, 0.16, 2100, 1900, 0.6, 0.002, 18, 30, 0.02},
                     {Wave::Sine, 0.01, 0.15, 3150, 2900, 0.4, 0.002, 22, 30, 0.02},
                     {Wave::Noise, 0, 0.06, 9000, 7000, 0.3, 0.001, 50}},
                    0.45});
    list.push_back({"shot_fire",
                    {{Wave::Noise, 0, 0.26, 700, 2600, 1.0, 0.05, 9},
                     {Wave::Saw, 0, 0.2, 90, 70, 0.25, 0.03, 12}},
                    0.5});
    list.push_back({"shot_beam",
                    {{Wave::Saw, 0, 0.16, 1600, 220, 0.6, 0.002, 14},
                     {Wave::Square, 0, 0.16, 1610, 225, 0.35, 0.002, 14},
                     {Wave::Noise, 0, 0.05, 8000, 4000, 0.3, 0.001, 60}},
                    0.5});
    list.push_back({"shot_bomb",
                    {{Wave::Sine, 0, 0.38, 150, 38, 1.0, 0.003, 7},
                     {Wave::Noise, 0, 0.3, 1200, 200, 0.9, 0.002, 12}},
                    0.7});
    list.push_back({"shot_magic", run({88, 92, 95}, 0.045, 0.12, Wave::Sine, 22, 0.7), 0.45});
    // The fight.
    list.push_back({"hit",
                    {{Wave::Sine, 0, 0.07, 240, 110, 1.0, 0.001, 35},
                     {Wave::Noise, 0, 0.03, 3000, 1500, 0.5, 0.0005, 90}},
                    0.45});
    list.push_back({"kill",  // a coin: two bright notes
                    {{Wave::Square, 0, 0.07, note_hz(83), note_hz(83), 0.5, 0.002, 10},
                     {Wave::Square, 0.07, 0.24, note_hz(88), note_hz(88), 0.5, 0.002, 12},
                     {Wave::Sine, 0.07, 0.24, note_hz(100), note_hz(100), 0.2, 0.002, 16}},
                    0.5});
    list.push_back({"castle",  // a low, rough alarm
                    {{Wave::Saw, 0, 0.2, 330, 320, 0.7, 0.005, 4},
                     {Wave::Saw, 0.18, 0.28, 247, 220, 0.7, 0.005, 6},
                     {Wave::Noise, 0, 0.12, 900, 300, 0.5, 0.002, 20}},
                    0.7});
    // The match.
    {
        auto horn = run({60, 64, 67}, 0.12, 0.3, Wave::Saw, 5, 0.6);
        horn.push_back({Wave::Saw, 0.36, 0.45, note_hz(72), note_hz(72), 0.7, 0.02, 3});
        list.push_back({"wave_start", horn, 0.7});
    }
    list.push_back({"wave_clear", run({72, 76, 79, 84}, 0.08, 0.35, Wave::Triangle, 6), 0.7});
    {
        auto fall = run({67, 63, 60}, 0.28, 0.5, Wave::Triangle, 3, 0.8);
        fall.push_back({Wave::Sine, 0.84, 0.8, note_hz(48), note_hz(46), 0.9, 0.02, 2.5});
        list.push_back({"defeat", fall, 0.75});
    }
    {
        auto fanfare = run({72, 79, 84, 88}, 0.1, 0.5, Wave::Square, 4, 0.5);
        fanfare.push_back({Wave::Sine, 0.4, 0.6, note_hz(100), note_hz(100), 0.3, 0.01, 4, 12, 0.01});
        list.push_back({"unlock", fanfare, 0.7});
    }
    // Money and building.
    list.push_back({"buy",  // ka-ching
                    {{Wave::Noise, 0, 0.05, 5000, 3000, 0.7, 0.001, 40},
                     {Wave::Sine, 0.04, 0.22, note_hz(91), note_hz(91), 0.7, 0.002, 10},
                     {Wave::Sine, 0.04, 0.22, note_hz(98), note_hz(98), 0.4, 0.002, 12}},
                    0.55});
    list.push_back({"build",  // two knocks of a hammer
                    {{Wave::Sine, 0, 0.09, 190, 120, 1.0, 0.001, 30},
                     {Wave::Noise, 0, 0.04, 2500, 900, 0.6, 0.0005, 70},
                     {Wave::Sine, 0.12, 0.11, 230, 130, 1.0, 0.001, 28},
                     {Wave::Noise, 0.12, 0.04, 2500, 900, 0.6, 0.0005, 70}},
                    0.6});
    list.push_back({"sell",  // the coin falling back
                    {{Wave::Square, 0, 0.08, note_hz(88), note_hz(88), 0.45, 0.002, 10},
                     {Wave::Square, 0.08, 0.2, note_hz(81), note_hz(81), 0.45, 0.002, 12}},
                    0.5});
    // Controls.
    list.push_back({"button",
                    {{Wave::Sine, 0, 0.05, 1400, 1300, 0.6, 0.0005, 90},
                     {Wave::Noise, 0, 0.01, 6000, 6000, 0.25, 0.0003, 400}},
                    0.35});
    list.push_back({"refuse",  // a low double buzz
                    {{Wave::Square, 0, 0.09, 150, 140, 0.6, 0.003, 6},
                     {Wave::Square, 0.12, 0.12, 140, 120, 0.6, 0.003, 6}},
                    0.45});
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <assets_dir>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path dir = fs::path(argv[1]) / "Sound" / "sfx";
    bool ok = true;
    int count = 0;
    for (const Effect& e : effects()) {
        ok = wav::write(dir / (std::string(e.name) + ".wav"), render(e), 1, kRate, "gen_sounds") && ok;
        ++count;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("gen_sounds: %d effects in %s (%.0f ms)\n", count, dir.c_str(), ms);
    return ok ? 0 : 1;
}
