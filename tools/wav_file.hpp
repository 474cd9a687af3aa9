// Writing 16-bit PCM WAV files, shared by the sound generators.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wav {

inline void put16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

inline void put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((v >> (8 * i)) & 255);
        f.write(&c, 1);
    }
}

// Writes interleaved float samples (already within -1..1) as 16-bit PCM; false (with a message
// naming `tool`) when the file cannot be written.
inline bool write(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate,
                  const char* tool) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, file.c_str());
        return false;
    }
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * 2));
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, data);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

}  // namespace wav
