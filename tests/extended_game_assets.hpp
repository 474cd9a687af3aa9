#pragma once
// The assets folder of the test build with additions (tests/CMakeLists.txt, nr_extended_game):
// the shipped maps, and the shipped texts plus the twelfth kind's, which that build requires.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace nr::test {

/// Fills `dir` (made afresh) with the maps and texts the extended build starts from.
inline void write_extended_game_assets(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir / "text");
    fs::copy(fs::path(NR_ASSETS_DIR) / "maps", dir / "maps");
    for (const std::string code : {"en", "ko"}) {
        nlohmann::json texts = nlohmann::json::parse(std::ifstream(fs::path(NR_ASSETS_DIR) / "text" / (code + ".json")));
        texts["tower.test.name"] = "Test Tower";
        texts["tower.test.caption"] = code == "en" ? "Test" : "시험";
        texts["tower.test.about"] = code == "en" ? "A kind for the tests." : "시험용 타워.";
        std::ofstream(dir / "text" / (code + ".json")) << texts.dump(2);
    }
}

}  // namespace nr::test
