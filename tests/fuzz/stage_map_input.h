#pragma once
// What the game does with a stage map it is handed, for the stage map fuzz target and the test
// that replays its corpus: parse it, convert it into a stage definition, build that and place it
// in a world that runs a few physics steps. Every input must either be refused with a content
// error naming its place or come through all of it with only bounded numbers; anything else (an
// exception of another kind, a crash, a hang, a sanitizer report) is a fault.
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/app/engine_components.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"
#include "game/stage/stage_loader.h"
#include "game/stage/tiled_map.h"
#include "game/stage/tiled_stage_map.h"

namespace stage_map_input {

struct Outcome {
    enum Kind { Refused, Placed, Fault } kind = Fault;
    std::string detail;  // the refusal or the fault
};

// A definition holds a number no content may hold (the physics would fail on it).
inline bool HasUnboundedNumber(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return !std::isfinite(d) || std::abs(d) > engine::FieldReader::MaxNumber;
    }
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (HasUnboundedNumber(item)) return true;
        }
    }
    return false;
}

// Components and layers a stage needs, and an assets folder without templates or art, so that
// objects stay placeholders and nothing is read from disk but the input. Only the kill zone is
// a template: killer tiles and kill zone rectangles give their sizes to the physics.
inline void PrepareOnce() {
    static const bool prepared = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        engine::Paths::setAssetsPath((std::filesystem::temp_directory_path() / "quillfire-no-assets").string());
        engine::TemplateLibrary::clear();
        engine::registerEngineComponents();
        engine::ComponentRegistry::add<StageMapComponent>("StageMapComponent");
        engine::Layers::reset();
        engine::Layers::define(1, "Ground");
        engine::Layers::define(2, "Ladder");
        engine::TemplateLibrary::registerDefinition(
            "KillZone", {{"name", "KillZone"}, {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}}}});
        return true;
    }();
    (void)prepared;
}

inline Outcome Run(std::string_view bytes) {
    PrepareOnce();
    const std::string file = "stages/fuzz.tmj";
    nlohmann::json definition;
    try {
        const TiledMap map = ParseTiledMap(std::string(bytes), file);
        definition = StageLoader::BuildDefinition(map, "Fuzz");
    } catch (const engine::ContentError& e) {
        return {Outcome::Refused, e.what()};
    } catch (const std::exception& e) {
        return {Outcome::Fault, std::string("converting: ") + e.what()};
    }
    if (HasUnboundedNumber(definition)) return {Outcome::Fault, "the definition holds an unbounded number"};
    std::unique_ptr<engine::Entity> built;
    try {
        built = engine::SceneBuilder::build(definition, file);
    } catch (const engine::ContentError& e) {
        return {Outcome::Refused, e.what()};
    } catch (const std::exception& e) {
        return {Outcome::Fault, std::string("building: ") + e.what()};
    }
    engine::Time::reset();
    engine::Runtime world;
    world.adopt(std::move(built));
    world.runFrames(2);
    return {Outcome::Placed, ""};
}

}  // namespace stage_map_input
