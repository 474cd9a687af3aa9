// Scenario parser under arbitrary bytes: a bad script may only ever end in ScenarioError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scenario.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)nr::parse_scenario(text);
    } catch (const nr::ScenarioError&) {
        // The expected outcome for broken input; anything else escapes and aborts the run.
    }
    return 0;
}
