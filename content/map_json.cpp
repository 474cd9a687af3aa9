#include "content/map_json.hpp"

#include <nlohmann/json.hpp>

namespace nr {

namespace {
using Json = nlohmann::json;
}  // namespace

// Builds the tree from the parser's events. `open_` holds the arrays and objects not yet closed;
// a child is added to its parent only while the parent is the innermost open one, so the
// pointers stay valid.
class MapJsonBuilder final : public nlohmann::json_sax<Json> {
public:
    MapJson root;

    bool null() override { return put(MapJson::Kind::Null) != nullptr; }
    bool boolean(bool v) override {
        put(MapJson::Kind::Boolean)->boolean_ = v;
        return true;
    }
    bool number_integer(number_integer_t v) override {
        put(MapJson::Kind::Integer)->integer_ = v;
        return true;
    }
    bool number_unsigned(number_unsigned_t v) override {
        put(MapJson::Kind::Unsigned)->unsigned_ = v;
        return true;
    }
    bool number_float(number_float_t v, const string_t&) override {
        put(MapJson::Kind::Float)->float_ = v;
        return true;
    }
    bool string(string_t& v) override {
        put(MapJson::Kind::String)->text_ = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return false; }  // not in JSON text
    bool start_object(std::size_t) override {
        MapJson* o = put(MapJson::Kind::Object);
        o->items_.reserve(8);  // a map's objects have a handful of members
        open_.push_back(o);
        return true;
    }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back(put(MapJson::Kind::Array));
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

private:
    // The next value: the root, the next element of the open array, or the open object's member
    // under the last key (replacing an earlier member of that key, as the library's document does).
    MapJson* put(MapJson::Kind kind) {
        MapJson* at = nullptr;
        if (open_.empty()) {
            at = &root;
        } else if (MapJson& parent = *open_.back(); parent.kind_ == MapJson::Kind::Array) {
            at = &parent.items_.emplace_back();
        } else {
            for (MapJson& m : parent.items_)
                if (m.key_ == key_) {
                    m = MapJson();
                    at = &m;
                }
            if (!at) at = &parent.items_.emplace_back();
            at->key_ = std::move(key_);
        }
        at->kind_ = kind;
        return at;
    }

    std::vector<MapJson*> open_;
    std::string key_;
};

}  // namespace nr

namespace nr {

std::optional<MapJson> MapJson::parse(std::string_view text) {
    MapJsonBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.root);
}

const char* MapJson::type_name() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "boolean";
        case Kind::Integer:
        case Kind::Unsigned:
        case Kind::Float: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "null";
}

double MapJson::number() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(integer_);
        case Kind::Unsigned: return static_cast<double>(unsigned_);
        case Kind::Float: return float_;
        default: return 0.0;
    }
}

long long MapJson::integer() const {
    if (kind_ == Kind::Unsigned) return static_cast<long long>(unsigned_);
    if (kind_ == Kind::Float) return static_cast<long long>(float_);
    return kind_ == Kind::Integer ? integer_ : 0;
}

const MapJson* MapJson::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const MapJson& m : items_)
        if (m.key_ == key) return &m;
    return nullptr;
}

}  // namespace nr
