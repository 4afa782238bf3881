/*
 * Reads the physics layer file from the assets and hands its text to the engine, turning a failed
 * read or a refused text into a ContentError that names the file.
 */
#include "game/app/boot/physics_layers.h"

#include <string>

#include "engine/physics/layers.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"

void LoadPhysicsLayers() {
    const std::string file = engine::Paths::asset("physics_layers.json");
    std::string text, error;
    if (!engine::readWholeFile(file, text, 1u << 20, &error)) {
        throw engine::ContentError("physics_layers.json: " + error);
    }
    try {
        engine::Layers::loadFromJsonText(text);
    } catch (const std::exception& e) {
        throw engine::ContentError(std::string("physics_layers.json: ") + e.what());
    }
}
