// The maps from their data: road parents with their pieces and points, place parents with
// their places, and the small previews on the map-selection cards.
#include <algorithm>
#include <string>

#include "content/trigger_layers.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

bool is_point(const std::string& n) { return n == "S" || n == "SS" || n == "B" || n == "BB"; }

// Shots of the kinds that lie on road pieces (the beam and strike towers have no range).
std::size_t beam_room() {
    std::size_t n = 0;
    for (const TowerKindRow& kind : tower_kinds)
        if (kind.range <= 0.0f) n += static_cast<std::size_t>(kind.pool_copies);
    return n;
}

void build_road(SceneObject& road, const MapData& map) {
    // Pieces first and points after them, so corners, the portal and the castle are drawn over
    // the road. The game reads only the order of the points among themselves.
    for (const MapPiece& piece : map.road) {
        if (is_point(piece.name)) continue;
        SceneObject& o = make_image(road, piece.name, piece.name == "H" ? "Image/Road/H" : "Image/Road/V",
                                    Size{piece.w, piece.h}, Pos{piece.x, piece.y});
        // One road-wide square of road repeated along the piece, not one square stretched over it.
        o.get_component<Image>()->tile = {map_road_width, map_road_width};
    }
    for (const MapPiece& point : map.road) {
        if (!is_point(point.name)) continue;
        if (point.name == "B") {
            make_image(road, "B", "Image/Road/Corner", Size{map_road_width, map_road_width}, Pos{point.x, point.y});
        } else if (point.name == "BB") {
            SceneObject& end = make_image(road, "BB", "Image/Road/End", Size{120.0f, 120.0f}, Pos{point.x, point.y});
            auto& t = end.add_component<CircleTrigger>();
            t.set_layer(trigger_layer::road_end);
            t.set_radius(40.0f);
        } else {
            make_image(road, point.name, "Image/Road/Start", Size{120.0f, 120.0f}, Pos{point.x, point.y});
        }
    }
    // Beams and strikes lie on the road's children: room for every one the pools hold.
    for (SceneObject* c : road.children()) c->reserve_children(beam_room());
}

void build_places(SceneObject& places, const MapData& map, Ingame_Manager* im) {
    for (const MapPlace& place : map.places) {
        const char* picture = "Image/Place/Open";
        if (place.name == "R" || place.name == "N") picture = "Image/Place/Rock";
        if (place.name == "X") picture = "Image/Place/Cancel";
        SceneObject& o = make_image(places, place.name, picture, Size{map_place_size, map_place_size}, Pos{place.x, place.y});
        // The action form: every place is the pressed control itself.
        o.add_component<Button>().on_click([im](SceneObject&) { im->Click_Place(); });
    }
}

}  // namespace

void build_maps(SceneParts& p, SceneObject& ingame) {
    Ingame_Manager& im = *p.ingame_manager;
    Resources& res = p.services.resources();
    im.Rock_Image = res.load_picture("Image/Place/Rock");
    im.UnRock_Image = res.load_picture("Image/Place/UnRock");
    im.Cancel = res.load_picture("Image/Place/Cancel");

    im.Road_Parents_List.clear();
    im.Tower_Place_Parents_List.clear();
    for (const MapData& map : p.maps) {
        // At the match screen's origin, unturned: road positions are match-screen positions.
        SceneObject& road = make_node(ingame, map.name + "_Road");
        build_road(road, map);
        SceneObject& places = make_node(ingame, map.name + "_Tower");
        build_places(places, map, &im);
        // Map_Setting shows the one in play.
        road.set_active(false);
        places.set_active(false);
        im.Road_Parents_List.push_back(road.ref());
        im.Tower_Place_Parents_List.push_back(places.ref());
    }
}

void build_map_preview(SceneObject& holder, const MapData& map, Vec2 size) {
    const float area_w = map_area_right - map_area_left, area_h = map_area_top - map_area_bottom;
    const float s = std::min(size.x / area_w, size.y / area_h);
    const float cx = (map_area_left + map_area_right) / 2.0f, cy = (map_area_bottom + map_area_top) / 2.0f;
    auto at = [&](float x, float y) { return Pos{(x - cx) * s, (y - cy) * s}; };

    make_image(holder, "Ground", "Image/UI/Map_Background", Size{area_w * s, area_h * s}, Pos{});
    for (const MapPiece& piece : map.road) {
        if (is_point(piece.name)) continue;
        make_image(holder, "Piece", "", Size{std::max(piece.w * s, 4.0f), std::max(piece.h * s, 4.0f)},
                   at(piece.x, piece.y), Color{222, 184, 122, 255});
    }
    for (const MapPlace& place : map.places) {
        Color c{150, 150, 150, 255};
        if (place.name == "X") c = Color{200, 70, 60, 255};
        if (place.name != "R" && place.name != "N" && place.name != "X") c = Color{120, 220, 100, 255};
        make_image(holder, "Place", "", Size{map_place_size * s * 0.8f, map_place_size * s * 0.8f}, at(place.x, place.y), c);
    }
    for (const MapPiece& point : map.road) {
        if (point.name == "S")
            make_image(holder, "Start", "Image/Road/Start", Size{34.0f, 34.0f}, at(point.x, point.y));
        else if (point.name == "BB")
            make_image(holder, "End", "Image/Road/End", Size{36.0f, 36.0f}, at(point.x, point.y));
    }
}

}  // namespace nr
