#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"

namespace engine {

// Turns entity definitions from scene and template files into detached entity trees.
// Nothing runs until the tree is placed in the runtime (Runtime::adopt).
//
//   { "name": "Crate", "tag": "Untagged", "layer": "Ground", "active": true,
//     "persistent": false, "position": [0, 0], "rotation": 0, "scale": [1, 1],
//     "template": "Props/Crate",            // start from a template, then apply the rest
//     "components": [ { "type": "BoxCollider2D", "size": [1, 1] } ],
//     "children": [ ... ] }
//
// For a template instance, a listed component of a type the template already has sets
// fields on that component; other types are added.
class SceneBuilder {
public:
    // `file` names the source in error messages.
    static std::unique_ptr<Entity> build(const nlohmann::json& definition, const std::string& file);

private:
    static std::unique_ptr<Entity> buildEntity(const nlohmann::json& def, const std::string& file,
                                               const std::string& parentPath, int depth);
};

}  // namespace engine
