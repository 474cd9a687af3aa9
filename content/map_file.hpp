#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/map_unlock.hpp"

namespace nr {

/// A child of a map's road, in child order: "S"/"SS" start points, "B" waypoints, the "BB" end (points,
/// w = h = 0), "H" horizontal pieces and pieces of any other name (vertical), sized in canvas units.
struct MapPiece {
    std::string name; ///< scene-object name of the road child
    float x = 0;      ///< centre, canvas units (origin at the canvas centre, y up)
    float y = 0;      ///< centre, canvas units
    float w = 0;      ///< width of a piece; 0 for a point
    float h = 0;      ///< height of a piece; 0 for a point
};

/// A building place: "R" (locked, 100), "N" (locked, 10), "X" (never for sale) or "" (open).
struct MapPlace {
    std::string name; ///< scene-object name, which gives the place's kind
    float x = 0;      ///< centre of its 120 x 120 square, canvas units
    float y = 0;      ///< centre of its 120 x 120 square, canvas units
};

/// The difficulties a map may name; the map selection gives each its own colour.
inline constexpr std::array<std::string_view, 3> map_difficulties{"Easy", "Normal", "Hard"};

/// One map as read from assets/maps/<name>.json, already checked.
struct MapData {
    std::string name;             ///< the map's name, equal to its file's stem ("Easy0")
    std::string difficulty;       ///< one of map_difficulties, or empty when the file names none
    MapUnlock unlock;             ///< the kind reaching a level on it unlocks, or none
    std::vector<MapPiece> road;   ///< road children in child order
    std::vector<MapPlace> places; ///< places in child order; a place's index is its place index
};

/// Thrown for a malformed map; what() reads "<file>: <field>: <reason>", e.g. "Easy0.json: road[3].x: expected a number".
struct MapFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Side of a building place's square, canvas units.
inline constexpr float map_place_size = 120;
/// Width of the road, canvas units.
inline constexpr float map_road_width = 100;
/// The part of the canvas a map may use: left, right, bottom and top edges (between the top bar and the panels).
inline constexpr float map_area_left = -530, map_area_right = 530, map_area_bottom = -510, map_area_top = 790;

/// Parses and checks one map document; file_name (e.g. "Easy0.json") heads every error and its stem must equal "name".
MapData parse_map(std::string_view json_text, const std::string& file_name); // throws MapFileError
/// Reads and parses a map file; a missing or unreadable file is a MapFileError too.
MapData load_map_file(const std::filesystem::path& file); // throws MapFileError

/// The list of the maps, in map-number order, in the maps folder.
inline constexpr const char* map_list_file = "maps.json";
/// The map files that <maps_dir>/maps.json lists, in order ({"maps": ["Easy0.json", ...]}); each a
/// plain .json file name, listed once. Throws MapFileError ("maps.json: maps[2]: ...").
std::vector<std::string> read_map_list(const std::filesystem::path& maps_dir);
/// Every listed map, read and checked, in map-number order. Throws MapFileError.
std::vector<MapData> load_maps(const std::filesystem::path& maps_dir);

/// Walking distance of a monster: from the first "S" through every "B" and the "BB", in child order.
float map_path_length(const MapData& map);

} // namespace nr
