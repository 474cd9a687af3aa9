// Map loader under arbitrary bytes: a bad file may only ever end in MapFileError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/map_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        nr::MapData map = nr::parse_map(text, "fuzz.json");
        // A map that passed the checks must be usable by the rest of the game.
        (void)nr::map_path_length(map);
    } catch (const nr::MapFileError&) {
        // The expected outcome for broken input; anything else escapes and aborts the run.
    }
    return 0;
}
