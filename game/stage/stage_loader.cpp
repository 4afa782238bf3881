/*
 * Turns Tiled maps into scene definitions and registers a template builder for each stage file. A
 * Converter first walks the layers to index objects and collect the start, checkpoints, goal and
 * boss, then converts layer by layer into a tree of JSON nodes: tiles become tilemaps and merged
 * colliders, image layers become backdrops, objects become template instances with field
 * overrides. Positions change from pixels with y down to units with y up. Content errors are
 * thrown with the place they occurred, so a definition comes back whole or not at all. Registered
 * builders convert at their first use and keep the JSON for later builds.
 */
#include "game/stage/stage_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <set>

#include "engine/platform/bounded_json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_library.h"
#include "game/stage/tiled_stage_map.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One tile is one unit, so cell indices serve as coordinates without conversion.
constexpr float kUnitsPerPixel = 1.0f / kStageTilePixels;
// Copies of a parallax strip beside the one that moves: the origin trails the camera by up to
// one strip width, so two strips to the left and one to the right keep the view covered.
constexpr int kParallaxCopies[] = {-2, -1, 1};
// The length limits how many sprites of one atlas a layer can use, and a repeated character would
// merge two sprites. The list holds neither a space, which marks an empty cell, nor '=', which
// joins character and sprite in a legend entry.
constexpr const char* kLegendChars =
    "#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$%&*+-.:;<>?@^_~|/()[]{}";

[[noreturn]] void fail(const std::string& where, const std::string& message) {
    throw TiledMapError(where + ": " + message);
}

// A rectangle of cells, y up, [x0, x1) x [y0, y1).
struct CellRect {
    int x0, y0, x1, y1;
};

// Maximal runs along each row, then runs of identical extent stacked into one rectangle, so
// walkable tops never have seams between colliders.
std::vector<CellRect> mergeCells(const std::vector<char>& cells, int w, int h) {
    std::vector<CellRect> done;
    // Rectangles that reached the row just below, keyed by start and end column. A run continues
    // one of them when both columns match.
    std::map<std::pair<int, int>, CellRect> open;
    for (int y = 0; y < h; ++y) {
        std::map<std::pair<int, int>, CellRect> next;
        for (int x = 0; x < w;) {
            if (!cells[static_cast<std::size_t>(y) * w + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && cells[static_cast<std::size_t>(y) * w + end]) ++end;
            auto it = open.find({x, end});
            // With columns 0 to 3 filled in rows 0 and 1, the key {0, 4} matches and one rectangle
            // (0, 0, 4, 2) grows. If row 1 fills just columns 0 and 1, its key is {0, 2}, so (0,
            // 0, 4, 1) and (0, 1, 2, 2) stay separate.
            CellRect r = it != open.end() ? it->second : CellRect{x, y, end, y};
            if (it != open.end()) open.erase(it);
            r.y1 = y + 1;
            next[{x, end}] = r;
            x = end;
        }
        // Whatever is still open found no matching run in this row and can grow no further.
        for (auto& [key, r] : open) done.push_back(r);
        open = std::move(next);
    }
    for (auto& [key, r] : open) done.push_back(r);
    // Rectangles are closed in an order that depends on their height. Sorting by lower-left
    // corner, which no two of them share, gives the colliders a fixed order.
    std::sort(done.begin(), done.end(), [](const CellRect& a, const CellRect& b) {
        return std::tie(a.x0, a.y0) < std::tie(b.x0, b.y0);
    });
    return done;
}

json vec(double x, double y) {
    // Four decimals keep division noise out of the definition: a third becomes 0.3333.
    auto tidy = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    return json::array({tidy(x), tidy(y)});
}

std::string layerWhere(const TiledMap& map, const TiledLayer& layer) {
    return map.file + ": layer '" + layer.name + "'";
}

std::string objectWhere(const std::string& layer, const TiledObject& o) {
    std::string where = layer + " object " + std::to_string(o.id);
    if (!o.name.empty()) where += " '" + o.name + "'";
    return where;
}

// What the loader needs to know of a template: whether it exists and which components it has.
class TemplateCatalogue {
public:
    struct Info {
        bool exists = false;
        std::set<std::string> components;
    };
    // A missing template is an answer here, not an error: requireTemplate refuses it, while
    // convertObject makes a placeholder of it. The answer is kept per name, so a template used by
    // many objects is built for inspection once.
    const Info& get(const std::string& name, const std::string& where) {
        auto it = infos_.find(name);
        if (it != infos_.end()) return it->second;
        Info info;
        if (!engine::TemplateLibrary::isSafeName(name)) fail(where, "class '" + name + "' is not a template name");
        if (engine::TemplateLibrary::exists(name)) {
            info.exists = true;
            try {
                auto built = engine::TemplateLibrary::build(name);
                // The instance is built just to read its root's component types and is then thrown
                // away. Components on its children are not listed, so an object's properties
                // cannot override them.
                for (const auto& c : built->components()) info.components.insert(c->typeName());
            } catch (const std::exception& e) {
                fail(where, "template '" + name + "': " + e.what());
            }
        }
        // Callers hold on to this reference while other names are looked up, which std::map
        // allows, since inserting does not move its entries.
        return infos_.emplace(name, std::move(info)).first->second;
    }

private:
    std::map<std::string, Info> infos_;
};

class Converter {
public:
    // The map is kept by reference and the object index points into it, so the map must outlive
    // the converter.
    Converter(const TiledMap& map, std::string stageName, StageBuildReport* report, bool checkObjects)
        : map_(map), stageName_(std::move(stageName)), report_(report), checkObjects_(checkObjects) {
        // Must be set before collectMarkers, because anchorOf uses the height to turn y around.
        heightPx_ = static_cast<double>(map.height) * kStageTilePixels;
        indexObjects(map.layers);
        collectMarkers(map.layers);
        finishRespawnPoints();
    }

    json run() {
        json children = json::array();
        // Default drawing order, shared by tile and image layers in file order, through groups as
        // well. Object layers use no number: an image, an object layer and a tile layer give the
        // image 0 and the tiles 1.
        int order = 0;
        for (const auto& layer : map_.layers) children.push_back(convertLayer(layer, order));
        // The bounds run from the origin to the map's width and height in tiles, which are also
        // units.
        json stageMap = {{"type", "StageMapComponent"},
                         {"mapFile", map_.file},
                         {"respawnPoints", respawnList()},
                         {"boundsMin", vec(0, 0)},
                         {"boundsMax", vec(map_.width, map_.height)}};
        if (goal_) stageMap["goalPosition"] = vec(goal_->first, goal_->second);
        const std::string player = TiledString(map_.properties, "playerTemplate", "", map_.file);
        // Without the property no key is written, and StageMapComponent keeps the value it starts
        // with. A named template must exist, so a wrong name fails here and not when the player is
        // built.
        if (!player.empty()) {
            requireTemplate(player, map_.file + ": \"playerTemplate\"");
            stageMap["playerTemplate"] = player;
        }
        // An arena map ("arena" true) is played, not finished: it has no goal.
        const bool isArena = TiledBool(map_.properties, "arena", false, map_.file);
        if (isArena) stageMap["isArena"] = true;
        // A boss or the arena flag stands in for the goal; a map with none of the three is
        // refused.
        if (!goal_ && !hasBoss_ && !isArena) fail(map_.file, "has no \"Goal\" object (and no boss)");
        return json{{"name", stageName_}, {"components", json::array({stageMap})}, {"children", std::move(children)}};
    }

private:
    void indexObjects(const std::vector<TiledLayer>& layers) {
        for (const auto& layer : layers) {
            for (const auto& o : layer.objects) {
                // Ids must be unique over the whole map, nested groups included, because object
                // properties refer to their target by id alone.
                if (!objectsById_.emplace(o.id, &o).second) {
                    fail(layerWhere(map_, layer), "object id " + std::to_string(o.id) + " used twice");
                }
            }
            indexObjects(layer.layers);
        }
    }

    // Start, checkpoints and goal are read before anything is placed, so the respawn point
    // can be given the whole list whichever layer it sits in.
    void collectMarkers(const std::vector<TiledLayer>& layers) {
        for (const auto& layer : layers) {
            const std::string lw = layerWhere(map_, layer);
            for (const auto& o : layer.objects) {
                const std::string where = objectWhere(lw, o);
                const auto [x, y] = anchorOf(o);
                const std::string& cls = o.className;
                if (cls == "Start") {
                    if (start_) fail(where, "a second \"Start\" (the first is object " + std::to_string(startObject_) + ")");
                    start_ = {x, y};
                    startObject_ = o.id;
                } else if (cls == "Checkpoint") {
                    // The index is checked here so that convertObject can read it later without
                    // testing again.
                    auto it = o.properties.find("respawnIndex");
                    if (it == o.properties.end() || it->second.type != "int") fail(where, "needs an int property \"respawnIndex\"");
                    const int index = it->second.value.get<int>();
                    if (index < 1) fail(where, "\"respawnIndex\" must be 1 or more (0 is the start)");
                    // The map is ordered by index, so checkpoints end up in play order wherever
                    // they sit in the file.
                    if (!checkpoints_.emplace(index, std::make_pair(x, y)).second) {
                        fail(where, "another checkpoint already has respawnIndex " + std::to_string(index));
                    }
                } else if (cls == "Goal") {
                    if (goal_) fail(where, "a second \"Goal\"");
                    goal_ = {x, y};
                }
                // Matches the class prefix alone, so a boss whose template does not exist yet
                // still spares the map a goal.
                if (cls.rfind("Bosses/", 0) == 0) hasBoss_ = true;
            }
            collectMarkers(layer.layers);
        }
    }

    json convertLayer(const TiledLayer& layer, int& order) {
        const std::string where = layerWhere(map_, layer);
        json def = {{"name", layer.name.empty() ? "Layer " + std::to_string(layer.id) : layer.name}};
        // Hidden layers are converted too and start inactive, so their objects count for ids,
        // markers and errors like the others.
        if (!layer.visible) def["active"] = false;
        json children = json::array();
        switch (layer.kind) {
            case TiledLayerKind::Tiles: convertTiles(layer, where, order, children); break;
            case TiledLayerKind::Objects:
                for (const auto& o : layer.objects) children.push_back(convertObject(o, objectWhere(where, o)));
                break;
            // convertImage makes the complete node itself, name and active flag included, so the
            // one begun above is dropped.
            case TiledLayerKind::Image: return convertImage(layer, where, order++);
            case TiledLayerKind::Group:
                // The counter is passed on by reference, so numbering continues through the group
                // and after it.
                for (const auto& child : layer.layers) children.push_back(convertLayer(child, order));
                break;
        }
        if (!children.empty()) def["children"] = std::move(children);
        return def;
    }

    // ---- tiles
    void convertTiles(const TiledLayer& layer, const std::string& where, int& order, json& children) {
        const int w = map_.width, h = map_.height;
        const std::string sorting = TiledString(layer.properties, "sortingLayer", "Default", where);
        // The counter moves on even when the layer sets its own orderInLayer, so that setting does
        // not shift the defaults of later layers.
        const int orderInLayer = static_cast<int>(TiledNumber(layer.properties, "orderInLayer", order++, where));
        const bool collide = TiledBool(layer.properties, "collide", true, where);
        // Drawing: one tilemap per atlas, rows top first as the map stores them.
        std::map<std::string, std::vector<std::string>> rowsByAtlas;
        std::map<std::string, std::map<std::string, char>> legendByAtlas;
        // The other three grids are copies of the zeroed first one. They hold one flag per cell,
        // row 0 at the bottom.
        std::vector<char> solid(static_cast<std::size_t>(w) * h, 0), oneway = solid, ladder = solid, killer = solid;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const std::uint32_t gid = layer.data[static_cast<std::size_t>(r) * w + c];
                const TiledTile* tile = map_.tile(gid);
                // A cell without a tile stays a space in the picture and zero in the four grids.
                if (!tile) continue;
                auto& rows = rowsByAtlas[tile->atlas];
                if (rows.empty()) rows.assign(h, std::string(w, ' '));
                auto& legend = legendByAtlas[tile->atlas];
                auto it = legend.find(tile->sprite);
                if (it == legend.end()) {
                    if (legend.size() >= std::char_traits<char>::length(kLegendChars)) {
                        fail(where, "too many different sprites of atlas '" + tile->atlas + "' in one layer");
                    }
                    // The size is read before the insertion, so the first sprite of an atlas gets
                    // '#', the second 'A', and so on. The numbering restarts for another atlas.
                    it = legend.emplace(tile->sprite, kLegendChars[legend.size()]).first;
                }
                rows[r][c] = it->second;
                // A layer with "collide" off is still drawn but adds no colliders, ladders or
                // killer zones.
                if (!collide) continue;
                // The file stores the top row first. In a map 20 wide and 10 high, row 0 column 3
                // becomes cell 9 * 20 + 3 = 183, in the highest row.
                const std::size_t cell = static_cast<std::size_t>(h - 1 - r) * w + c;  // y up
                solid[cell] = tile->solid;
                oneway[cell] = tile->oneway;
                ladder[cell] = tile->ladder;
                killer[cell] = tile->killer;
            }
        }
        // Tilemaps of different atlases in one layer share the same sorting layer and order.
        for (auto& [atlas, rows] : rowsByAtlas) {
            json legend = json::array();
            for (const auto& [sprite, ch] : legendByAtlas[atlas]) legend.push_back(std::string(1, ch) + "=" + sprite);
            // A tile sprite's pivot is its top-left corner; row 0 of the renderer is the bottom
            // row, drawn from y 1 down to y 0.
            children.push_back({{"name", "Tiles " + atlas},
                                {"position", vec(0, 1)},
                                {"components", json::array({{{"type", "TilemapRenderer"},
                                                             {"atlas", atlas},
                                                             {"sortingLayer", sorting},
                                                             {"orderInLayer", orderInLayer},
                                                             {"rows", rows},
                                                             {"legend", legend}}})}});
        }
        json ground = json::array();
        // The offset is the rectangle's centre: columns 2 to 4 in row 0 have x0 2 and x1 5, which
        // gives size (3, 1) and offset (3.5, 0.5).
        for (const CellRect& r : mergeCells(solid, w, h)) {
            ground.push_back({{"type", "BoxCollider2D"},
                              {"size", vec(r.x1 - r.x0, r.y1 - r.y0)},
                              {"offset", vec((r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0)}});
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w;) {
                // One-way runs are not stacked like solid cells, because each row's top edge is a
                // ledge of its own. Columns 2 to 4 in row 3 give the points (5, 4), (3.5, 4) and
                // (2, 4).
                if (!oneway[static_cast<std::size_t>(y) * w + x]) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < w && oneway[static_cast<std::size_t>(y) * w + end]) ++end;
                // Right to left: the one-sided ledge holds what lands on it from above and lets
                // what jumps from below pass (three points, since two make a two-sided edge).
                ground.push_back({{"type", "ChainCollider2D"},
                                  {"points", json::array({vec(end, y + 1), vec((x + end) / 2.0, y + 1), vec(x, y + 1)})}});
                x = end;
            }
        }
        // Solid boxes and one-way ledges share one body, and a layer with neither gets no Ground
        // node.
        if (!ground.empty()) children.push_back(staticGroup("Ground", "Ground", ground));
        json ladders = json::array();
        // Ladders are triggers, so they report an overlap without blocking movement.
        for (const CellRect& r : mergeCells(ladder, w, h)) {
            ladders.push_back({{"type", "BoxCollider2D"},
                               {"isTrigger", true},
                               {"size", vec(r.x1 - r.x0, r.y1 - r.y0)},
                               {"offset", vec((r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0)}});
        }
        if (!ladders.empty()) children.push_back(staticGroup("Ladders", "Ladder", ladders));
        const auto killers = mergeCells(killer, w, h);
        if (!killers.empty()) {
            // Killer tiles are useless without this template, so its absence refuses the map,
            // whereas an unknown object class becomes a placeholder.
            requireTemplate("KillZone", where + " (killer tiles)");
            json zones = json::array();
            for (const CellRect& r : killers) {
                zones.push_back(killZone((r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0, r.x1 - r.x0, r.y1 - r.y0));
            }
            children.push_back({{"name", "Killer Tiles"}, {"children", zones}});
        }
    }

    // One static body for a group of colliders: an entity can hold one collider of a kind, so
    // each collider sits on a child, and the children's shapes all join the parent's body.
    static json staticGroup(const std::string& name, const std::string& layer, const json& colliders) {
        json parts = json::array();
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            // The collider sits on the part and not on the parent, so the part carries the group's
            // layer and tag itself.
            parts.push_back({{"name", std::to_string(i)}, {"layer", layer}, {"tag", layer},
                             {"components", json::array({colliders[i]})}});
        }
        return {{"name", name},
                {"layer", layer},
                {"tag", layer},
                {"components", json::array({{{"type", "RigidBody2D"}, {"bodyType", "static"}}})},
                {"children", std::move(parts)}};
    }

    // Takes the centre of the zone, and its box entry gives the template's collider the size of
    // this zone.
    static json killZone(double cx, double cy, double width, double height) {
        return {{"template", "KillZone"},
                {"name", "KillZone"},
                {"position", vec(cx, cy)},
                {"components", json::array({{{"type", "BoxCollider2D"}, {"size", vec(width, height)}}})}};
    }

    // ---- image layers: the backdrop
    json convertImage(const TiledLayer& layer, const std::string& where, int order) {
        const std::string ref = TiledString(layer.properties, "sprite", "", where);
        // Splits at the first colon, and both halves must hold text: "forest:sky/far" gives the
        // atlas "forest" and the sprite "sky/far".
        const auto colon = ref.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == ref.size()) {
            fail(where, "needs a \"sprite\" property \"atlas:sprite/name\"");
        }
        const std::string atlas = ref.substr(0, colon), sprite = ref.substr(colon + 1);
        // Looked up during conversion because the sprite's size decides the placing below.
        const engine::Sprite* art = engine::SpriteAtlasLibrary::find(atlas, sprite);
        if (!art || !art->valid()) fail(where, "sprite '" + ref + "' not found");
        const engine::Vec2 size = art->sizeInUnits();
        const std::string sorting = TiledString(layer.properties, "sortingLayer", "Background", where);
        const int orderInLayer = static_cast<int>(TiledNumber(layer.properties, "orderInLayer", order, where));
        // The moving strip and its copies use the same renderer settings, so they sort as one
        // picture.
        auto renderer = [&] {
            return json{{"type", "SpriteRenderer"}, {"atlas", atlas}, {"sprite", sprite},
                        {"sortingLayer", sorting}, {"orderInLayer", orderInLayer}};
        };
        json def = {{"name", layer.name}};
        if (!layer.visible) def["active"] = false;
        if (TiledBool(layer.properties, "gradient", false, where)) {
            // Stays behind the view: centred on the camera, scaled to cover wide screens.
            const double scale = TiledNumber(layer.properties, "scale", 1.0, where);
            if (scale <= 0) fail(where, "\"scale\" must be positive");
            def["components"] = json::array({{{"type", "BackgroundGradientComponent"}}});
            // Moved back by half the scaled size: a picture of 20 by 10 units at scale 1.5 sits at
            // (-15, -7.5), which puts its middle on the parent.
            def["children"] = json::array({{{"name", "Picture"},
                                            {"position", vec(-size.x * scale / 2, -size.y * scale / 2)},
                                            {"scale", vec(scale, scale)},
                                            {"components", json::array({renderer()})}}});
            return def;
        }
        const double bottom = TiledNumber(layer.properties, "bottom", 0.0, where);
        // Tiled's horizontal parallax factor is 1 for a layer that scrolls with the map and 0 for
        // one fixed to the view; the game's effect is the opposite fraction.
        const double effect = 1.0 - layer.parallaxX;
        // The height comes from the "bottom" property, already in units, while the horizontal
        // offset is in pixels and is converted. A parallax factor of 0.25 gives an effect of 0.75.
        def["position"] = vec(layer.offsetX * kUnitsPerPixel, bottom);
        def["components"] = json::array({renderer(), {{"type", "ParallaxComponent"}, {"parallaxEffect", effect}}});
        json copies = json::array();
        for (int k : kParallaxCopies) {
            // The copies are children and travel with the strip. At a width of 20 units they sit
            // at x -40, -20 and 20, with the strip itself at 0.
            copies.push_back({{"name", "Copy " + std::to_string(k)},
                              {"position", vec(k * size.x, 0)},
                              {"components", json::array({renderer()})}});
        }
        def["children"] = std::move(copies);
        return def;
    }

    // ---- objects
    std::pair<double, double> anchorOf(const TiledObject& o) const {
        // In a map 10 tiles high, a point 3 tiles below the top lands at y 7. A rectangle with its
        // left edge at 4, its top at 3 and a size of 2 by 2 tiles lands at (5, 5). An object
        // without a size counts as a point.
        if (o.point || (o.width == 0 && o.height == 0)) {
            return {o.x * kUnitsPerPixel, (heightPx_ - o.y) * kUnitsPerPixel};
        }
        // A rectangle stands its object on the middle of its bottom edge.
        return {(o.x + o.width / 2) * kUnitsPerPixel, (heightPx_ - o.y - o.height) * kUnitsPerPixel};
    }

    void requireTemplate(const std::string& name, const std::string& where) {
        if (!catalogue_.get(name, where).exists) fail(where, "template '" + name + "' is missing");
    }

    static json propertyValue(const TiledProperty& p, const std::string& name, const std::string& where,
                              const std::map<int, const TiledObject*>& objects, const Converter& self) {
        if (p.type == "color") {
            const std::string s = p.value.get<std::string>();
            // "#80FF0000" becomes "#FF000080". A colour of another length, such as "#RRGGBB",
            // passes through unchanged.
            if (s.size() == 9 && s[0] == '#') return "#" + s.substr(3, 6) + s.substr(1, 2);  // #AARRGGBB -> #RRGGBBAA
            return s;
        }
        if (p.type == "object") {
            // A reference to another object reads as that object's position.
            auto it = objects.find(p.value.get<int>());
            // The index covers the whole map before conversion starts, so a reference may point to
            // an object in a later layer. For a rectangle the position is the middle of its bottom
            // edge.
            if (it == objects.end()) fail(where, "property '" + name + "' refers to a missing object");
            const auto [x, y] = self.anchorOf(*it->second);
            return vec(x, y);
        }
        if (p.type == "string" || p.type == "file") {
            const std::string s = p.value.get<std::string>();
            // Lets a text property carry a list or object field: "[1, 2]" arrives as an array. A
            // text that begins with a bracket or brace can therefore not be passed as plain text
            // unless it is quoted inside a list.
            if (!s.empty() && (s.front() == '[' || s.front() == '{')) {
                try {
                    return engine::parseJsonBoundedOrThrow(s);
                } catch (const std::exception&) {
                    fail(where, "property '" + name + "' looks like a list but is not valid JSON");
                }
            }
        }
        return p.value;
    }

    json convertObject(const TiledObject& o, const std::string& where) {
        const auto [x, y] = anchorOf(o);
        const std::string& cls = o.className;
        // A rotated point just turns what is placed on it; a turned rectangle would not match the
        // upright box and anchor worked out from its sides.
        if (o.rotation != 0 && !o.point) fail(where, "rotated rectangles are not supported");
        json def = {{"name", o.name.empty() ? cls : o.name}, {"position", vec(x, y)}};
        // Tiled counts degrees clockwise with y down; with y up the same turn has the opposite
        // sign, so 30 becomes -30.
        if (o.rotation != 0) def["rotation"] = -o.rotation;
        if (!o.visible) def["active"] = false;

        int respawnIndex = -1;
        // at() finds the property because collectMarkers has already refused a checkpoint without
        // it.
        if (cls == "Checkpoint") respawnIndex = o.properties.at("respawnIndex").value.get<int>();
        // Overrides: "Component.field" properties, grouped by component in property order.
        std::map<std::string, json> overrides;
        for (const auto& [name, prop] : o.properties) {
            const auto dot = name.find('.');
            if (dot == std::string::npos) {
                if (name == "respawnIndex" && cls == "Checkpoint") continue;
                if (name == "active" && prop.type == "bool") {
                    // Runs after the visibility test above, so this property wins: an object
                    // hidden in the editor with "active" true starts active.
                    def["active"] = prop.value.get<bool>();
                    continue;
                }
                fail(where, "property '" + name + "' must be named \"Component.field\"");
            }
            // "BoxCollider2D.isTrigger" splits into the component and the field. A second dot is
            // refused, so nested fields cannot be addressed.
            const std::string component = name.substr(0, dot), field = name.substr(dot + 1);
            if (component.empty() || field.empty() || field.find('.') != std::string::npos) {
                fail(where, "property '" + name + "' must be named \"Component.field\"");
            }
            auto& entry = overrides[component];
            // The first property of a component starts its entry with the type; later ones add
            // their field to the same entry.
            if (entry.is_null()) entry = {{"type", component}};
            entry[field] = propertyValue(prop, name, where, objectsById_, *this);
        }

        if (cls == "Start") {
            // A plain marker: where the soldier appears and respawns until a checkpoint is reached.
            if (!overrides.empty()) fail(where, "\"Start\" takes no properties");
            // Returns before the catalogue is asked, so no template named "Start" is needed.
            return def;
        }
        const auto& info = catalogue_.get(cls, where);
        // A class without a template keeps its position as a tagged empty entity, so a map can be
        // laid out before its templates exist. Its property overrides are left out.
        if (!info.exists) {
            def["name"] = cls;
            def["tag"] = "Placeholder";
            if (report_) {
                // The path begins with the file and ": ", which is cut because the report belongs
                // to one map.
                report_->placeholders.push_back(where.substr(map_.file.size() + 2) + ": " + cls);
                report_->placeholderClasses.push_back(cls);
            }
            return def;
        }
        def["template"] = cls;
        if (cls == "KillZone") {
            if (o.point || o.width <= 0 || o.height <= 0) fail(where, "a \"KillZone\" must be a rectangle");
            // Replaces the bottom-edge anchor with the rectangle's centre, since the box is laid
            // around the entity's position.
            def["position"] = vec((o.x + o.width / 2) * kUnitsPerPixel, (heightPx_ - o.y - o.height / 2) * kUnitsPerPixel);
            auto& box = overrides["BoxCollider2D"];
            if (box.is_null()) box = {{"type", "BoxCollider2D"}};
            // Written after the properties were read, so the drawn rectangle decides the size even
            // when a property names one.
            box["size"] = vec(o.width * kUnitsPerPixel, o.height * kUnitsPerPixel);
        }
        // The index is above 0 for checkpoints alone. A checkpoint template without the component
        // is placed without an index.
        if (respawnIndex > 0 && info.components.count("RespawnSavePointComponent")) {
            auto& save = overrides["RespawnSavePointComponent"];
            if (save.is_null()) save = {{"type", "RespawnSavePointComponent"}};
            save["respawnIndex"] = respawnIndex;
        }
        if (cls == "RespawnPoint" && info.components.count("RespawnPointComponent")) {
            auto& point = overrides["RespawnPointComponent"];
            if (point.is_null()) point = {{"type", "RespawnPointComponent"}};
            // Position in the list is the respawn index: entry 0 is the start and entry 2 is
            // checkpoint 2.
            point["respawnPoints"] = respawnList();
        }
        json components = json::array();
        for (auto& [component, entry] : overrides) {
            // Catches a misspelt component name in a property, which would otherwise ask for a
            // component the template lacks. Entries added above for the kill zone pass the same
            // test.
            if (!info.components.count(component)) {
                fail(where, "template '" + cls + "' has no component " + component);
            }
            components.push_back(std::move(entry));
        }
        if (!components.empty()) def["components"] = std::move(components);
        if (checkObjects_) {
            try {
                // The result is thrown away; building the object alone ties an error to it instead
                // of to the whole stage. CheckStages asks for this.
                engine::SceneBuilder::build(def, where);
            } catch (const std::exception& e) {
                const std::string message = e.what();
                // The place is put in front unless the message already begins with it.
                throw TiledMapError(message.rfind(where, 0) == 0 ? message : where + ": " + message);
            }
        }
        return def;
    }

    void finishRespawnPoints() {
        // From here on start_ holds a value, which respawnList relies on when it dereferences it.
        if (!start_) fail(map_.file, "has no \"Start\" object");
        int expected = 1;
        for (const auto& [index, point] : checkpoints_) {
            // The indices must run 1, 2, 3 without a gap, because they are used as list positions.
            // With 1, 2 and 4 the loop expects 3, finds 4 and refuses the map.
            if (index != expected) {
                fail(map_.file, "checkpoint respawnIndex " + std::to_string(expected) + " is missing (found " +
                                    std::to_string(index) + ")");
            }
            ++expected;
        }
    }

    json respawnList() const {
        // The start takes entry 0 and the checkpoints follow in index order, so checkpoint n is
        // entry n.
        json list = json::array({vec(start_->first, start_->second)});
        for (const auto& [index, point] : checkpoints_) list.push_back(vec(point.first, point.second));
        return list;
    }

    const TiledMap& map_;
    std::string stageName_;
    // May be null; placeholders are then made without being reported.
    StageBuildReport* report_;
    bool checkObjects_;
    double heightPx_ = 0;
    TemplateCatalogue catalogue_;
    // Points into map_, so the layers must not change while the converter lives.
    std::map<int, const TiledObject*> objectsById_;
    std::optional<std::pair<double, double>> start_;
    int startObject_ = 0;
    std::map<int, std::pair<double, double>> checkpoints_;
    std::optional<std::pair<double, double>> goal_;
    bool hasBoss_ = false;
};

std::string stemToTemplate(const std::string& stem) {
    std::string upper = stem;
    // The unsigned char parameter matters: std::toupper is undefined for the negative values a
    // plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // "w2s1" becomes "Stages/W2S1". Callers that need the bare stage name cut this prefix with
    // substr(7), so the two must change together.
    return "Stages/" + upper;
}

std::vector<fs::path> stageFilesIn() {
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path dir = engine::Paths::asset("stages");
    // A missing folder gives an empty list and no exception; CheckStages reports that as a
    // problem.
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tmj") files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting makes registration and reports come out
    // the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string StageLoader::TemplateName(const std::string& fileStem) { return stemToTemplate(fileStem); }

std::vector<fs::path> StageLoader::StageFiles() { return stageFilesIn(); }

json StageLoader::BuildDefinition(const TiledMap& map, const std::string& stageName, StageBuildReport* report,
                                  bool checkObjects) {
    // The converter is used once and discarded; its constructor already throws for bad markers,
    // before any layer is converted.
    return Converter(map, stageName, report, checkObjects).run();
}

void StageLoader::RegisterStages() {
    for (const auto& file : StageFiles()) {
        const std::string stem = file.stem().string();
        const std::string name = stemToTemplate(stem);
        const std::string display = "stages/" + file.filename().string();
        const std::string path = file.string();
        // Shared by pointer, so copies of the builder function use one cache and the map is
        // converted once.
        auto cached = std::make_shared<json>();
        engine::TemplateLibrary::registerBuilder(name, [cached, path, display, stem]() {
            // A null value means not converted yet. If loading or conversion throws, the cache
            // stays null and the next build tries again. After a success, changes to the map file
            // go unnoticed until the stages are registered again.
            if (cached->is_null()) {
                const TiledMap map = LoadTiledMap(path, display);
                *cached = StageLoader::BuildDefinition(map, stemToTemplate(stem).substr(7));
            }
            // Each call builds a new entity tree from the kept definition, so stage instances
            // share no entities.
            return engine::SceneBuilder::build(*cached, display);
        });
    }
}
