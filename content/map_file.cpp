/*
 * Turns map files into MapData, or throws MapFileError at the first rule broken, naming the file,
 * the field and the reason. load_maps reads the list, then passes the listed files through
 * load_map_file and parse_map, which gives each text a MapChecker of its own. The checker reads
 * the road, tests its rules and geometry, and reads the places last, because the later steps lean
 * on what the earlier ones established. It keeps road positions as doubles beside the floats of
 * MapData, so its comparisons use the file's values with one tolerance.
 */
#include "content/map_file.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/map_json.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
#include "platform/number_chars.hpp"
#include "platform/quoted.hpp"

namespace nr {

namespace {

using Json = nlohmann::json;

// Positions in map files are whole or half units; this only absorbs float rounding.
constexpr double eps = 0.01;

// Half of the 1080 x 1920 canvas, whose origin is its centre. check_on_canvas spells the same
// limits out in its messages, so both places change together.
constexpr double canvas_half_w = 540, canvas_half_h = 960;

std::string num(double v) {
    char buf[32];
    auto res = double_to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// A bad input shown in a message: cut short and escaped, however long or odd it is.
std::string in_quotes(std::string_view s) { return nr::quoted(s); }

std::string road_field(std::size_t i) { return "road[" + std::to_string(i) + "]"; }
std::string place_field(std::size_t i) { return "places[" + std::to_string(i) + "]"; }

// "SS" counts as a point, so it must have no size and is skipped as paving, but the path starts
// only at "S". A road whose sole start is "SS" is refused by check_road_rules.
bool is_start(std::string_view n) { return n == "S" || n == "SS"; }
bool is_waypoint(std::string_view n) { return n == "B" || n == "BB"; }
bool is_point(std::string_view n) { return is_start(n) || is_waypoint(n); }

// Records where the first syntax error is, since the DOM parser's own out-of-range errors carry no position.
class ErrorSax final : public nlohmann::json_sax<Json> {
public:
    std::optional<std::size_t> position;
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const Json::exception& ex) override {
        position = pos;
        message = ex.what();
        return false;
    }
};

struct Rect {
    double left, right, bottom, top;
};

Rect rect_of(double x, double y, double w, double h) { return {x - w / 2, x + w / 2, y - h / 2, y + h / 2}; }

bool overlaps(const Rect& a, const Rect& b) {
    // The sides must cross by more than eps on both axes, so neighbours that only touch pass. Two
    // 120-unit squares centred at x 0 and x 120 share the side x = 60, and 60 < 60 - 0.01 is
    // false.
    return a.left < b.right - eps && b.left < a.right - eps && a.bottom < b.top - eps && b.bottom < a.top - eps;
}

bool inside_map_area(const Rect& r) {
    return r.left >= map_area_left - eps && r.right <= map_area_right + eps && r.bottom >= map_area_bottom - eps &&
           r.top <= map_area_top + eps;
}

const std::string area_text = "outside the map area (x " + num(map_area_left) + ".." + num(map_area_right) + ", y " +
                              num(map_area_bottom) + ".." + num(map_area_top) + ")";

// A maximal straight run of the path: consecutive segments on the same line.
struct Stretch {
    bool horizontal;
    double line;   // y of a horizontal stretch, x of a vertical one
    double lo, hi; // extent along the line, between waypoint centres
    std::size_t from, to; // road indices of its first and last point
};

struct Doubles {
    double x = 0, y = 0, w = 0, h = 0;
};

// Things on the road grouped by orientation and line (y of a horizontal one, x of a vertical
// one), so that a check looks only at its own line: the checks stay linear in the road's size.
template <class T>
using ByLine = std::map<std::pair<bool, double>, T>;

// Calls fn for each group whose line is within eps of `line`.
template <class T, class Fn>
void for_lines_near(const ByLine<T>& groups, bool horizontal, double line, Fn fn) {
    for (auto it = groups.lower_bound({horizontal, line - eps});
         it != groups.end() && it->first.first == horizontal && it->first.second <= line + eps; ++it)
        fn(it->second);
}

// Sorted spans joined where they meet (within eps): disjoint, in order.
std::vector<std::pair<double, double>> joined(std::vector<std::pair<double, double>> spans) {
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> out;
    for (const auto& s : spans) {
        // After sorting by start, only the last span in out can meet the next one. {0, 100},
        // {100.005, 200} and {250, 300} give {0, 200} and {250, 300}. Taking the larger end keeps
        // a long span from being cut by a short one inside it.
        if (!out.empty() && s.first <= out.back().second + eps)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    }
    return out;
}

// Stretches of one line sorted by where they start, with the furthest end reached so far.
struct LineStretches {
    std::vector<double> lo;
    // max_hi[i] is the largest end among stretches 0 to i. Stretches 0..500 and 100..200 give lo
    // {0, 100} and max_hi {500, 500}, so one binary search in lo and one look here tell whether
    // some stretch reaches far enough.
    std::vector<double> max_hi;
};

// Checks one document: check fills road_ and stretches_ and does not clear them, so each document
// needs a new object, as parse_map makes one.
class MapChecker {
public:
    explicit MapChecker(const std::string& file) : file_(file) {}

    // Throws instead of returning, and callers depend on it: member dereferences its pointer right
    // after the test. A message reads "Easy0.json: road[2].x: missing".
    [[noreturn]] void fail(const std::string& field, const std::string& reason) const {
        throw MapFileError(file_ + ": " + field + ": " + reason);
    }

    MapData check(std::string_view text) {
        const MapJson doc = parse(text);
        if (!doc.is_object()) fail("document", "expected an object, got " + type_of(doc));

        MapData map;
        map.name = string_of(doc, "name", "name");
        const std::string stem = std::filesystem::path(file_).stem().string();
        if (map.name != stem) fail("name", "expected " + in_quotes(stem) + " (the file's name), got " + in_quotes(map.name));

        read_difficulty(doc, map);
        read_unlock(doc, map);
        // The order matters from here. read_road fills road_ and map.road; check_road_rules makes
        // sure of an "S" ahead of the waypoints, a "B" and a closing "BB"; check_geometry can then
        // build a path of at least three points; read_places needs the road to test overlaps.
        read_road(array_of(doc, "road", "road"), map);
        check_road_rules(map);
        check_geometry(map);
        read_places(array_of(doc, "places", "places"), map);
        return map;
    }

private:
    std::string file_;
    // Same length and order as map.road, so one index serves both. Points have w and h of 0.
    std::vector<Doubles> road_; // exact values behind map.road, for the geometry checks
    std::vector<Stretch> stretches_;

    MapJson parse(std::string_view text) const {
        // One pass for a good file; a bad one is read again to say where it went wrong.
        if (std::optional<MapJson> doc = MapJson::parse(text)) return std::move(*doc);
        ErrorSax sax;
        if (!Json::sax_parse(text.begin(), text.end(), &sax) || sax.position) {
            std::string msg = sax.message;
            // Drop the library's "[json.exception.parse_error.101] " tag.
            if (auto close = msg.find("] "); !msg.empty() && msg[0] == '[' && close != std::string::npos)
                msg.erase(0, close + 2);
            // Some library messages, such as the one for a number out of range, name no line, so
            // it is counted from the text. With the only newline at index 1 and the error at 8,
            // the line is 1 + 1 = 2 and the column 8 - 1 - 1 = 6.
            if (msg.find("line ") == std::string::npos && sax.position) {
                const std::size_t at = std::min(*sax.position, text.size());
                const std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
                const std::size_t nl = text.rfind('\n', at == 0 ? 0 : at - 1);
                const std::size_t column = nl == std::string_view::npos || at == 0 ? at : at - nl - 1;
                msg += " at line " + std::to_string(line) + ", column " + std::to_string(column);
            }
            fail("json", msg.empty() ? "not a JSON document" : msg);
        }
        // The DOM parser refused what the event parser took: no position to give.
        fail("json", "not a JSON document");
    }

    static std::string type_of(const MapJson& j) { return j.type_name(); }

    // The reference points into obj, so it is usable only while the document parsed in check
    // lives. Only absence is refused here; the callers test the type.
    const MapJson& member(const MapJson& obj, const char* key, const std::string& field) const {
        const MapJson* v = obj.find(key);
        if (!v) fail(field, "missing");
        return *v;
    }

    std::string string_of(const MapJson& obj, const char* key, const std::string& field) const {
        const MapJson& v = member(obj, key, field);
        if (!v.is_string()) fail(field, "expected a string, got " + type_of(v));
        return v.text();
    }

    const MapJson& array_of(const MapJson& obj, const char* key, const std::string& field) const {
        const MapJson& v = member(obj, key, field);
        if (!v.is_array()) fail(field, "expected an array, got " + type_of(v));
        return v;
    }

    double number_of(const MapJson& v, const std::string& field) const {
        if (!v.is_number()) fail(field, "expected a number, got " + type_of(v));
        const double d = v.number();
        // The parser already turns 1e999 into an error; this guards documents built some other way.
        if (!std::isfinite(d)) fail(field, "expected a finite number");
        return d;
    }

    double number_of(const MapJson& obj, const char* key, const std::string& field) const {
        return number_of(member(obj, key, field), field);
    }

    void check_on_canvas(double x, double y, const std::string& field) const {
        if (std::abs(x) > canvas_half_w) fail(field + ".x", num(x) + " is outside the canvas (-540..540)");
        if (std::abs(y) > canvas_half_h) fail(field + ".y", num(y) + " is outside the canvas (-960..960)");
    }

    // Optional: a map without one is titled by its name on the map selection.
    void read_difficulty(const MapJson& doc, MapData& map) const {
        if (!doc.find("difficulty")) return;
        map.difficulty = string_of(doc, "difficulty", "difficulty");
        // The message lists the three names by hand, so a change to map_difficulties has to be
        // matched there.
        if (std::find(map_difficulties.begin(), map_difficulties.end(), map.difficulty) == map_difficulties.end())
            fail("difficulty", "expected \"Easy\", \"Normal\" or \"Hard\", got " + in_quotes(map.difficulty));
    }

    // Optional: absent or null, the map offers no kind.
    void read_unlock(const MapJson& doc, MapData& map) const {
        const MapJson* it = doc.find("unlock");
        if (!it || it->is_null()) return;
        if (!it->is_object()) fail("unlock", "expected an object or null, got " + type_of(*it));
        const std::string key = string_of(*it, "kind", "unlock.kind");
        const TowerKind kind = kind_keyed(key);
        // TowerKind::Count stands for "no such kind" and has to be refused before row_of is called
        // with it.
        if (kind == TowerKind::Count) fail("unlock.kind", "no tower kind has the key " + in_quotes(key));
        if (row_of(kind).open_from_start)
            fail("unlock.kind", "the kind " + in_quotes(key) + " is open from the start; there is nothing to unlock");
        const MapJson& level = member(*it, "level", "unlock.level");
        if (!level.is_number_integer()) fail("unlock.level", "expected a whole number, got " + type_of(level));
        const long long l = level.integer();
        // The range is tested on the long long, before the cast to int, so an oversized level is
        // refused rather than narrowed. Level 2 passes, 1 does not.
        if (l < 2 || l > 1'000'000)
            fail("unlock.level", "expected a level from 2 to 1000000 (a game starts at 1), got " + std::to_string(l));
        map.unlock = MapUnlock{kind, static_cast<int>(l)};
    }

    void read_road(const MapJson& road, MapData& map) {
        for (std::size_t i = 0; i < road.size(); ++i) {
            const std::string field = road_field(i);
            const MapJson& e = road[i];
            if (!e.is_object()) fail(field, "expected an object, got " + type_of(e));
            const std::string name = string_of(e, "name", field + ".name");
            if (name.empty()) fail(field + ".name", "a road child needs a name");
            Doubles d;
            d.x = number_of(e, "x", field + ".x");
            d.y = number_of(e, "y", field + ".y");
            check_on_canvas(d.x, d.y, field);
            const bool point = is_point(name);
            // One loop rules both sizes: a point may leave them out or give 0, and a piece must
            // give both above 0. A size the point leaves out stays 0, so its rectangle has no
            // area.
            for (const char* key : {"w", "h"}) {
                const std::string sub = field + "." + key;
                const MapJson* it = e.find(key);
                double v = 0;
                if (it) v = number_of(*it, sub);
                if (point && v != 0) fail(sub, "the point " + in_quotes(name) + " has no size; leave it out or 0");
                if (!point && !it) fail(sub, "missing: the road piece " + in_quotes(name) + " needs a size");
                if (!point && v <= 0) fail(sub, "the road piece " + in_quotes(name) + " needs a positive size, got " + num(v));
                (key[0] == 'w' ? d.w : d.h) = v;
            }
            if (const Rect r = rect_of(d.x, d.y, d.w, d.h); !inside_map_area(r))
                fail(field, point ? "the point lies " + area_text
                                  : "the piece (x " + num(r.left) + ".." + num(r.right) + ", y " + num(r.bottom) + ".." +
                                        num(r.top) + ") reaches " + area_text);
            // The two lists grow together, after the entry's last test, so index i names the same
            // road child in both.
            road_.push_back(d);
            map.road.push_back(MapPiece{name, float(d.x), float(d.y), float(d.w), float(d.h)});
        }
    }

    void check_road_rules(const MapData& map) const {
        const auto s = std::find_if(map.road.begin(), map.road.end(), [](const MapPiece& p) { return p.name == "S"; });
        if (s == map.road.end()) fail("road", "no start point \"S\"");
        const std::size_t first_start = std::size_t(s - map.road.begin());
        std::optional<std::size_t> end;
        bool any_b = false, any_laser_child = false;
        for (std::size_t i = 0; i < map.road.size(); ++i) {
            const std::string& n = map.road[i].name;
            const std::string field = road_field(i) + ".name";
            // check_geometry puts the waypoints on the path in file order and expects the start
            // ahead of them, so S, B, BB passes and B, S, BB stops here.
            if (is_waypoint(n) && i < first_start)
                fail(field, "the waypoint " + in_quotes(n) + " comes before the first start point \"S\" (" +
                                road_field(first_start) + ")");
            if (n == "B") {
                any_b = true;
                if (end) fail(field, "the waypoint \"B\" comes after the end \"BB\" (" + road_field(*end) + "); \"BB\" must be the last waypoint");
            }
            // end holds the index of the first "BB", which lets both messages point to it. This
            // test and the one above make "BB" the last waypoint: B, BB, B fails at the second
            // "B".
            if (n == "BB") {
                if (end) fail(field, "a second end \"BB\" (the first is " + road_field(*end) + "); a road has exactly one");
                end = i;
            }
            if (n != "B" && n != "BB" && n != "S") any_laser_child = true;
        }
        if (!end) fail("road", "no end \"BB\"");
        if (!any_b) fail("road", "no waypoint \"B\"");
        if (!any_laser_child)
            fail("road", "every child is \"B\", \"BB\" or \"S\", so a laser tower could never lie on the road");
    }

    // Monsters walk straight from the first "S" through every waypoint; each stretch must be paved by
    // pieces of its orientation ("H" across, any other piece name up and down) and no piece may lie off the path.
    void check_geometry(const MapData& map) {
        std::vector<std::size_t> path;
        for (std::size_t i = 0; i < map.road.size(); ++i) {
            const std::string& n = map.road[i].name;
            // path.empty() lets only the first "S" in; pieces, "SS" and any later "S" are passed
            // over. path holds road indices, so errors can name the entry.
            if ((n == "S" && path.empty()) || is_waypoint(n)) path.push_back(i);
        }
        for (std::size_t k = 1; k < path.size(); ++k) {
            const Doubles& a = road_[path[k - 1]];
            const Doubles& b = road_[path[k]];
            const double dx = b.x - a.x, dy = b.y - a.y;
            // Both differences within eps mean no step at all. Once this test and the next have
            // passed, exactly one of dx and dy exceeds eps, so horizontal can be read from dy
            // alone.
            if (std::abs(dx) <= eps && std::abs(dy) <= eps) fail(road_field(path[k]), "same position as " + road_field(path[k - 1]));
            if (std::abs(dx) > eps && std::abs(dy) > eps)
                fail(road_field(path[k]), "not in line with " + road_field(path[k - 1]) +
                                              " (monsters walk straight; the step must be horizontal or vertical)");
            const bool horizontal = std::abs(dy) <= eps;
            const double line = horizontal ? a.y : a.x;
            const double lo = std::min(horizontal ? a.x : a.y, horizontal ? b.x : b.y);
            const double hi = std::max(horizontal ? a.x : a.y, horizontal ? b.x : b.y);
            // A step along the same line widens the last stretch instead of starting another. S at
            // x 0, B at 200 and BB at 500 on one y give a single stretch 0..500; turning back to
            // 100 on the way would not change it.
            if (!stretches_.empty() && stretches_.back().horizontal == horizontal &&
                std::abs(stretches_.back().line - line) <= eps) {
                stretches_.back().lo = std::min(stretches_.back().lo, lo);
                stretches_.back().hi = std::max(stretches_.back().hi, hi);
                stretches_.back().to = path[k];
            } else {
                stretches_.push_back(Stretch{horizontal, line, lo, hi, path[k - 1], path[k]});
            }
        }
        const ByLine<std::vector<std::pair<double, double>>> paving = paving_by_line(map);
        for (const Stretch& s : stretches_) check_paved(paving, s);

        ByLine<LineStretches> by_line;
        {
            ByLine<std::vector<std::pair<double, double>>> spans;
            for (const Stretch& s : stretches_) spans[{s.horizontal, s.line}].emplace_back(s.lo, s.hi);
            for (auto& [key, list] : spans) {
                // Sorted starts are what upper_bound needs below, and max_hi is only right when
                // filled in that order. Lines a hair apart keep separate keys; for_lines_near
                // visits them together.
                std::sort(list.begin(), list.end());
                LineStretches& l = by_line[key];
                for (const auto& [lo, hi] : list) {
                    l.lo.push_back(lo);
                    l.max_hi.push_back(l.max_hi.empty() ? hi : std::max(l.max_hi.back(), hi));
                }
            }
        }
        const double half = map_road_width / 2;
        for (std::size_t i = 0; i < map.road.size(); ++i) {
            if (is_point(map.road[i].name)) continue;
            // Names other than "H" are taken as vertical. paving_by_line makes the same choice,
            // and the two must agree.
            const bool horizontal = map.road[i].name == "H";
            const Rect r = rect_of(road_[i].x, road_[i].y, road_[i].w, road_[i].h);
            const double centre = horizontal ? road_[i].y : road_[i].x;
            const double lo = horizontal ? r.left : r.bottom, hi = horizontal ? r.right : r.top;
            // On a stretch: one that starts early enough (lo >= s.lo - half - eps) reaches far enough.
            bool on_path = false;
            for_lines_near(by_line, horizontal, centre, [&](const LineStretches& l) {
                // A piece may stick out half a road width past either end of a stretch: were the
                // road 100 wide, the stretch 0..500 would take pieces within -50..550. n counts
                // the stretches that start early enough, so n - 1 is the last of them and 0 means
                // none.
                const auto n = std::upper_bound(l.lo.begin(), l.lo.end(), lo + half + eps) - l.lo.begin();
                if (n > 0 && l.max_hi[static_cast<std::size_t>(n - 1)] >= hi - half - eps) on_path = true;
            });
            if (!on_path)
                fail(road_field(i), horizontal ? "the \"H\" piece lies on no horizontal stretch of the path"
                                               : "the vertical piece " + in_quotes(map.road[i].name) +
                                                     " lies on no vertical stretch of the path");
        }
    }

    // For each line, the stretches of road its pieces pave: pieces of the line's orientation
    // centred on it and covering the road's whole width.
    ByLine<std::vector<std::pair<double, double>>> paving_by_line(const MapData& map) const {
        const double half = map_road_width / 2;
        ByLine<std::vector<std::pair<double, double>>> spans;
        for (std::size_t i = 0; i < map.road.size(); ++i) {
            const std::string& n = map.road[i].name;
            if (is_point(n)) continue;
            const bool horizontal = n == "H";
            const Rect r = rect_of(road_[i].x, road_[i].y, road_[i].w, road_[i].h);
            const double centre = horizontal ? road_[i].y : road_[i].x;
            const double across_lo = horizontal ? r.bottom : r.left, across_hi = horizontal ? r.top : r.right;
            // A piece narrower than the road by more than the tolerance does not pave. That raises
            // no error by itself: the stretch under it fails in check_paved unless other pieces
            // cover it.
            if (across_lo > centre - half + eps || across_hi < centre + half - eps) continue;
            spans[{horizontal, centre}].emplace_back(horizontal ? r.left : r.bottom, horizontal ? r.right : r.top);
        }
        for (auto& [key, list] : spans) list = joined(std::move(list));
        return spans;
    }

    void check_paved(const ByLine<std::vector<std::pair<double, double>>>& paving, const Stretch& s) const {
        const double half = map_road_width / 2;
        // Stretches end at waypoint centres, so the paving must go half a width further to fill
        // the corner. With a width of 100, the stretch 0..500 needs paving over -50..550.
        const double from = s.lo - half, to = s.hi + half;
        // Pieces centred a hair apart sit in groups of their own; they pave together.
        std::vector<const std::vector<std::pair<double, double>>*> groups;
        for_lines_near(paving, s.horizontal, s.line, [&](const auto& g) { groups.push_back(&g); });
        std::vector<std::pair<double, double>> merged;
        const std::vector<std::pair<double, double>>* spans = groups.size() == 1 ? groups.front() : &merged;
        if (groups.size() > 1) {
            for (const auto* g : groups) merged.insert(merged.end(), g->begin(), g->end());
            merged = joined(std::move(merged));
        }
        // The joined span that starts last at or before the stretch's start must reach its end.
        auto it = std::upper_bound(spans->begin(), spans->end(), std::make_pair(from + eps, std::numeric_limits<double>::infinity()));
        // Joined spans do not meet, so one span alone must cover the stretch. For -50..550, the
        // spans {-50, 300} and {310, 550} fail: the first starts in time but ends at 300. An
        // iterator at begin means that no span starts early enough, or that there are none.
        const bool paved = it != spans->begin() && std::prev(it)->second >= to - eps;
        if (!paved) {
            const Doubles& a = road_[s.from];
            const Doubles& b = road_[s.to];
            fail(road_field(s.to), std::string("the ") + (s.horizontal ? "horizontal" : "vertical") + " stretch from " +
                                       road_field(s.from) + " (" + num(a.x) + ", " + num(a.y) + ") to (" + num(b.x) +
                                       ", " + num(b.y) + ") is not paved by " +
                                       (s.horizontal ? "\"H\" pieces" : "vertical pieces") + " " +
                                       num(map_road_width) + " wide reaching " + num(half) + " past both ends");
        }
    }

    void read_places(const MapJson& places, MapData& map) const {
        const auto most = static_cast<std::size_t>(keys::max_places);
        // The upper limit is the same constant from which reserve_triggers in main_scene.cpp sizes
        // the trigger engine.
        if (places.empty() || places.size() > most)
            fail("places", "expected 1 to " + std::to_string(most) + " places, got " + std::to_string(places.size()));
        std::vector<Rect> squares;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::string field = place_field(i);
            const MapJson& e = places[i];
            if (!e.is_object()) fail(field, "expected an object, got " + type_of(e));
            const std::string name = string_of(e, "name", field + ".name");
            if (name != "R" && name != "N" && name != "X" && !name.empty())
                fail(field + ".name", "expected \"R\", \"N\", \"X\" or \"\", got " + in_quotes(name));
            const double x = number_of(e, "x", field + ".x");
            const double y = number_of(e, "y", field + ".y");
            check_on_canvas(x, y, field);
            // The size comes from map_place_size, but the message below says 120 x 120 in words,
            // so the two change together.
            const Rect sq = rect_of(x, y, map_place_size, map_place_size);
            if (!inside_map_area(sq)) fail(field, "the 120 x 120 place reaches " + area_text);
            for (std::size_t r = 0; r < road_.size(); ++r) {
                // Points are skipped because a rectangle without area still overlaps when it lies
                // inside the square, and a place over an "SS" would be refused.
                if (is_point(map.road[r].name)) continue;
                if (overlaps(sq, rect_of(road_[r].x, road_[r].y, road_[r].w, road_[r].h)))
                    fail(field, "the place overlaps the road piece " + road_field(r));
            }
            // squares holds the places already accepted, so each pair is compared once and the
            // later of the two is named as the field.
            for (std::size_t j = 0; j < squares.size(); ++j)
                if (overlaps(sq, squares[j])) fail(field, "the place overlaps " + place_field(j));
            squares.push_back(sq);
            map.places.push_back(MapPlace{name, float(x), float(y)});
        }
    }
};

// The rest of the stream, in blocks (not a character at a time); bad() tells a failed read.
std::string read_all(std::istream& in) {
    std::string text;
    // The last read comes up short and fails, yet gcount still tells how much it got, hence the
    // second condition of the loop. 20000 bytes arrive as 16384 and 3616, then a read of 0 ends
    // it.
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    return text;
}

} // namespace

// file_name serves the messages and the rule that the map's name matches it; it is not opened, so
// a text held in memory can be checked as if it came from "Easy0.json".
MapData parse_map(std::string_view json_text, const std::string& file_name) {
    return MapChecker(file_name).check(json_text);
}

MapData load_map_file(const std::filesystem::path& file) {
    const std::string label = file.filename().string();
    // With an error code the test does not throw: a missing file counts as no directory, and the
    // open below reports it. Directories are refused first because some systems open one as a
    // stream and fail only on reading.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw MapFileError(label + ": file: " + file.string() + " is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapFileError(label + ": file: cannot open " + file.string() + ": " + std::strerror(errno));
    std::string text = read_all(in);
    // Tested before parsing, so that a read that broke off is reported as such and not as
    // malformed JSON.
    if (in.bad()) throw MapFileError(label + ": file: cannot read " + file.string());
    return parse_map(text, label);
}

std::vector<std::string> read_map_list(const std::filesystem::path& maps_dir) {
    const std::filesystem::path file = maps_dir / map_list_file;
    const std::string label = map_list_file;
    auto fail = [&](const std::string& field, const std::string& reason) -> void {
        throw MapFileError(label + ": " + field + ": " + reason);
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("file", "cannot open " + file.string() + ": " + std::strerror(errno));
    const std::string text = read_all(in);
    // With exceptions off, the parser returns a discarded value, which lets the failure leave as
    // MapFileError like the others here.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) fail("json", "not a JSON document");
    if (!doc.is_object() || !doc.contains("maps")) fail("maps", "missing (expected {\"maps\": [\"Easy0.json\", ...]})");
    const Json& maps = doc["maps"];
    if (!maps.is_array() || maps.empty()) fail("maps", "expected a list of at least one map file");
    std::vector<std::string> files;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string field = "maps[" + std::to_string(i) + "]";
        if (!maps[i].is_string()) fail(field, std::string("expected a file name, got ") + maps[i].type_name());
        const std::string name = maps[i].get<std::string>();
        // A plain file next to the list: no folders, so the list cannot reach outside the assets.
        const std::filesystem::path p(name);
        // "Easy0.json" passes; "more/Easy0.json" has a parent path, ".json" starts with a dot and
        // "Easy0.txt" has another extension.
        if (name.empty() || p.has_parent_path() || p.filename() != p || name.front() == '.' || p.extension() != ".json")
            fail(field, "expected the name of a .json file in the maps folder, got " + in_quotes(name));
        if (std::find(files.begin(), files.end(), name) != files.end()) fail(field, in_quotes(name) + " is listed twice");
        files.push_back(name);
    }
    return files;
}

std::vector<MapData> load_maps(const std::filesystem::path& maps_dir) {
    // The maps come back in the order of the list, and wire_controllers copies their unlocks in
    // that order. One bad file throws, so no partial list is returned.
    std::vector<MapData> maps;
    for (const std::string& file : read_map_list(maps_dir)) maps.push_back(load_map_file(maps_dir / file));
    return maps;
}

float map_path_length(const MapData& map) {
    double length = 0;
    const MapPiece* prev = nullptr;
    // Walking starts at the first "S" and adds the straight distance to each waypoint after it. S
    // (0, 0), B (300, 0), BB (300, 400) give 300 + 400 = 700. A road without "S" gives 0, and
    // ground walked twice counts twice.
    for (const MapPiece& p : map.road) {
        if (!prev) {
            if (p.name == "S") prev = &p;
            continue;
        }
        if (!is_waypoint(p.name)) continue;
        length += std::hypot(double(p.x) - prev->x, double(p.y) - prev->y);
        prev = &p;
    }
    return float(length);
}

} // namespace nr
